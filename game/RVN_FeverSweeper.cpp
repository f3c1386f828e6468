#include "game/RVN_FeverSweeper.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(FeverSweeper, "FeverSweeper")

void FeverSweeper::OnStart()
{
    ResetFlags();
    SetPositionX(0.0f);
}

// The velocity of the last sweep stays; placing the bar every frame overrides it.
void FeverSweeper::IdleStep()
{
    const MorphingOne* player = FindPlayer();
    SetShapes(kBoundingRectangle);
    SetStarted(false);
    if (player != nullptr) {
        SetPositionY(player->GetPositionY());
    }
    SetVisible(false);
    SetTouchesBullets(false);
}

// From the height the idle step last gave it.
void FeverSweeper::SweepStep()
{
    SetVisible(true);
    SetTouchesBullets(true);
    if (FindPlayer() == nullptr) {
        return;
    }
    SetStarted(true);
    SetShapes(kGeometricShapes);
    RunTowardsTheEdge();
}
