/*
 * Registers Bullet by name; Clone copies it, so the director counts another fired bullet.
 */
#include "game/RVN_Bullet.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(Bullet, "Bullet")

Core::Object* Bullet::Clone() const
{
    return QEL_NEW Bullet(*this);
}
