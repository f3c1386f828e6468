#pragma once

#include "game/RVN_FeverBar.h"
#include "game/RVN_HelpingOne.h"

// A fever bar of the tutorial (see FeverBar). While idle it is parked off the field,
// below it at (0, -406) when it sweeps upwards and above it at (0, 406) otherwise,
// visible and with its can-collide entries as they are. Its first active step takes
// the player's height; a bar found beyond the field's far side (below -400 going up,
// above 400 going down) first jumps to that side's turning line.
class HelpFeverSweeper : public FeverBar<HelpFeverSweeper, HelpingOne> {
public:
    using FeverBar::FeverBar;

    const char* GetClassName() const override { return "HelpFeverSweeper"; }
    // Idle where the level placed it.
    void OnStart() override { ResetFlags(); }

    void IdleStep();
    // Without a player nothing happens.
    void SweepStep();
};
