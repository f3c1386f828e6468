#include "game/RVN_TransitionLayer.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(TransitionLayer, "TransitionLayer")

namespace {

constexpr float kTransitionFadeStep = 0.05f;

} // namespace

Core::Object* TransitionLayer::Clone() const
{
    return QEL_NEW TransitionLayer(*this);
}

void TransitionLayer::OnStart()
{
    SetOpacity(1.0f);
    fadeOutRequested_ = false;
    finished_ = false;
    fadingIn_ = true;
}

void TransitionLayer::Update(float)
{
    if (fadingIn_) {
        // The step that finds the screen uncovered ends the fade-in without moving.
        if (GetOpacity() > 0.0f) {
            SetOpacity(GetOpacity() - kTransitionFadeStep);
        } else {
            fadingIn_ = false;
        }
        return;
    }
    if (fadeOutRequested_) {
        // The opacity keeps rising while the request stands; only the flag matters.
        SetOpacity(GetOpacity() + kTransitionFadeStep);
        if (GetOpacity() >= 1.0f) {
            finished_ = true;
        }
    }
}
