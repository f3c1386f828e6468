/*
 * Gives Ingame_MenuButton its registry entry under its own class name.
 */
#include "game/RVN_Ingame_MenuButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(Ingame_MenuButton, "Ingame_MenuButton")
