#pragma once

#include "game/RVN_FeverBar.h"
#include "game/RVN_MorphingOne.h"

// A fever bar of the Game level (see FeverBar). While idle it waits hidden at x 0 on
// the player's height and cannot touch bullets (its body admits no z-collision group
// 0); started, it shows and sweeps from that height.
class FeverSweeper : public FeverBar<FeverSweeper, MorphingOne> {
public:
    using FeverBar::FeverBar;

    const char* GetClassName() const override { return "FeverSweeper"; }
    // Idle at x 0.
    void OnStart() override;

    void IdleStep();
    // Shown and touching bullets; a bar without a player stands still.
    void SweepStep();
};
