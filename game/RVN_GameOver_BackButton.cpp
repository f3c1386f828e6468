/*
 * Holds only the class-registry entry for GameOver_BackButton, under its class name.
 */
#include "game/RVN_GameOver_BackButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(GameOver_BackButton, "GameOver_BackButton")
