/*
 * Registers MorphingOne by name and clones it through its copy constructor.
 */
#include "game/RVN_MorphingOne.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(MorphingOne, "MorphingOne")

Core::Object* MorphingOne::Clone() const
{
    return QEL_NEW MorphingOne(*this);
}
