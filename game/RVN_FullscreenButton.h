#pragma once

#include "game/RVN_GameButton.h"

// "fullscreenButton" of the main menu: a press over it switches between the window
// and full screen, once per press; its frame shows the mode reached (1 full screen,
// 0 windowed). Its animation stands still. Where full screen cannot be had the window
// stays as it is and so does the frame. A click leads to no other screen, so it
// neither counts as clicked nor hides the pointer.
class FullscreenButton : public GameButton {
public:
    FullscreenButton() = default;
    explicit FullscreenButton(const Animations& animations) : GameButton(animations) {}
    FullscreenButton(const FullscreenButton& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "FullscreenButton"; }
    std::uint32_t GetSize() const override { return sizeof(FullscreenButton); }
    void OnStart() override;
    // In the frame the left button went down over the button.
    void OnPress() override;
    void OnRelease() override {}

private:
    void ShowMode();
};
