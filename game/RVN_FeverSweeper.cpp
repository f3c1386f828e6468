#include "game/RVN_FeverSweeper.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "game/RVN_MorphingOne.h"
#include "zorvex/Zorvex_Level.h"

QEL_REGISTER_CLASS(FeverSweeper, "FeverSweeper")

namespace {

constexpr float kTurnBack = 316.0f;
constexpr float kSweepSpeed = 20.0f;
constexpr std::uint8_t kBoundingRectangle = 0;
constexpr std::uint8_t kGeometricShapes = 1;

} // namespace

Core::Object* FeverSweeper::Clone() const
{
    return QEL_NEW FeverSweeper(*this);
}

void FeverSweeper::OnStart()
{
    active_ = false;
    upward_ = false;
    started_ = false;
    SetPositionX(0.0f);
}

void FeverSweeper::Update(float)
{
    if (active_) {
        Sweep();
    } else {
        WaitAtPlayerHeight();
    }
}

// The velocity of the last sweep stays; placing the bar every frame overrides it.
void FeverSweeper::WaitAtPlayerHeight()
{
    const auto* player = Zorvex::FindObjectByName<MorphingOne>("morphingone");
    Collision2D::DynamicObject* body = GetCollisionObject();
    if (body != nullptr) {
        body->SetCollisionType(kBoundingRectangle);
    }
    started_ = false;
    if (player != nullptr) {
        SetPositionY(player->GetPositionY());
    }
    SetVisible(false);
    if (body != nullptr) {
        body->SetCanCollid(0, false);
    }
}

// From the height the idle step last gave it; a bar without a player stands still.
void FeverSweeper::Sweep()
{
    SetVisible(true);
    Collision2D::DynamicObject* body = GetCollisionObject();
    if (body != nullptr) {
        body->SetCanCollid(0, true);
    }
    if (Zorvex::FindObjectByName<MorphingOne>("morphingone") == nullptr) {
        return;
    }
    started_ = true;
    if (body != nullptr) {
        body->SetCollisionType(kGeometricShapes);
    }
    if (!upward_) {
        SetFlipVertical(true);
    }
    const bool through = upward_ ? GetPositionY() > kTurnBack : GetPositionY() < -kTurnBack;
    if (through) {
        active_ = false;
    } else {
        SetVelocity(Math::Vector2D(0.0f, upward_ ? kSweepSpeed : -kSweepSpeed));
    }
}
