/*
 * Registers the tutorial's fever bar and defines its two steps: the idle step parks it just off
 * the field, and the sweep step runs it from the player's height towards the edge.
 */
#include "game/RVN_HelpFeverSweeper.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(HelpFeverSweeper, "HelpFeverSweeper")

namespace {

constexpr float kParkingDistance = 406.0f;
constexpr float kFarSide = 400.0f;

} // namespace

void HelpFeverSweeper::IdleStep()
{
    SetShapes(kBoundingRectangle);
    // Clearing the started flag here makes the next sweep step take the player's height afresh.
    SetStarted(false);
    SetPosition(0.0f, IsUpward() ? -kParkingDistance : kParkingDistance);
}

void HelpFeverSweeper::SweepStep()
{
    const HelpingOne* player = FindPlayer();
    if (player == nullptr) {
        return;
    }
    if (!IsStarted()) {
        SetPositionY(player->GetPositionY());
        SetStarted(true);
    }
    SetShapes(kGeometricShapes);
    if (IsUpward() && GetPositionY() < -kFarSide) {
        SetPosition(0.0f, -kTurnBack);
    } else if (!IsUpward() && GetPositionY() > kFarSide) {
        SetPosition(0.0f, kTurnBack);
    }
    RunTowardsTheEdge();
}
