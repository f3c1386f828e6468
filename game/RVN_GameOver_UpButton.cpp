/*
 * Registers GameOver_UpButton with the class registry under its own name.
 */
#include "game/RVN_GameOver_UpButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(GameOver_UpButton, "GameOver_UpButton")
