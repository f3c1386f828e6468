#pragma once

#include "core/Math_Point2D.h"

#include <cstdint>

namespace Collision2D {

// Outcode bits of a point against a box.
enum Outcode : int {
    OutcodeAbove = 1,
    OutcodeBelow = 2,
    OutcodeRight = 4,
    OutcodeLeft = 8,
};

// Box sides reported by ClipSegmentToRectangle.
enum BoxSide : std::uint8_t {
    BoxSideTop = 0,
    BoxSideLeft = 1,
    BoxSideBottom = 2,
    BoxSideRight = 3,
};

int ComputeOutcode(float x, float y, float xMin, float xMax, float yMin, float yMax);

// Clips the segment (x1, y1)-(x2, y2) against the box [xA, xB] x [yA, yB] (the bounds may
// come in either order). Writes each crossing of a box edge with its side and returns how
// many were found (0, 1 or 2); an end point inside the box is not reported.
int ClipSegmentToRectangle(float x1, float y1, float x2, float y2, float xA, float xB, float yA, float yB,
                           Math::Point2D points[2], std::uint8_t sides[2]);

// The circle meets the closed box.
bool CircleTouchesRectangle(float centreX, float centreY, float radius, float xMin, float xMax, float yMin, float yMax);

// The angle of a unit vector in radians, from -pi/2 to 3pi/2.
float AngleOfUnitVector(float x, float y);

} // namespace Collision2D
