#include "game/RVN_GameOver_NextButton.h"

#include "core/Core_ClassRegistry.h"

// Holds only the class-registry entry for GameOver_NextButton, under its class name.
QEL_REGISTER_CLASS(GameOver_NextButton, "GameOver_NextButton")
