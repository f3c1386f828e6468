#pragma once

#include "game/RVN_HoverButton.h"

// "endButton" of the main menu: its click ends the game.
class EndButton : public HoverButton<EndButton> {
public:
    using HoverButton::HoverButton;

    const char* GetClassName() const override { return "EndButton"; }
};
