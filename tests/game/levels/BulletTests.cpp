#include "collision/Collision_DynamicObject.h"
#include "game/RVN_LevelObjects.h"
#include "tests/game/levels/GamePlayFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using BulletTest = GamePlay::GamePlayTest;

// A bullet coming at the player (at (0, -100)) from 60 units to its right, 2.5 units
// a frame.
constexpr float kApproachX = 60.0f;
constexpr Math::Vector2D kApproach{-10.0f, 0.0f};
constexpr int kApproachFrames = 30;

Math::Vector2D VelocityOf(const Zorvex::GameObject& object)
{
    Math::Vector2D velocity;
    object.GetVelocity(velocity);
    return velocity;
}

TEST_F(BulletTest, EveryCloneIsCountedOnceAndItsFirstDestroyUncountsIt)
{
    Frame({});
    const Core::SmartPointer<Bullet> first = FireBullet(0, 0, {10, 0}, Bullet::kDot);
    const Core::SmartPointer<Bullet> second = FireBullet(0, 0, {10, 0}, Bullet::kDot);
    EXPECT_EQ(Director().GetLiveBullets(), 2);
    first->Destroy();
    first->Destroy();
    EXPECT_EQ(Director().GetLiveBullets(), 1);
    Frame({});
    second->Destroy();
    Frame({});
    EXPECT_TRUE(second->IsDestroyed());
    second->Destroy();
    EXPECT_EQ(Director().GetLiveBullets(), 0);
}

// Dots show frames 0 to 5; circles 7 to 12, above the dots.
TEST_F(BulletTest, TheKindChoosesTheFramesAndTheDepth)
{
    Frame({});
    const Core::SmartPointer<Bullet> dot = FireBullet(-100, 100, {0, 0}, Bullet::kDot);
    const Core::SmartPointer<Bullet> circle = FireBullet(100, 100, {0, 0}, Bullet::kCircle);
    EXPECT_EQ(dot->GetCurrentFrameIndex(), 0);
    EXPECT_EQ(circle->GetCurrentFrameIndex(), 7);
    EXPECT_FLOAT_EQ(dot->GetZOrder(), 0.1f);
    EXPECT_FLOAT_EQ(circle->GetZOrder(), 0.2f);
    for (int frame = 0; frame < 90; ++frame) {
        Frame({});
        EXPECT_LE(dot->GetCurrentFrameIndex(), 6);
        EXPECT_GE(circle->GetCurrentFrameIndex(), 7);
        EXPECT_LE(circle->GetCurrentFrameIndex(), 13);
    }
    EXPECT_FLOAT_EQ(dot->GetOpacity(), 0.9f);
}

TEST_F(BulletTest, ABulletLeavingTheScreenGoesButNeverTheTemplate)
{
    Frame({});
    FireBullet(300, 0, {25, 0}, Bullet::kDot);
    Frames(60);
    EXPECT_EQ(CountOf("slavedot"), 0);
    EXPECT_EQ(Director().GetLiveBullets(), 0);
    EXPECT_EQ(CountOf("masterdot"), 1);
    EXPECT_FALSE(BulletTemplate().IsDestroyRequested());
}

// A bullet stays while any part of its cell is on the screen (800 wide): its centre may
// lie past the edge by up to half the cell.
TEST_F(BulletTest, ABulletGoesOnlyOnceItsWholeCellHasLeftTheScreen)
{
    Frame({});
    const float halfCell = static_cast<float>(BulletTemplate().GetFrameWidth(0)) / 2.0f;
    FireBullet(400.0f + halfCell - 2.0f, 0, {0, 0}, Bullet::kDot);
    FireBullet(-400.0f - halfCell + 2.0f, 0, {0, 0}, Bullet::kDot);
    Frames(2);
    EXPECT_EQ(CountOf("slavedot"), 2) << "a cell across an edge still shows";
    FireBullet(400.0f + halfCell + 2.0f, 0, {0, 0}, Bullet::kDot);
    Frames(2);
    EXPECT_EQ(CountOf("slavedot"), 2) << "a cell wholly past the edge goes";
}

// Speed / (t / 2 + 1): a bullet fired at 10 flies at 10/91 at t = 180 and at full
// speed in the last frame of bullet time.
TEST_F(BulletTest, BulletTimeSlowsBulletsDown)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    const Core::SmartPointer<Bullet> bullet = FireBullet(0, 100, {10, 0}, Bullet::kDot);
    for (int fired = 1; fired < 150; ++fired) {
        Director().OnBulletFired();
    }
    ASSERT_EQ(Director().GetBulletTime(), 180);
    // The director counts the frame down before the bullet flies in it.
    Frame({});
    EXPECT_NEAR(VelocityOf(*bullet).x, 10.0f / 90.0f, 1e-5f);
    Frames(178);
    ASSERT_EQ(Director().GetBulletTime(), 1);
    EXPECT_NEAR(VelocityOf(*bullet).x, 10.0f, 1e-5f);
}

