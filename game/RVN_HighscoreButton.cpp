/*
 * Gives HighscoreButton its registry entry under its own class name.
 */
#include "game/RVN_HighscoreButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(HighscoreButton, "HighscoreButton")
