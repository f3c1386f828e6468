#pragma once

#include "game/RVN_NameEntryButton.h"

// The name entry's "nextButton": the cursor moves on one letter; on the last letter the
// name is submitted. It shows the back arrow's image facing the other way.
class GameOver_NextButton : public NameEntryButton<GameOver_NextButton, PressRule::kOnDownEdge> {
public:
    using NameEntryButton::NameEntryButton;

    const char* GetClassName() const override { return "GameOver_NextButton"; }
    // Mirrored: the back arrow's image serves.
    void OnStart() override { SetFlipHorizontal(true); }
};
