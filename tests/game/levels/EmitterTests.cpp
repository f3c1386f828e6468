#include "core/Math_Random.h"
#include "tests/game/levels/GamePlayFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using EmitterTest = GamePlay::GamePlayTest;

// An emitter cloned from the template as the director makes one, at the point, with
// a long life; it goes live at the next frame.
Emitter& SpawnEmitter(float x, float y, std::int32_t life = 1000)
{
    auto* emitter = static_cast<Emitter*>(Zorvex::FindObjectByName<Emitter>("masteremitter")->Clone());
    emitter->SetName("slaveemitter");
    emitter->SetPosition(x, y);
    emitter->SetActive(true);
    emitter->SetRemainingLife(life);
    Zorvex::GetGame()->GetCurrentLevel()->GetLayer(1)->AddGameObject(emitter, false, nullptr);
    return *emitter;
}

std::vector<Math::Vector2D> ShotVelocities()
{
    std::vector<Zorvex::GameObject*> shots;
    Zorvex::GetGameObjectsByName("slavedot", shots);
    std::vector<Math::Vector2D> velocities;
    for (const Zorvex::GameObject* shot : shots) {
        Math::Vector2D velocity;
        shot->GetVelocity(velocity);
        velocities.push_back(velocity);
    }
    return velocities;
}

// The first logic step (which draws the pattern) comes in the 17th step after the
// spawn animation, the first volley in the 32nd, then one every 15.
TEST_F(EmitterTest, TheFirstVolleyComesThirtyTwoStepsAfterTheSpawnAnimation)
{
    Frame({});
    Emitter& emitter = SpawnEmitter(0, 0);
    int frames = 0;
    while (emitter.GetFireTimer() == 0.0f && frames < 200) {
        Frame({});
        ++frames;
        EXPECT_EQ(Director().GetLiveBullets(), 0);
    }
    ASSERT_EQ(emitter.GetFireTimer(), 1.0f);
    EXPECT_GE(emitter.GetCurrentFrameIndex(), 19);
    Frames(15);
    EXPECT_EQ(emitter.GetFireTimer(), 16.0f);
    EXPECT_EQ(emitter.GetLogicMachine()->GetCurrent(), 5);
    Frame({});
    EXPECT_EQ(emitter.GetFireTimer(), 2.0f);
    Frames(14);
    EXPECT_EQ(Director().GetLiveBullets(), 0);
    Frame({});
    const std::int32_t volley = Director().GetLiveBullets();
    EXPECT_GT(volley, 0);
    Frames(14);
    EXPECT_EQ(Director().GetLiveBullets() >= volley, true);
    const std::int32_t before = Director().GetLiveBullets();
    Frame({});
    EXPECT_GT(Director().GetLiveBullets(), before);
}

// Each pattern's volley, fired from the centre by two logic steps (the first draws a
// pattern, which the case then replaces).
TEST_F(EmitterTest, EachPatternFiresItsVolley)
{
    struct Case {
        std::int32_t pattern;
        std::vector<Math::Vector2D> velocities;
    };
    std::vector<Math::Vector2D> burst;
    for (int shot = 0; shot < 12; ++shot) {
        burst.push_back(Math::Vector2D::FromAngle(30.0f * static_cast<float>(shot)) * 10.0f);
    }
    const Case cases[] = {
        {Emitter::kShooter, {{6, 8}}},
        {Emitter::kHorizontal, {{25, 0}, {-25, 0}}},
        {Emitter::kVertical, {{0, 25}, {0, -25}}},
        {Emitter::kSprinkler, {{10, 0}}},
        {Emitter::kBurst, burst},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pattern);
        TearDown();
        SetUp();
        Emitter& emitter = SpawnEmitter(0, 0);
        RemoveEmitterTemplate();
        emitter.SetBulletKind(Bullet::kCircle);
        // The pointer 50 units along (3, 4).
        Frame({.x = 30, .y = 40});
        emitter.GetLogicMachine()->Update(GamePlay::kFrameTime);
        emitter.SetFiringPattern(test.pattern);
        emitter.GetLogicMachine()->Update(GamePlay::kFrameTime);
        EXPECT_EQ(Director().GetLiveBullets(), static_cast<std::int32_t>(test.velocities.size()));
        const std::vector<Math::Vector2D> fired = ShotVelocities();
        ASSERT_EQ(fired.size(), test.velocities.size());
        for (std::size_t shot = 0; shot < fired.size(); ++shot) {
            EXPECT_NEAR(fired[shot].x, test.velocities[shot].x, 1e-4f) << shot;
            EXPECT_NEAR(fired[shot].y, test.velocities[shot].y, 1e-4f) << shot;
        }
    }
}

