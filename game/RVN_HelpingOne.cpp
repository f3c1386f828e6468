/*
 * Gives HelpingOne its registry entry and a copy-constructed Clone.
 */
#include "game/RVN_HelpingOne.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(HelpingOne, "HelpingOne")

Core::Object* HelpingOne::Clone() const
{
    return QEL_NEW HelpingOne(*this);
}
