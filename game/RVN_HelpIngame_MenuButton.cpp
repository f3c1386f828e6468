/*
 * Registers HelpIngame_MenuButton with the class registry under its own name.
 */
#include "game/RVN_HelpIngame_MenuButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(HelpIngame_MenuButton, "HelpIngame_MenuButton")
