/*
 * Builds 2D rotation matrices, inverts a matrix by dividing its adjugate by its determinant, and
 * writes or reads the nine elements in storage order through a Core::File.
 */
#include "core/Math_Matrix3x3.h"

#include "core/Core_File.h"

#include <cmath>

namespace Math {

Matrix3x3 Matrix3x3::Rotation(float degrees)
{
    // With cosine in m00 and m11 and -sine in m01, a 90 degree turn maps (1, 0) to (0, 1) through
    // TransformPoint.
    const float angle = degrees * kDegreesToRadians;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return {cosine, -sine, 0, sine, cosine, 0, 0, 0, 1};
}

void Matrix3x3::GetInverse(const Matrix3x3& s, Matrix3x3& destination)
{
    // Cofactor expansion along the top row.
    const float determinant = s.m00 * (s.m11 * s.m22 - s.m12 * s.m21) - s.m01 * (s.m10 * s.m22 - s.m12 * s.m20) +
                              s.m02 * (s.m10 * s.m21 - s.m11 * s.m20);
    // For a near-singular source nothing is written, so destination keeps whatever it held before
    // the call.
    if (Abs(determinant) < kTolerance) {
        return;
    }
    const Matrix3x3 adjugate(s.m11 * s.m22 - s.m12 * s.m21, s.m02 * s.m21 - s.m01 * s.m22, s.m01 * s.m12 - s.m02 * s.m11,
                             s.m12 * s.m20 - s.m10 * s.m22, s.m00 * s.m22 - s.m02 * s.m20, s.m02 * s.m10 - s.m00 * s.m12,
                             s.m10 * s.m21 - s.m11 * s.m20, s.m01 * s.m20 - s.m00 * s.m21, s.m00 * s.m11 - s.m01 * s.m10);
    // Scaling the adjugate by one over the determinant gives the inverse.
    destination = adjugate * (1.0f / determinant);
}

void Matrix3x3::Save(Core::File& file) const
{
    file << m00 << m01 << m02 << m10 << m11 << m12 << m20 << m21 << m22;
}

void Matrix3x3::Load(Core::File& file)
{
    file >> m00 >> m01 >> m02 >> m10 >> m11 >> m12 >> m20 >> m21 >> m22;
}

} // namespace Math
