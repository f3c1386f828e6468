#pragma once

#include "core/Math_Matrix4x4.h"
#include "core/Math_Plane.h"
#include "core/Math_Vector3D.h"

namespace Math {

class BoundingBox;

// A view frustum built from a perspective projection: six unit planes whose
// normals point inside (top, bottom, near, far, right, left) and eight corners in
// the order of a bounding box's corners, the near face on the +z side.
class Frustum {
public:
    Matrix4x4 projection;
    Plane planes[6];
    Vector3D corners[8];

    // Rebuilds the planes and corners from a perspective matrix.
    void SetProjection(const Matrix4x4& matrix);
    // Moves the current planes and corners by a world transform; the projection stays.
    void Transform(const Matrix4x4& matrix);
    // 2 when the box lies wholly behind one plane, 0 when some corner is behind
    // some plane, 3 when it is inside.
    int Classify(const BoundingBox& box) const;
    // Classify(box) == 2, answered from the first corner in front of or on each plane:
    // for a caller that only asks whether the box can be seen.
    bool Excludes(const BoundingBox& box) const;
};

} // namespace Math
