#pragma once

#include "game/RVN_NameEntryButton.h"

// The name entry's "upButton": held down, it steps the selected letter forward.
class GameOver_UpButton : public NameEntryButton<GameOver_UpButton, PressRule::kWhileHeld> {
public:
    using NameEntryButton::NameEntryButton;

    const char* GetClassName() const override { return "GameOver_UpButton"; }
};
