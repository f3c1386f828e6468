/*
 * Registers HelpButton with the class registry under its own name.
 */
#include "game/RVN_HelpButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(HelpButton, "HelpButton")
