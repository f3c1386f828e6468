#pragma once

#include "game/RVN_Bullet.h"
#include "game/RVN_EmitterTurret.h"
#include "game/RVN_Mastermind.h"

// An emitter of the Game level (see EmitterTurret): it ages, glides and dies of age,
// and dies with the player.
// Its PauseSM lists "PLAYERDIED" (0), "GAME" (1, initial) and "PAUSE" (2); its
// EmitterLogic "Sprinkler", "Burst", "Horizontal", "Shooter", "Vertical" and
// "Starting" (5, initial).
class Emitter : public EmitterTurret<Emitter, Mastermind, Bullet> {
public:
    static constexpr PauseOrder kPauseOrder{.playerDied = 0, .game = 1, .pause = 2};
    static constexpr LogicOrder kLogicOrder{
        .sprinkler = 0, .burst = 1, .horizontal = 2, .shooter = 3, .vertical = 4, .starting = 5};
    static constexpr bool kDiesWithThePlayer = true;
    static constexpr bool kDrawsItsPattern = true;

    Emitter() = default;
    explicit Emitter(const Animations& animations) : EmitterTurret(animations) {}
    Emitter(const Emitter& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Emitter"; }
    std::uint32_t GetSize() const override { return sizeof(Emitter); }

    void AfterVolleyCheck() { AgeAndGlide(); }
};
