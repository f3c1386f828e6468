/*
 * Registers StartButton with the class registry under the name "StartButton".
 */
#include "game/RVN_StartButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(StartButton, "StartButton")
