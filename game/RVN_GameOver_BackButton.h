#pragma once

#include "game/RVN_NameEntryButton.h"

// The name entry's "backButton": the cursor goes back one letter.
class GameOver_BackButton : public NameEntryButton<GameOver_BackButton, PressRule::kOnDownEdge> {
public:
    using NameEntryButton::NameEntryButton;

    const char* GetClassName() const override { return "GameOver_BackButton"; }
};
