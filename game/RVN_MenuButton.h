#pragma once

#include "game/RVN_HoverButton.h"

// "menuButton": back to the main menu from the high scores, the credits and the
// tutorial prompt.
class MenuButton : public HoverButton<MenuButton> {
public:
    using HoverButton::HoverButton;

    const char* GetClassName() const override { return "MenuButton"; }
};
