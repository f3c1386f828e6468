#pragma once

#include "game/RVN_GameButton.h"

// "muteButton" of the main menu: a press over it switches the game's sound off or on
// again (master volume 0 or 1), once per press; its frame shows the state (1 muted,
// 0 sounding). It never counts as clicked.
class MuteButton : public GameButton {
public:
    MuteButton() = default;
    explicit MuteButton(const Animations& animations) : GameButton(animations) {}
    MuteButton(const MuteButton& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "MuteButton"; }
    std::uint32_t GetSize() const override { return sizeof(MuteButton); }
    void OnStart() override;
    // In the frame the left button went down over the button.
    void OnPress() override;
    void OnRelease() override {}
};
