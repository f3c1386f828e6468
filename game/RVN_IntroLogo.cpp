/*
 * Fades a logo in and back out by a fixed step each frame and sets flags that other code reads.
 */
#include "game/RVN_IntroLogo.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(IntroLogo, "IntroLogo")

namespace {

constexpr float kFadeStep = 0.01f;

} // namespace

Core::Object* IntroLogo::Clone() const
{
    return QEL_NEW IntroLogo(*this);
}

void IntroLogo::OnStart()
{
    SetOpacity(0.0f);
}

void IntroLogo::Update(float)
{
    if (!fadingOut_) {
        SetOpacity(GetOpacity() + kFadeStep);
        // Checked after the step, so the frame that reaches 1 already starts the fade-out.
        if (GetOpacity() >= 1.0f) {
            fadingOut_ = true;
        }
        return;
    }
    SetOpacity(GetOpacity() - kFadeStep);
    if (GetOpacity() <= 0.0f) {
        finished_ = true;
    }
}
