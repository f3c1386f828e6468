/*
 * Holds only the class-registry entry for GameOver_DownButton, under its class name.
 */
#include "game/RVN_GameOver_DownButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(GameOver_DownButton, "GameOver_DownButton")
