#pragma once

#include "game/RVN_NameEntryButton.h"

// The name entry's "downButton": held down, it steps the selected letter back.
class GameOver_DownButton : public NameEntryButton<GameOver_DownButton, PressRule::kWhileHeld> {
public:
    using NameEntryButton::NameEntryButton;

    const char* GetClassName() const override { return "GameOver_DownButton"; }
    // Turned over: the up arrow's image serves.
    void OnStart() override { SetFlipVertical(true); }
};