TEST_F(BulletTest, APausedBulletKeepsItsVelocityAndResumesWithIt)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    Frame({.x = 100, .y = -200});
    const Core::SmartPointer<Bullet> bullet = FireBullet(0, 100, {5, 2}, Bullet::kCircle);
    Frame({.x = 100, .y = -200});
    Frame({.x = 100, .y = -200, .right = true});
    Frame({.x = 100, .y = -200});
    ASSERT_TRUE(Director().IsPaused());
    EXPECT_EQ(VelocityOf(*bullet), Math::Vector2D(0, 0));
    EXPECT_EQ(bullet->GetSavedVelocity(), Math::Vector2D(5, 2));
    EXPECT_EQ(VelocityOf(BulletTemplate()), Math::Vector2D(0, 0));
    const Math::Vector2D pausedAt = bullet->GetPosition();
    Frames(30, {.x = 100, .y = -200});
    EXPECT_EQ(bullet->GetPosition(), pausedAt);
    Frame({.x = 100, .y = -200, .right = true});
    Frame({.x = 100, .y = -200});
    EXPECT_FALSE(Director().IsPaused());
    EXPECT_EQ(VelocityOf(*bullet), Math::Vector2D(5, 2));
}

// The player's form against the bullet's kind: the matching form collects (100
// points and a combo step), the other costs a life and the bullet.
TEST_F(BulletTest, ThePlayerCollectsTheMatchingKindAndIsHitByTheOther)
{
    struct Case {
        bool circleForm;
        std::int32_t kind;
        bool collected;
    };
    const Case cases[] = {{false, Bullet::kDot, true},
                          {true, Bullet::kCircle, true},
                          {false, Bullet::kCircle, false},
                          {true, Bullet::kDot, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "circle form " << test.circleForm << ", kind " << test.kind);
        TearDown();
        SetUp();
        RemoveEmitterTemplate();
        Frame({.y = -100, .left = test.circleForm});
        Frame({.y = -100});
        const Core::SmartPointer<Bullet> bullet = FireBullet(kApproachX, -100, kApproach, test.kind);
        Frames(kApproachFrames, {.y = -100});
        EXPECT_EQ(bullet->IsCollected(), test.collected);
        EXPECT_EQ(Director().GetScore(), test.collected ? 100 : 0);
        EXPECT_EQ(Director().GetCombo(), test.collected ? 1 : 0);
        EXPECT_EQ(Player().GetLives(), test.collected ? 3 : 2);
        EXPECT_EQ(bullet->IsDestroyRequested(), !test.collected);
        if (!test.collected) {
            EXPECT_TRUE(IsLevelSoundPlaying("deathSound"));
        }
    }
}

TEST_F(BulletTest, ACollectedBulletPlaysItsEffectAndFades)
{
    RemoveEmitterTemplate();
    Frames(2, {.y = -100});
    const Core::SmartPointer<Bullet> bullet = FireBullet(kApproachX, -100, kApproach, Bullet::kDot);
    Frames(kApproachFrames, {.y = -100});
    ASSERT_TRUE(bullet->IsCollected());
    EXPECT_EQ(bullet->GetCurrentAnimationName(), "COLLECTEFFECT");
    EXPECT_FLOAT_EQ(bullet->GetZOrder(), 0.01f);
    Frames(200, {.y = -100});
    // Steps of 0.005 while above 0.5: the last one ends just below.
    EXPECT_NEAR(bullet->GetOpacity(), 0.5f, 0.0051f);
    EXPECT_EQ(Director().GetScore(), 100);
}

TEST_F(BulletTest, ASweepingBarCollectsForOneHundredTwentyFivePoints)
{
    RemoveEmitterTemplate();
    Frames(2, {.x = 300, .y = -250});
    const Core::SmartPointer<Bullet> bullet = FireBullet(0, -200, {0.4f, 0.0f}, Bullet::kCircle);
    Sweeper(true).Start(true);
    Frames(20, {.x = 300, .y = -250});
    EXPECT_TRUE(bullet->IsCollected());
    EXPECT_EQ(Director().GetScore(), 125);
    EXPECT_EQ(Director().GetCombo(), 0);
    EXPECT_EQ(Player().GetLives(), 3);
}

// While the player dies every bullet homes in from rest, accelerating, and is taken
// in closer than 23 units for 75 points: from 400 units that takes about 183 frames.
TEST_F(BulletTest, WhileThePlayerDiesBulletsHomeInForSeventyFivePoints)
{
    RemoveEmitterTemplate();
    Frames(2, {.x = -200, .y = 0});
    const Core::SmartPointer<Bullet> bullet = FireBullet(200, 0, {3, 3}, Bullet::kDot);
    Frame({.x = -200, .y = 0});
    Player().Hit();
    int frames = 0;
    while (!bullet->IsDestroyRequested() && frames < 400) {
        Frame({.x = -200, .y = 0});
        ++frames;
    }
    EXPECT_NEAR(frames, 183, 3);
    EXPECT_EQ(Director().GetScore(), 75);
    EXPECT_EQ(BulletTemplate().GetPosition(), Math::Vector2D(-456, 265));
}

} // namespace
