#pragma once

#include "game/RVN_Mastermind.h"
#include "game/RVN_PlayerAvatar.h"

// The player of the Game level (see PlayerAvatar), refereed by the Mastermind; its
// PauseSM lists "GAME" (0, initial) then "PAUSE" (1).
class MorphingOne : public PlayerAvatar<MorphingOne, Mastermind> {
public:
    static constexpr PauseOrder kPauseOrder{.game = 0, .pause = 1};

    MorphingOne() = default;
    explicit MorphingOne(const Animations& animations) : PlayerAvatar(animations) {}
    MorphingOne(const MorphingOne& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "MorphingOne"; }
    std::uint32_t GetSize() const override { return sizeof(MorphingOne); }
};
