#pragma once

#include "game/RVN_HoverButton.h"

// "highscoreButton" of the main menu: its click opens the high scores.
class HighscoreButton : public HoverButton<HighscoreButton> {
public:
    using HoverButton::HoverButton;

    const char* GetClassName() const override { return "HighscoreButton"; }
};
