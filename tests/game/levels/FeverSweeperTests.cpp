/*
 * Checks the fever sweeper bars. Idle, both wait hidden at the player's height with collision off.
 * Once started, they sweep up or down from that height and go hidden and non-colliding again after
 * leaving the field.
 */
#include "collision/Collision_DynamicObject.h"
#include "tests/game/levels/GamePlayFixture.h"

#include <gtest/gtest.h>

namespace {

using FeverSweeperTest = GamePlay::GamePlayTest;

TEST_F(FeverSweeperTest, AnIdleBarWaitsHiddenOnThePlayersHeightAndTouchesNoBullet)
{
    // Two frames with the pointer at (120, 75) move the player there; the bars then follow only
    // its height, staying at x 0.
    Frames(2, {.x = 120, .y = 75});
    for (const bool upward : {true, false}) {
        FeverSweeper& bar = Sweeper(upward);
        EXPECT_FALSE(bar.IsActive());
        EXPECT_FALSE(bar.GetVisible());
        EXPECT_EQ(bar.GetPosition(), Math::Vector2D(0, 75));
        ASSERT_NE(bar.GetCollisionObject(), nullptr);
        EXPECT_FALSE(bar.GetCollisionObject()->GetCanCollid(0));
        EXPECT_EQ(bar.GetCollisionObject()->GetCollisionType(), 0);
    }
}

// 5 units a frame from the player's height: from y 200 the upper bar passes 316 after
// 24 frames, the lower one passes -316 after 104.
TEST_F(FeverSweeperTest, AStartedBarSweepsFromThePlayersHeightUntilItLeavesTheField)
{
    Frames(2, {.y = 200});
    Sweeper(true).Start(true);
    Sweeper(false).Start(false);
    // This first frame already moves each bar 5 units off y 200, so the frame counts below start
    // at 1 for it.
    Frame({.y = 200});
    for (const bool upward : {true, false}) {
        FeverSweeper& bar = Sweeper(upward);
        EXPECT_TRUE(bar.GetVisible());
        EXPECT_TRUE(bar.IsStarted());
        EXPECT_TRUE(bar.GetCollisionObject()->GetCanCollid(0));
        EXPECT_EQ(bar.GetCollisionObject()->GetCollisionType(), 1);
        EXPECT_NEAR(bar.GetPositionY(), upward ? 205.0f : 195.0f, 0.01f);
    }
    EXPECT_TRUE(Sweeper(false).GetFlipVertical());
    int upFrames = 1;
    int downFrames = 1;
    // Frames 2 to 120 each add one for every bar still active after the frame, giving the number
    // of frames the bar swept.
    for (int frame = 2; frame <= 120; ++frame) {
        Frame({.y = 200});
        upFrames += Sweeper(true).IsActive() ? 1 : 0;
        downFrames += Sweeper(false).IsActive() ? 1 : 0;
    }
    EXPECT_EQ(upFrames, 24);
    EXPECT_EQ(downFrames, 104);
    // Once it has left the field the upper bar is back to its idle state, hidden and not
    // colliding.
    EXPECT_FALSE(Sweeper(true).GetVisible());
    EXPECT_FALSE(Sweeper(true).GetCollisionObject()->GetCanCollid(0));
}

} // namespace
