#pragma once

#include "core/Math_Vector3D.h"

namespace Math {

class Matrix4x4;

// A rotation quaternion (w, x, y, z); unit length only after Normalize.
// A new quaternion is the identity rotation.
class Quaternion {
public:
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float wValue, float xValue, float yValue, float zValue) : w(wValue), x(xValue), y(yValue), z(zValue) {}

    // this becomes this x other (the Hamilton product).
    constexpr Quaternion& operator*=(const Quaternion& o)
    {
        *this = {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                 w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
        return *this;
    }

    // Unit length; the zero quaternion stays zero.
    void Normalize()
    {
        const float norm = std::sqrt(w * w + x * x + y * y + z * z);
        if (norm != 0.0f) {
            const float inverse = 1.0f / norm;
            w *= inverse;
            x *= inverse;
            y *= inverse;
            z *= inverse;
        }
    }

    // The rotation by degrees about the axis (normalised here).
    static Quaternion FromAxisAngle(Vector3D axis, float degrees);
    // Writes all sixteen elements. Read column-major, the matrix turns by the
    // inverse of the quaternion's rotation: about z by t it equals RotationZ(-t).
    static void ToMatrix(const Quaternion& quaternion, Matrix4x4& matrix);
};

} // namespace Math
