#pragma once

#include "core/Math_Vector3D.h"

namespace Math {

// The plane a x + b y + c z + d = 0, with a point on it and its normal (a, b, c).
// Nothing is normalised here.
class Plane {
public:
    Vector3D point;
    Vector3D normal;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    // Stores the coefficients; the point is taken on the z, else y, else x axis,
    // whichever coefficient is usable first. With none usable the point stays.
    void Set(float aValue, float bValue, float cValue, float dValue);
    void Set(const Vector3D& onPlane, const Vector3D& planeNormal);
};

} // namespace Math
