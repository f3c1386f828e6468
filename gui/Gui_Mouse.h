#pragma once

#include "core/Math_Vector2D.h"

namespace GUI {

// The main mouse's position in GUI coordinates (client pixels, y up); (0, 0) without
// a main mouse.
Math::Vector2D GetMousePosition();
// Moves the pointer there, each coordinate truncated to an integer; nothing without a
// main mouse.
void SetMousePosition(const Math::Vector2D& position);

} // namespace GUI
