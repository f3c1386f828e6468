/*
 * Checks the MorphingOne avatar in play through the gameplay fixture: it follows the pointer each
 * frame and switches between dot and circle on the frame the left button goes down, while a lock,
 * a death or a pause leaves the form as it is. Hits cost one life per death, and the director's
 * death frames bring the avatar back.
 */
#include "game/RVN_LevelObjects.h"
#include "tests/game/levels/GamePlayFixture.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

#include <gtest/gtest.h>

namespace {

using MorphingOneTest = GamePlay::GamePlayTest;

TEST_F(MorphingOneTest, FollowsThePointerAndSwitchesFormOnTheLeftButtonsDownEdge)
{
    Frame({.x = 100, .y = 50});
    EXPECT_EQ(Player().GetPosition(), Math::Vector2D(100, 50));
    EXPECT_EQ(Player().GetForm(), MorphingOne::kDot);
    struct Step {
        bool left;
        std::int32_t form;
        std::int32_t frame;  // -1: not checked
    };
    // Holding the button keeps the form; only a press after a release switches again. Each switch
    // plays the change sound and shows frame 12 for a circle or 32 for a dot.
    const Step steps[] = {
        {true, MorphingOne::kCircle, 12}, {true, MorphingOne::kCircle, -1}, {false, MorphingOne::kCircle, -1},
        {true, MorphingOne::kDot, 32},    {false, MorphingOne::kDot, -1},   {true, MorphingOne::kCircle, 12},
    };
    for (const Step& step : steps) {
        Frame({.x = -30, .y = 70, .left = step.left});
        EXPECT_EQ(Player().GetForm(), step.form);
        if (step.frame >= 0) {
            EXPECT_EQ(Player().GetCurrentFrameIndex(), step.frame);
            EXPECT_TRUE(IsLevelSoundPlaying("mochange"));
        }
    }
    EXPECT_EQ(Player().GetPosition(), Math::Vector2D(-30, 70));
}

TEST_F(MorphingOneTest, AClickWhileDeadPausedOrLockedLeavesTheForm)
{
    // A locked form ignores the click and plays no sound.
    Player().SetFormLocked(true);
    Frame({.left = true});
    EXPECT_EQ(Player().GetForm(), MorphingOne::kDot);
    EXPECT_FALSE(IsLevelSoundPlaying("mochange"));
    Player().SetFormLocked(false);
    Frame({});

    Player().Hit();
    // While dead the avatar is hidden and neither switches nor follows the pointer to (40, 40).
    Frame({.x = 40, .y = 40, .left = true});
    EXPECT_EQ(Player().GetForm(), MorphingOne::kDot);
    EXPECT_FALSE(Player().GetVisible());
    EXPECT_NE(Player().GetPosition(), Math::Vector2D(40, 40));
    Player().Respawn();
    Frame({});

    RemoveEmitterTemplate();
    PlayCountdown();
    Frame({.right = true});
    ASSERT_TRUE(Director().IsPaused());
    Frame({.x = 40, .y = 40, .left = true});
    EXPECT_EQ(Player().GetForm(), MorphingOne::kDot);
}

// One life per death, however many wrong-form contacts come before the respawn; the
// respawn brings a dot back through the circle-to-dot frames.
TEST_F(MorphingOneTest, EachDeathCostsOneLifeAndTheRespawnBringsADotBack)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    Frame({.left = true});
    ASSERT_EQ(Player().GetForm(), MorphingOne::kCircle);
    // The second Hit lands while already dead and costs nothing, so lives go 2, 1, 0 over the
    // three deaths.
    for (std::int32_t lives = 2; lives >= 0; --lives) {
        Player().Hit();
        Player().Hit();
        EXPECT_EQ(Player().GetLives(), lives);
        EXPECT_TRUE(Player().IsDead());
        Frames(Mastermind::kDeathFrames);
        EXPECT_FALSE(Player().IsDead());
        EXPECT_TRUE(Player().GetVisible());
        EXPECT_EQ(Player().GetForm(), MorphingOne::kDot);
        EXPECT_EQ(Player().GetCurrentFrameIndex(), 32);
    }
    Frame({});
    // The life texts, where the level has them, read "0 x Life" one frame after the last respawn.
    for (const char* name : {"PlayerLife", "PlayerLife2"}) {
        if (auto* text = Zorvex::FindObjectByName<Zorvex::Text>(name)) {
            EXPECT_EQ(text->GetText(), "0 x Life") << name;
        }
    }
}

TEST_F(MorphingOneTest, ARespawnNeedsADeathAndKeepsTheFormLock)
{
    Player().SetFormLocked(true);
    // A respawn with no death leaves all three lives; after a hit it keeps both the lock and the
    // lost life.
    Player().Respawn();
    EXPECT_EQ(Player().GetLives(), 3);
    Player().Hit();
    Player().Respawn();
    EXPECT_TRUE(Player().IsFormLocked());
    EXPECT_EQ(Player().GetLives(), 2);
}

} // namespace
