#pragma once

#include "core/Math_Plane.h"
#include "core/Math_Vector3D.h"

#include <span>

namespace Math {

// An axis-aligned box kept as its eight corners (with the centre and the six
// outward face planes for information). Corner i takes the minimum or maximum of
// each axis: 0 (max, max, max), 1 (min, max, max), 2 (min, max, min),
// 3 (max, max, min), 4 (max, min, max), 5 (min, min, max), 6 (min, min, min),
// 7 (max, min, min). Face planes: top, bottom, front, back, right, left, with
// normals as long as the face's area.
class BoundingBox {
public:
    Vector3D center;
    Vector3D corners[8];
    Plane planes[6];

    // The box from minimum to maximum on every axis.
    static BoundingBox FromMinMax(const Vector3D& minimum, const Vector3D& maximum);
    // The box around every corner of every box, grown by the margin on every side
    // (a negative margin counts as 0). An empty list gives the default (all-zero) box.
    static BoundingBox Enclose(std::span<const BoundingBox> boxes, float margin);
    static BoundingBox Merge(const BoundingBox& first, const BoundingBox& second, float margin);
};

} // namespace Math
