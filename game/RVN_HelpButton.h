#pragma once

#include "game/RVN_HoverButton.h"

// "helpButton" of the main menu and the tutorial prompt: its click opens the
// tutorial.
class HelpButton : public HoverButton<HelpButton> {
public:
    using HoverButton::HoverButton;

    const char* GetClassName() const override { return "HelpButton"; }
};
