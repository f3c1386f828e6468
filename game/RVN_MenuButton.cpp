/*
 * Only registers MenuButton under its class name.
 */
#include "game/RVN_MenuButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(MenuButton, "MenuButton")
