#pragma once

#include "game/RVN_HelperMind.h"
#include "game/RVN_PlayerAvatar.h"

// The tutorial's player (see PlayerAvatar), refereed by the HelperMind; its PauseSM
// lists "PAUSE" (0) then "GAME" (1, initial).
class HelpingOne : public PlayerAvatar<HelpingOne, HelperMind> {
public:
    static constexpr PauseOrder kPauseOrder{.game = 1, .pause = 0};

    HelpingOne() = default;
    explicit HelpingOne(const Animations& animations) : PlayerAvatar(animations) {}
    HelpingOne(const HelpingOne& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "HelpingOne"; }
    std::uint32_t GetSize() const override { return sizeof(HelpingOne); }
};
