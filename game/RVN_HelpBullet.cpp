/*
 * Registers HelpBullet and clones it through its defaulted whole-object copy constructor.
 */
#include "game/RVN_HelpBullet.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(HelpBullet, "HelpBullet")

Core::Object* HelpBullet::Clone() const
{
    return QEL_NEW HelpBullet(*this);
}
