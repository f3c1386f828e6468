/*
 * Drifts the credits button after its button behaviour each frame, easing its speed down near the
 * pointer and back up elsewhere.
 */
#include "game/RVN_CreditsButton.h"

#include "core/Core_ClassRegistry.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Game.h"

QEL_REGISTER_CLASS(CreditsButton, "CreditsButton")

Core::Object* CreditsButton::Clone() const
{
    return QEL_NEW CreditsButton(*this);
}

void CreditsButton::OnStart()
{
    speed_ = kTopSpeed;
    settleRadius_ = kSettleRadius;
}

void CreditsButton::Update(float dt)
{
    GameButton::Update(dt);
    Drift();
}

void CreditsButton::Drift()
{
    Zorvex::Game* game = Zorvex::GetGame();
    Input::Mouse* mouse = GetGameMouse();
    if (game == nullptr || mouse == nullptr) {
        return;
    }
    // Pointer in centred coordinates: at 1280x720 a mouse at (700, 300) gives (60, -60).
    const Math::Vector2D pointer(static_cast<float>(mouse->GetPositionX() - game->GetResolutionWidth() / 2),
                                 static_cast<float>(mouse->GetPositionY() - game->GetResolutionHeight() / 2));
    const float distance = (GetPosition() - pointer).Length();

    Math::Vector2D velocity;
    GetVelocity(velocity);
    // Only the heading is kept; the speed set here is the one from before this frame's change
    // below.
    velocity.Normalize();
    SetVelocity(velocity * speed_);

    if (distance <= static_cast<float>(settleRadius_)) {
        // Steps of 0.5 from 15 reach 1 after 28 frames within the radius.
        if (speed_ > kCrawlSpeed) {
            speed_ -= kSpeedStep;
        }
    } else if (speed_ < kTopSpeed) {
        speed_ += kSpeedStep;
    }
}
