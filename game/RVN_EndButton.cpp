/*
 * Holds only the class-registry entry for EndButton, under "EndButton".
 */
#include "game/RVN_EndButton.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(EndButton, "EndButton")