TEST_F(EmitterTest, TheSprinklerTurnsThirtyDegreesAShot)
{
    Emitter& emitter = SpawnEmitter(0, 0);
    RemoveEmitterTemplate();
    Frame({});
    emitter.GetLogicMachine()->Update(GamePlay::kFrameTime);
    emitter.SetFiringPattern(Emitter::kSprinkler);
    for (int volley = 0; volley < 3; ++volley) {
        emitter.GetLogicMachine()->Update(GamePlay::kFrameTime);
    }
    EXPECT_EQ(emitter.GetSprinklerAngle(), 90.0f);
    EXPECT_EQ(Director().GetLiveBullets(), 3);
}

// Above 200,000 points kinds are drawn per shot, above 50,000 the emitter glides;
// each draw only past its threshold, random kinds first.
TEST_F(EmitterTest, TheDifficultyFollowsTheScore)
{
    struct Case {
        std::int32_t score;
        int draws;
    };
    const Case cases[] = {{0, 0}, {50000, 0}, {50001, 1}, {200000, 1}, {200001, 2}};
    Frame({});
    for (const Case& test : cases) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            Emitter emitter;
            emitter.SetPosition(100, 100);
            emitter.SetRemainingLife(180);
            // Seeded only now: making any game object draws three numbers, the debug
            // colour of its scene node's bounding volume.
            Math::SetRandomSeed(seed);
            std::vector<std::int32_t> draws;
            for (int draw = 0; draw < 4; ++draw) {
                draws.push_back(Math::RandomRaw());
            }
            Math::SetRandomSeed(seed);
            emitter.SetDifficulty(test.score);
            const bool randomKinds = test.draws == 2 && draws[0] % 2 != 0;
            const int glideDraw = test.draws == 2 ? 1 : 0;
            const bool glides = test.draws >= 1 && draws[static_cast<std::size_t>(glideDraw)] % 2 != 0;
            EXPECT_EQ(emitter.HasRandomKinds(), randomKinds) << test.score << " seed " << seed;
            EXPECT_EQ(emitter.IsGliding(), glides) << test.score << " seed " << seed;
            if (glides) {
                const auto targetX = static_cast<float>(draws[static_cast<std::size_t>(glideDraw) + 1] % 700 - 350);
                EXPECT_FLOAT_EQ(emitter.GetGlideStep().x, (targetX - 100.0f) / 180.0f);
            }
        }
    }
}

// A spent emitter plays frames 30 to 34 and goes at 34.
TEST_F(EmitterTest, ASpentEmitterPlaysItsDeathAndGoes)
{
    Frame({});
    const Core::SmartPointer<Emitter> emitter(&SpawnEmitter(0, 0, 1));
    RemoveEmitterTemplate();
    int frames = 0;
    while (emitter->GetCurrentFrameIndex() < 30 && frames < 300) {
        Frame({});
        ++frames;
    }
    EXPECT_EQ(emitter->GetCurrentFrameIndex(), 30);
    while (!emitter->IsDestroyRequested() && frames < 400) {
        Frame({});
        ++frames;
        EXPECT_GE(emitter->GetCurrentFrameIndex(), 30);
    }
    EXPECT_EQ(emitter->GetCurrentFrameIndex(), 34);
}

TEST_F(EmitterTest, APausedEmitterStandsStillAndTheDeathOfThePlayerRemovesSpawnedOnes)
{
    PlayCountdown();
    Frames(120);
    std::vector<Zorvex::GameObject*> spawned;
    Zorvex::GetGameObjectsByName("slaveemitter", spawned);
    ASSERT_FALSE(spawned.empty());
    // Held here: the layer lets go of it once it is removed.
    const Core::SmartPointer<Emitter> emitter(static_cast<Emitter*>(spawned.front()));
    Frame({.right = true});
    ASSERT_TRUE(Director().IsPaused());
    const float timer = emitter->GetFireTimer();
    const std::int32_t life = emitter->GetRemainingLife();
    Frames(60);
    EXPECT_EQ(emitter->GetFireTimer(), timer);
    EXPECT_EQ(emitter->GetRemainingLife(), life);
    Frame({.right = true});
    ASSERT_FALSE(Director().IsPaused());
    Player().Hit();
    Frames(2);
    // The director goes on spawning, and each new one goes in its second step.
    EXPECT_TRUE(emitter->IsDestroyed());
    EXPECT_EQ(CountOf("masteremitter"), 1);
}

} // namespace
