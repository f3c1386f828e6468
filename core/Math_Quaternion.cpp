/*
 * Builds normalised rotation quaternions from an axis and an angle, and writes a quaternion's
 * rotation into a 4x4 matrix whose last row and column stay as the identity.
 */
#include "core/Math_Quaternion.h"

#include "core/Math_Matrix4x4.h"
#include "core/Math_Scalar.h"

#include <cmath>

namespace Math {

Quaternion Quaternion::FromAxisAngle(Vector3D axis, float degrees)
{
    // A quaternion for t degrees holds cos(t/2), and sin(t/2) times the axis.
    const float half = degrees * kHalfDegreesToRadians;
    axis.Normalize();
    const float sine = std::sin(half);
    Quaternion rotation(std::cos(half), sine * axis.x, sine * axis.y, sine * axis.z);
    // Renormalises to remove rounding drift in the product.
    rotation.Normalize();
    return rotation;
}

void Quaternion::ToMatrix(const Quaternion& q, Matrix4x4& matrix)
{
    const float w = q.w;
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    // Resetting first leaves m[3], m[7] and m[11] to m[15] at their identity values.
    matrix = Matrix4x4();
    float* m = matrix.m;
    m[0] = 1 - 2 * (y * y + z * z);
    m[1] = 2 * (x * y - z * w);
    m[2] = 2 * (x * z + y * w);
    m[4] = 2 * (x * y + z * w);
    m[5] = 1 - 2 * (x * x + z * z);
    m[6] = 2 * (y * z - x * w);
    m[8] = 2 * (x * z - y * w);
    m[9] = 2 * (y * z + x * w);
    m[10] = 1 - 2 * (x * x + y * y);
}

} // namespace Math
