/*
 * Builds column-major scale, translation, z-rotation and projection matrices, and inverts through
 * cofactors. Cofactor expands each 3x3 minor, Determinant expands the top row with it, and
 * Adjugate places all sixteen transposed. Invert and GetInverse both scale the adjugate by one
 * over the determinant, but they differ in when they skip. The stream operators write and read
 * m[0] to m[15] in order.
 */
#include "core/Math_Matrix4x4.h"

#include "core/Core_File.h"
#include "core/Math_Scalar.h"

#include <cmath>
#include <utility>

namespace Math {

Matrix4x4 Matrix4x4::Scale(float sx, float sy, float sz)
{
    Matrix4x4 scale;
    scale.m[0] = sx;
    scale.m[5] = sy;
    scale.m[10] = sz;
    return scale;
}

Matrix4x4 Matrix4x4::Translation(float tx, float ty, float tz)
{
    Matrix4x4 translation;
    // In column-major storage, column 3 holds the translation in m[12] to m[14].
    translation.m[12] = tx;
    translation.m[13] = ty;
    translation.m[14] = tz;
    return translation;
}

Matrix4x4 Matrix4x4::RotationZ(float degrees)
{
    Matrix4x4 rotation;
    rotation.SetRotationZ(degrees);
    return rotation;
}

void Matrix4x4::SetRotationZ(float degrees)
{
    const float angle = degrees * kDegreesToRadians;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    *this = Matrix4x4();
    // Column 0 becomes (cos, sin) and column 1 becomes (-sin, cos), so at 90 degrees +x goes to
    // +y.
    m[0] = cosine;
    m[1] = sine;
    m[4] = -sine;
    m[5] = cosine;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    // f is the cotangent of half the vertical field of view, so 90 degrees gives f = 1.
    const float f = static_cast<float>(1.0 / std::tan(fieldOfView * 0.5 * kDegreesToRadiansExact));
    Matrix4x4 projection = Scale(f / aspect, f, (nearPlane + farPlane) / (nearPlane - farPlane));
    // Row 3, column 2 set to -1 puts -z into w for the perspective divide.
    projection.m[11] = -1.0f;
    // With near 1 and far 3, m[10] is -2 and m[14] is -3. Then z = -1 gives (2 - 3) / 1 = -1 and z
    // = -3 gives (6 - 3) / 3 = 1.
    projection.m[14] = 2.0f * nearPlane * farPlane / (nearPlane - farPlane);
    projection.m[15] = 0.0f;
    return projection;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top)
{
    Matrix4x4 projection = Scale(2.0f / (right - left), 2.0f / (top - bottom), -1.0f);
    // Maps left to -1 and right to 1. With left 0 and right 4, the scale is 0.5 and the offset is
    // -1.
    projection.m[12] = (right + left) / (left - right);
    projection.m[13] = (top + bottom) / (bottom - top);
    return projection;
}

void Matrix4x4::Transpose()
{
    for (int row = 0; row < 4; ++row) {
        for (int column = row + 1; column < 4; ++column) {
            // Swapping only above the diagonal visits each pair once; a full loop would swap every
            // pair back.
            std::swap((*this)(row, column), (*this)(column, row));
        }
    }
}

// The signed determinant of the 3x3 minor without the given row and column.
float Matrix4x4::Cofactor(int row, int column) const
{
    int rows[3];
    int columns[3];
    // Collects the three indices left after dropping the given row and column; for example, row 1
    // leaves rows 0, 2 and 3.
    for (int i = 0, r = 0, c = 0; i < 4; ++i) {
        if (i != row) {
            rows[r++] = i;
        }
        if (i != column) {
            columns[c++] = i;
        }
    }
    const auto at = [&](int r, int c) { return (*this)(rows[r], columns[c]); };
    const float minor = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                        at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                        at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    // Checkerboard sign, (-1) to the power row + column.
    return (row + column) % 2 == 0 ? minor : -minor;
}

float Matrix4x4::Determinant() const
{
    float determinant = 0.0f;
    for (int column = 0; column < 4; ++column) {
        determinant += (*this)(0, column) * Cofactor(0, column);
    }
    return determinant;
}

// The transposed matrix of cofactors.
Matrix4x4 Matrix4x4::Adjugate() const
{
    Matrix4x4 adjugate;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Writing at (column, row) performs the transpose.
            adjugate(column, row) = Cofactor(row, column);
        }
    }
    return adjugate;
}

void Matrix4x4::Invert()
{
    const float determinant = Determinant();
    // Only an exact zero is skipped here; unlike GetInverse, no tolerance applies.
    if (determinant != 0.0f) {
        *this = Adjugate() * (1.0f / determinant);
    }
}

Matrix4x4 Matrix4x4::GetInverse(const Matrix4x4& matrix)
{
    const float determinant = matrix.Determinant();
    // A near-singular input comes back as the same matrix, with no other sign of failure.
    if (Abs(determinant) < kTolerance) {
        return matrix;
    }
    return matrix.Adjugate() * (1.0f / determinant);
}

Core::File& operator<<(Core::File& file, const Matrix4x4& matrix)
{
    // The range-for follows storage order, so the file holds the columns one after another.
    for (float element : matrix.m) {
        file << element;
    }
    return file;
}

Core::File& operator>>(Core::File& file, Matrix4x4& matrix)
{
    for (float& element : matrix.m) {
        file >> element;
    }
    return file;
}

} // namespace Math
