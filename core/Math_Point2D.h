#pragma once

#include "core/Math_Vector2D.h"

namespace Math {

// Positions: the same type as Vector2D under its own name.
using Point2D = Vector2D;

} // namespace Math
