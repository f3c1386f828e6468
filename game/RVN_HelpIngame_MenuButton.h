#pragma once

#include "game/RVN_HelperMind.h"
#include "game/RVN_PauseMenuButton.h"

// The tutorial's pause menu button, under the director HelperMind.
class HelpIngame_MenuButton : public PauseMenuButton<HelpIngame_MenuButton, HelperMind> {
public:
    using PauseMenuButton::PauseMenuButton;

    const char* GetClassName() const override { return "HelpIngame_MenuButton"; }
};
