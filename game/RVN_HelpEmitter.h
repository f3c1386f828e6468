#pragma once

#include "game/RVN_EmitterTurret.h"
#include "game/RVN_HelpBullet.h"
#include "game/RVN_HelperMind.h"

// An emitter of the tutorial (see EmitterTurret), placed, switched and removed by the
// director's pages: it never ages, glides or dies by itself, not even with the player
// (it holds its fire until the respawn, so a task page keeps its emitter), and fires
// every 15 frames while active. Its PauseSM lists "PLAYERDIED" (0), "PAUSE" (1) and "GAME" (2,
// initial); its EmitterLogic "Vertical", "Horizontal", "Burst", "Shooter",
// "Sprinkler" and "Starting" (5, initial). A sprinkling emitter turns to bursting
// when its pattern is set to Burst (4).
//
// Its first logic step keeps the pattern the pages set instead of drawing one: with a
// drawn pattern the tutorial's emitters could fire vertical pairs, which leave the
// field so soon that fewer than the 32 bullets bullet time needs are ever in flight,
// and the tutorial could not get past its bullet-time page.
class HelpEmitter : public EmitterTurret<HelpEmitter, HelperMind, HelpBullet> {
public:
    static constexpr PauseOrder kPauseOrder{.playerDied = 0, .game = 2, .pause = 1};
    static constexpr LogicOrder kLogicOrder{
        .sprinkler = 4, .burst = 2, .horizontal = 1, .shooter = 3, .vertical = 0, .starting = 5};
    static constexpr bool kDiesWithThePlayer = false;
    static constexpr bool kDrawsItsPattern = false;

    HelpEmitter() = default;
    explicit HelpEmitter(const Animations& animations) : EmitterTurret(animations) {}
    HelpEmitter(const HelpEmitter& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "HelpEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(HelpEmitter); }

    static void AddLogicTransitions(MachineRows<EmitterTurret>& rows, const LogicOrder& order)
    {
        rows[order.sprinkler].transitions.push_back({order.burst, &HelpEmitter::IsPatternBurst});
    }
    void AfterVolleyCheck() { RaiseFireTimer(); }
};
