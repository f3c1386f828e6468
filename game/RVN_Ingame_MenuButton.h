#pragma once

#include "game/RVN_Mastermind.h"
#include "game/RVN_PauseMenuButton.h"

// The game level's pause menu button, under the director Mastermind.
class Ingame_MenuButton : public PauseMenuButton<Ingame_MenuButton, Mastermind> {
public:
    using PauseMenuButton::PauseMenuButton;

    const char* GetClassName() const override { return "Ingame_MenuButton"; }
};
