#pragma once

#include "core/Math_Vector2D.h"

namespace GUI {

// The main mouse's position in GUI coordinates (client pixels, y up); (0, 0) without
// a main mouse.
Math::Vector2D GetMousePosition();
// Whether a pointer can be there: both coordinates from 0 up to, not including, 32768,
// more pixels than any screen has (and the most X gives a window). NaN and infinities
// are not.
bool IsOnAScreen(const Math::Vector2D& position);
// Moves the pointer there, each coordinate truncated to an integer; nothing without a
// main mouse. The position must be on a screen.
void SetMousePosition(const Math::Vector2D& position);

} // namespace GUI
