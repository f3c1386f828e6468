#pragma once

#include "game/RVN_HelpBullet.h"
#include "game/RVN_HelpEmitter.h"
#include "game/RVN_HelpFeverSweeper.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_HelpingOne.h"
#include "tests/game/levels/GamePlayFixture.h"

namespace GamePlay {

// The Help level, the tutorial (see LevelPlayTest). The director's first update comes
// with the first Frame; without clicks its pages stay on the first one.
class HelpPlayTest : public LevelPlayTest {
protected:
    HelpPlayTest() : LevelPlayTest(8, "Help") {}

    HelperMind& Director() const { return Find<HelperMind>("mastermind"); }
    HelpingOne& Player() const { return Find<HelpingOne>("morphingone"); }
    HelpEmitter& EmitterTemplate() const { return Find<HelpEmitter>("masterhelpemitter"); }
    HelpFeverSweeper& Sweeper(bool upward) const
    {
        return Find<HelpFeverSweeper>(upward ? "feversweeperup" : "feversweeperdown");
    }
    Core::SmartPointer<HelpBullet> FireBullet(float x, float y, const Math::Vector2D& velocity, std::int32_t kind)
    {
        return FireShot<HelpBullet>(x, y, velocity, kind);
    }
};

} // namespace GamePlay
