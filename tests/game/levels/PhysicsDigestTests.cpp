// The Game level with 300 bullets, as the frame benchmark sets it up, played for 200
// frames; after every frame the physics world (bodies, contacts, the last solve's
// multipliers) is folded into a digest. The digests at every 50th frame must match what
// the world computed before its step was reworked for speed, to the last bit.

#include "tests/game/levels/GamePlayFixture.h"
#include "tests/physics/WorldDigest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kBullets = 300;
constexpr int kFramesRun = 200;
constexpr int kCheckpointEvery = 50;
constexpr std::array<std::uint64_t, kFramesRun / kCheckpointEvery> kExpectedDigests = {
    0x060aff0626520293ull, 0x287021e2b3805030ull, 0x3c75f2a93305a7eeull, 0xd73b84ce6832fc02ull};

using PhysicsDigest = GamePlay::GamePlayTest;

TEST_F(PhysicsDigest, GameLevelWith300BulletsMatchesTheFixtureAtEveryCheckpoint)
{
    PlayCountdown();
    RemoveEmitterTemplate();
    Frame({});
    // Dots and circles alternating on a grid over the left and middle of the field,
    // drifting slowly in every direction.
    const int columns = 30;
    for (int index = 0; index < kBullets; ++index) {
        const float angle = static_cast<float>(index) * 2.39996f;
        FireBullet(-220.0f + 12.0f * static_cast<float>(index % columns),
                   120.0f - 12.0f * static_cast<float>(index / columns % 20),
                   {4.0f * std::cos(angle), 4.0f * std::sin(angle)}, index % 2);
    }
    PhysicsTest::WorldDigest digest;
    for (int frame = 1; frame <= kFramesRun; ++frame) {
        Frame({.x = 380, .y = -280});
        digest.AddWorld(*game->GetPhysicsEngine());
        if (frame % kCheckpointEvery == 0) {
            EXPECT_EQ(digest.Value(), kExpectedDigests[static_cast<std::size_t>(frame / kCheckpointEvery - 1)])
                << "frame " << frame << ": 0x" << std::hex << digest.Value();
        }
    }
    EXPECT_GT(game->GetPhysicsEngine()->GetContacts().size(), 0u);
}

} // namespace
