/*
 * Tests the particle system's own C++ stepping, emission, drawing records and serialisation,
 * without Lua. MakeSystem gives a pool with emission off and long lives, which each case then
 * adjusts. InternalUpdate is the step the cases drive, while GetParticles and GetParticleRecords
 * show the simulated particles and the values handed to the drawable. Random draws are pinned with
 * Math::SetRandomSeed, so a hand-made draw sequence or a loaded copy can be compared value for
 * value. The last tests feed saved, truncated and hand-built streams to the loader and expect each
 * failure to leave a system that still steps and resets.
 */
#include "core/Core_MemoryFile.h"
#include "core/Math_Random.h"
#include "zorvex/Zorvex_LineEmitter.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_PointEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::ParticleSystem;
using Particles = Core::SmartPointer<ParticleSystem>;

// No renderer here: the drawable gets no texture, which changes nothing of the
// particles. Lives are long, speeds 0 and rates 0 unless a case says otherwise.
Particles MakeSystem(std::int32_t count, const Math::Vector2D& gravity = Math::Vector2D())
{
    // Rate and particle life are overwritten at once, so every case starts with nothing emitted
    // and nothing dying.
    Particles system(QEL_NEW ParticleSystem("", count, 64.0f, gravity));
    system->SetEmissionRate(0.0f, 0.0f);
    system->SetParticleLifeTime(100.0f, 100.0f);
    return system;
}

std::int32_t LiveCount(const ParticleSystem& system)
{
    const std::vector<ParticleSystem::Particle>& particles = system.GetParticles();
    // Dead particles stay in the vector, so this counts alive flags rather than taking the
    // vector's size.
    return static_cast<std::int32_t>(
        std::count_if(particles.begin(), particles.end(), [](const auto& p) { return p.alive; }));
}

TEST(ParticleSystemTests, ARateOfTenAtSixtiethsEmitsFirstOnTheSeventhStep)
{
    Particles system = MakeSystem(4);
    // 10 per second at 0.016 s makes 0.16 due per step. After six steps 0.96 is due; the seventh
    // step reaches 1.12, emits one particle and keeps 0.12.
    system->SetEmissionRate(10.0f, 10.0f);
    for (int step = 1; step <= 6; ++step) {
        system->InternalUpdate(0.016f);
        EXPECT_EQ(LiveCount(*system), 0) << step;
    }
    system->InternalUpdate(0.016f);
    EXPECT_EQ(LiveCount(*system), 1);
    EXPECT_NEAR(system->GetEmissionAccumulator(), 0.12f, 1e-5f);
}

TEST(ParticleSystemTests, ParticlesDueWhileEveryParticleLivesAreDropped)
{
    Particles system = MakeSystem(4);
    system->SetEmissionRate(400.0f, 400.0f); // 6.4 due per step of 0.016 s
    // The first step has 6.4 due but only four slots, so four particles are emitted and the
    // fraction 0.4 is carried.
    system->InternalUpdate(0.016f);
    EXPECT_EQ(LiveCount(*system), 4);
    system->InternalUpdate(0.016f);
    EXPECT_EQ(LiveCount(*system), 4);
    // Only the fraction is carried: 0.4 + 6.4 = 6.8, of which 6 were dropped.
    EXPECT_NEAR(system->GetEmissionAccumulator(), 0.8f, 1e-4f);
}

