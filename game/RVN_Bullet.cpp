#include "game/RVN_Bullet.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_HighScore.h"

QEL_REGISTER_CLASS(Bullet, "Bullet")

Core::Object* Bullet::Clone() const
{
    return QEL_NEW Bullet(*this);
}

// To the top corner of the side the score panel is going to; without the panel the
// flight ends with the fade.
void Bullet::FlyToScorePanel()
{
    const auto* panel = Zorvex::FindObjectByName<HighScore>("HighScoreHUD");
    if (panel != nullptr) {
        FlyTowards(panel->GetSide() ? Math::Vector2D(-400.0f, 300.0f) : Math::Vector2D(400.0f, 300.0f));
    }
}
