/*
 * Registers HelpEmitter and clones it through its defaulted whole-object copy constructor.
 */
#include "game/RVN_HelpEmitter.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(HelpEmitter, "HelpEmitter")

Core::Object* HelpEmitter::Clone() const
{
    return QEL_NEW HelpEmitter(*this);
}
