/*
 * Registers Emitter by name and clones it through its copy constructor.
 */
#include "game/RVN_Emitter.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(Emitter, "Emitter")

Core::Object* Emitter::Clone() const
{
    return QEL_NEW Emitter(*this);
}