TEST(ParticleSystemTests, ANonRecyclingPoolEmitsOnceAndThenAsksToBeRemoved)
{
    struct Case {
        const char* name;
        float life;
        float rate; // per second, at steps of 0.25 s
        bool destroy;
        std::vector<std::int32_t> spawned; // after each step
        std::vector<std::int32_t> live;
        std::int32_t destroyedAfterStep; // 0: never
    };
    const Case cases[] = {
        // Eight emitted at once, dead in the third step; the fourth step removes them.
        {"long lives", 0.6f, 32.0f, true, {8, 8, 8, 8}, {8, 8, 0, 0}, 4},
        // Lives shorter than a step: five emitted and dead in each of two steps.
        {"short lives", 0.1f, 20.0f, false, {5, 10, 10, 10}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rate times 0.25 s gives the emission per step: 32 gives 8, which fills the pool at once,
        // and 20 gives 5.
        Particles system = MakeSystem(8);
        system->SetRecycleParticles(false);
        system->SetDestroyIfNotRecycling(c.destroy);
        system->SetParticleLifeTime(c.life, c.life);
        system->SetEmissionRate(c.rate, c.rate);
        for (std::size_t step = 0; step < c.spawned.size(); ++step) {
            system->InternalUpdate(0.25f);
            EXPECT_EQ(system->GetSpawnedCount(), c.spawned[step]) << step + 1;
            EXPECT_EQ(LiveCount(*system), c.live[step]) << step + 1;
            // Removal is expected from destroyedAfterStep onward, and never when that value is 0.
            const bool destroyed = c.destroyedAfterStep != 0 && static_cast<int>(step) + 1 >= c.destroyedAfterStep;
            EXPECT_EQ(system->IsDestroyRequested(), destroyed) << step + 1;
        }
    }
}

TEST(ParticleSystemTests, AParticleLivesUntilItsAgePassesItsLife)
{
    Particles system = MakeSystem(1);
    system->SetParticleLifeTime(0.5f, 0.5f);
    system->SetParticleStartingScale({1, 1}, {1, 1});
    system->SetParticleEndingScale({3, 3}, {3, 3});
    system->SetParticleStartingColor({1, 0, 0, 1}, {1, 0, 0, 1});
    system->SetParticleEndingColor({0, 0, 1, 0.5f}, {0, 0, 1, 0.5f});
    // 4 per second at 0.25 s makes one particle due in the first step.
    system->SetEmissionRate(4.0f, 4.0f);
    system->InternalUpdate(0.25f);
    // Emitted and moved in the same step.
    EXPECT_EQ(system->GetParticles()[0].age, 0.25f);
    // A reference into the drawable's records, read again after later steps, so it shows what each
    // step writes.
    const Engine::ParticleSystem::Particle& record = system->GetParticleRecords()[0];
    // Halfway through a life of 0.5, the scale is halfway from 1 to 3 and red is halfway from 1 to
    // 0.
    EXPECT_EQ(record.sizeX, 2.0f);
    EXPECT_EQ(record.r, 0.5f);
    // Emission stops so the slot is not refilled once the particle dies.
    system->SetEmissionRate(0.0f, 0.0f);
    system->InternalUpdate(0.25f);
    // At age 0.5, equal to its life, the particle still lives and shows its ending values.
    ASSERT_TRUE(system->GetParticles()[0].alive);
    EXPECT_EQ(record.sizeX, 3.0f);
    EXPECT_EQ(record.sizeY, 3.0f);
    EXPECT_EQ(record.b, 1.0f);
    EXPECT_EQ(record.a, 0.5f);
    system->InternalUpdate(0.25f);
    // At age 0.75 the life has passed, and the dead particle's record is sized to zero.
    EXPECT_FALSE(system->GetParticles()[0].alive);
    EXPECT_EQ(record.sizeX, 0.0f);
    EXPECT_EQ(record.sizeY, 0.0f);
}

TEST(ParticleSystemTests, ParticlesFacingTheirFlightTakeTheHeadingOfTheirVelocity)
{
    struct Case {
        const char* name;
        float emitterAngle;
        float speed;
        Math::Vector2D gravity;
        float angle;
    };
    // With no direction mode set, the angle follows the velocity in degrees. Zero velocity gives
    // 0, gravity (0, -10) points straight down at -90, and an emitter angle of 90 with speed 5
    // gives 90.
    const Case cases[] = {
        {"at rest", 0.0f, 0.0f, {0, 0}, 0.0f},
        {"falling", 0.0f, 0.0f, {0, -10}, -90.0f},
        {"thrown up", 90.0f, 5.0f, {0, 0}, 90.0f},
    };
    for (const Case& c : cases) {
        Particles system = MakeSystem(1, c.gravity);
        system->SetEmitter(QEL_NEW Zorvex::PointEmitter({0, 0}, c.emitterAngle, c.emitterAngle));
        system->SetParticleSpeed(c.speed, c.speed);
        system->SetEmissionRate(100.0f, 100.0f);
        // Rate 100 at 0.01 s makes one particle due in this single step.
        system->InternalUpdate(0.01f);
        EXPECT_NEAR(system->GetParticles()[0].angle, c.angle, 1e-3f) << c.name;
        EXPECT_NEAR(system->GetParticleRecords()[0].angle, c.angle, 1e-3f) << c.name;
    }
}

TEST(ParticleSystemTests, SpinningParticlesTurnByTheirRotationSpeedEveryStep)
{
    Particles system = MakeSystem(1);
    system->SetParticleDirection(ParticleSystem::kSpin);
    system->SetParticleRotationSpeed(15.0f, 15.0f);
    system->SetEmissionRate(100.0f, 100.0f);
    // The particle is emitted and turned in the first step, reaching 15. The second step turns it
    // by 15 again even though dt is 0.5, giving 30.
    system->InternalUpdate(0.01f);
    system->InternalUpdate(0.5f);
    EXPECT_EQ(system->GetParticles()[0].angle, 30.0f);
}

TEST(ParticleSystemTests, WarmUpRunsWholeHundredthsOfASecond)
{
    struct Case {
        float seconds;
        int steps;
    };
    // Only whole steps of 0.01 s run: 0.5 gives 50 steps, while 0.009, 0 and -1 give none.
    for (const Case c : {Case{0.5f, 50}, Case{0.009f, 0}, Case{0.0f, 0}, Case{-1.0f, 0}}) {
        Particles system = MakeSystem(2);
        system->SetLifeTime(1000.0f); // the object's own age counts the steps
        system->WarmUp(c.seconds);
        EXPECT_NEAR(system->GetAge(), c.steps * 0.01f, 1e-4f) << c.seconds;
    }
}

TEST(ParticleSystemTests, InWorldCoordinatesTheSystemsMotionJoinsNewParticles)
{
    Particles system = MakeSystem(2);
    // With local coordinates off, each step's displacement of the node since the emission origin
    // is added to new particles.
    system->SetUseLocalCoordinates(false);
    system->SetPosition(100.0f, 50.0f);
    system->SetEmissionRate(100.0f, 100.0f); // one per step of 0.01 s
    // The emission origin starts at (0, 0): the first step takes the whole position
    // as the system's displacement.
    system->InternalUpdate(0.01f);
    const ParticleSystem::Particle& first = system->GetParticles()[0];
    EXPECT_EQ(first.spawnPosition, Math::Vector2D(100, 50));
    // Speed is 0, so the velocity is just the displacement (100, 50) from the origin, taken as is
    // and not divided by dt.
    EXPECT_EQ(first.velocity, Math::Vector2D(100, 50));
    EXPECT_EQ(system->GetEmissionOrigin(), Math::Vector2D(100, 50));

    system->SetPosition(100.0f, 60.0f);
    system->InternalUpdate(0.01f);
    // The second step moves the node by (0, 10), which the second particle takes as its velocity.
    EXPECT_EQ(system->GetParticles()[1].velocity, Math::Vector2D(0, 10));
    // Placed particles stay in the world: the drawable draws them without the node's move.
    EXPECT_FALSE(system->GetDrawable()->GetUseLocalCoordinates());

    system->SetPosition(-20.0f, 0.0f);
    // Reset moves the emission origin to the current position, so the next step sees no
    // displacement.
    system->Reset();
    EXPECT_EQ(system->GetEmissionOrigin(), Math::Vector2D(-20, 0));
    EXPECT_EQ(LiveCount(*system), 0);
    system->InternalUpdate(0.01f);
    EXPECT_EQ(system->GetParticles()[0].velocity, Math::Vector2D(0, 0));
}

TEST(ParticleSystemTests, AnEmittedParticleDrawsItsValuesInAFixedOrder)
{
    Particles system = MakeSystem(1);
    system->SetEmitter(QEL_NEW Zorvex::PointEmitter({0, 0}, 10.0f, 80.0f));
    system->SetParticleSpeed(1.0f, 2.0f);
    system->SetParticleLifeTime(3.0f, 4.0f);
    system->SetParticleStartingScale({1, 1}, {2, 3});
    system->SetParticleEndingScale({4, 4}, {5, 6});
    system->SetParticleStartingColor({0, 0, 0, 1}, {1, 1, 1, 1});
    system->SetParticleEndingColor({1, 0, 0, 0}, {0, 1, 0, 1});
    system->SetParticleDirection(ParticleSystem::kSpin);
    system->SetParticleRotationSpeed(5.0f, 6.0f);
    // 200 per second at 0.005 s makes exactly one particle due.
    system->SetEmissionRate(200.0f, 200.0f);

    // Seeding, stepping and reseeding lets the test replay the same draws in the order the system
    // takes them.
    Math::SetRandomSeed(99);
    system->InternalUpdate(0.005f);

    Math::SetRandomSeed(99);
    // The rate is drawn even with equal bounds, so that draw must be replayed to keep the later
    // ones aligned.
    Math::RandomFloat(200.0f, 200.0f); // the step's rate
    // The emitter's angle in degrees, turned into radians with the factor pi/180.
    const float angle = Math::RandomFloat(10.0f, 80.0f) * 0.017453292f;
    const Math::Vector2D velocity = Math::Vector2D(std::cos(angle), std::sin(angle)) * Math::RandomFloat(1.0f, 2.0f);
    const float life = Math::RandomFloat(3.0f, 4.0f);
    const Math::Vector2D startingScale = Math::RandomPoint({1, 1}, {2, 3});
    const Math::Vector2D endingScale = Math::RandomPoint({4, 4}, {5, 6});
    const Math::Color startingColor = Math::RandomColor({0, 0, 0, 1}, {1, 1, 1, 1});
    const Math::Color endingColor = Math::RandomColor({1, 0, 0, 0}, {0, 1, 0, 1});
    const float rotationSpeed = Math::RandomFloat(5.0f, 6.0f);

    const ParticleSystem::Particle& p = system->GetParticles()[0];
    EXPECT_EQ(p.velocity, velocity);
    EXPECT_EQ(p.life, life);
    EXPECT_EQ(p.startingScale, startingScale);
    EXPECT_EQ(p.endingScale, endingScale);
    EXPECT_EQ(p.startingColor, startingColor);
    EXPECT_EQ(p.endingColor, endingColor);
    EXPECT_EQ(p.rotationSpeed, rotationSpeed);
}

std::uint32_t SavedSize(ParticleSystem& system)
{
    Core::MemoryFile file;
    system.Save(file);
    return file.GetSize();
}

TEST(ParticleSystemTests, ASystemSavesFortyBytesPerRecordAndEightyNinePerParticle)
{
    Particles one = MakeSystem(1);
    Particles four = MakeSystem(4);
    // Three more particles each add one record of 40 bytes and one particle entry of 89 bytes.
    EXPECT_EQ(SavedSize(*four) - SavedSize(*one), 3U * (40U + 89U));
}

// A running system with a line emitter, spinning particles and world coordinates.
Particles MakeRunningSystem()
{
    // A line emitter of length 10, gravity -9.8, short lives, random spin and rate, and no
    // recycling, so the saved state holds varied values.
    Particles system(QEL_NEW ParticleSystem(
        "", 6, 32.0f, Core::SmartPointer<Zorvex::ParticleEmitter>(QEL_NEW Zorvex::LineEmitter({0, 0}, {10, 0})),
        Math::Vector2D(0, -9.8f)));
    system->SetUseLocalCoordinates(false);
    system->SetPosition(5.0f, 5.0f);
    system->SetParticleSpeed(1.0f, 3.0f);
    system->SetParticleLifeTime(0.05f, 0.2f);
    system->SetParticleDirection(ParticleSystem::kSpin);
    system->SetParticleRotationSpeed(-5.0f, 5.0f);
    system->SetEmissionRate(50.0f, 150.0f);
    system->SetSrcBlendFactor(1);
    system->SetRecycleParticles(false);
    system->SetDestroyIfNotRecycling(false);
    // Seed 3 fixes the draws of the five warm-up steps of 0.01 s.
    Math::SetRandomSeed(3);
    system->WarmUp(0.05f);
    return system;
}

std::vector<float> Records(const ParticleSystem& system)
{
    // Copies ten floats per record, starting at the first record's x, so a comparison covers every
    // value of every record.
    const float* first = &system.GetParticleRecords()[0].x;
    return {first, first + 10 * system.GetParticleCount()};
}

TEST(ParticleSystemTests, ALoadedSystemCarriesOnAsTheSavedOne)
{
    Particles source = MakeRunningSystem();
    Core::MemoryFile file;
    // WriteObject and ReadObject carry the class, so the loaded object and its emitter come back
    // as the same types.
    file.WriteObject(source);
    Core::SmartPointer<ParticleSystem> loaded;
    ASSERT_TRUE(file.ReadObject(loaded));
    EXPECT_EQ(Records(*loaded), Records(*source));
    EXPECT_EQ(loaded->GetSrcBlendFactor(), 1);
    EXPECT_FALSE(loaded->GetUseLocalCoordinates());
    EXPECT_EQ(loaded->GetSpawnedCount(), source->GetSpawnedCount());
    ASSERT_NE(loaded->GetEmitter(), nullptr);
    EXPECT_STREQ(loaded->GetEmitter()->GetClassName(), "Zorvex::LineEmitter");
    // Both systems get the same seed before each step, so records that still match show the loaded
    // state runs on identically.
    for (int step = 0; step < 5; ++step) {
        Math::SetRandomSeed(static_cast<std::uint32_t>(step));
        source->InternalUpdate(0.02f);
        Math::SetRandomSeed(static_cast<std::uint32_t>(step));
        loaded->InternalUpdate(0.02f);
    }
    EXPECT_EQ(Records(*loaded), Records(*source));
}

TEST(ParticleSystemTests, EveryTruncationOfASavedSystemFailsCleanly)
{
    Particles source = MakeRunningSystem();
    Core::MemoryFile file;
    file.WriteObject(source);
    const std::vector<unsigned char> bytes(file.GetData(), file.GetData() + file.GetSize());
    // Every shorter prefix, from empty up to one byte short, must fail.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile truncated(bytes.data(), static_cast<std::uint32_t>(length));
        Core::SmartPointer<ParticleSystem> read;
        EXPECT_FALSE(truncated.ReadObject(read)) << length;
        // A partly read object may still come back, and it must step without fault.
        if (read) {
            read->InternalUpdate(0.02f); // whatever was read steps safely
        }
    }
}

