#include "game/RVN_Bullet.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(Bullet, "Bullet")

Core::Object* Bullet::Clone() const
{
    return QEL_NEW Bullet(*this);
}

// The score panel's class is not in the game yet: without a panel the flight ends
// with the fade.
void Bullet::FlyToScorePanel() {}
