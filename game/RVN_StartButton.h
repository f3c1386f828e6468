#pragma once

#include "game/RVN_HoverButton.h"

// "startButton": from the main menu to the tutorial prompt, from the prompt into the
// game.
class StartButton : public HoverButton<StartButton> {
public:
    using HoverButton::HoverButton;

    const char* GetClassName() const override { return "StartButton"; }
};