TEST(ParticleSystemTests, CountsThatTheBytesCannotHoldOrThatDisagreeFailTheStream)
{
    Particles source = MakeSystem(2);
    struct Case {
        const char* name;
        std::int32_t records;
        std::int32_t particles;
    };
    const Case cases[] = {
        {"records past the end", 0x7FFFFFFF, 0},   {"negative records", -1, 0},
        {"particles past the end", 0, 0x7FFFFFFF}, {"more particles than records", 0, 1},
        {"fewer particles than records", 1, 0},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        // Calls the base class's Save directly, writing only the game-object part before the
        // hand-built fields.
        source->Zorvex::GameObject::Save(file);
        file << Core::String("spark.png") << c.records;
        // At most one record is written, so large counts have nothing behind them and a negative
        // count writes none.
        for (std::int32_t i = 0; i < std::min(c.records, 1); ++i) {
            for (int value = 0; value < 10; ++value) {
                file << 0.0f;
            }
        }
        // The fields that follow the records, ending with the particle count under test.
        file << 1.0f << std::int32_t{6} << std::int32_t{7} << false << true << c.particles;
        ParticleSystem loaded;
        loaded.Load(file);
        EXPECT_TRUE(file.HasError()) << c.name;
        // Each bad count fails the stream and leaves no particles, and the system must still
        // update and reset afterwards.
        EXPECT_TRUE(loaded.GetParticles().empty()) << c.name;
        loaded.InternalUpdate(0.1f);
        loaded.Reset();
    }
}

} // namespace
} // namespace ZorvexTests
