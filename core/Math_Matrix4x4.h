#pragma once

#include "core/Math_Vector3D.h"
#include "core/Math_Vector4D.h"

namespace Core {
class File;
}

namespace Math {

// The scene-graph and renderer matrix, column-major like OpenGL: the element in
// row r and column c is m[4c + r]; the translation is m[12], m[13], m[14].
// A new matrix is the identity.
class Matrix4x4 {
public:
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4x4() = default;

    constexpr float operator()(int row, int column) const { return m[4 * column + row]; }
    constexpr float& operator()(int row, int column) { return m[4 * column + row]; }

    static constexpr Matrix4x4 Identity() { return {}; }
    constexpr void SetIdentity() { *this = Matrix4x4(); }

    // this x other: applied to a point, other acts first.
    constexpr Matrix4x4 operator*(const Matrix4x4& other) const
    {
        Matrix4x4 product;
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                product(row, column) = (*this)(row, 0) * other(0, column) + (*this)(row, 1) * other(1, column) +
                                       (*this)(row, 2) * other(2, column) + (*this)(row, 3) * other(3, column);
            }
        }
        return product;
    }

    constexpr Matrix4x4 operator*(float scale) const
    {
        Matrix4x4 scaled;
        for (int i = 0; i < 16; ++i) {
            scaled.m[i] = m[i] * scale;
        }
        return scaled;
    }

    static Matrix4x4 Scale(float sx, float sy, float sz);
    static Matrix4x4 Translation(float tx, float ty, float tz);
    // A positive angle in degrees turns +x towards +y.
    static Matrix4x4 RotationZ(float degrees);
    void SetRotationZ(float degrees);
    // Vertical field of view in degrees; m15 is 0.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    // Depth from -1 to 1 with z negated.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top);

    void Transpose();
    float Determinant() const;
    // In place; a matrix whose determinant is exactly 0 is left unchanged.
    void Invert();
    // The inverse, or an unchanged copy when the determinant's magnitude is below the tolerance.
    static Matrix4x4 GetInverse(const Matrix4x4& matrix);

private:
    float Cofactor(int row, int column) const;
    Matrix4x4 Adjugate() const;
};

// The point with w = 1 through the matrix; the bottom row is ignored and nothing is divided.
constexpr Vector3D TransformPoint(const Matrix4x4& matrix, const Vector3D& point)
{
    const float* m = matrix.m;
    return {m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
            m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
            m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]};
}

constexpr Vector4D MultiplyVector4D(const Matrix4x4& matrix, const Vector4D& vector)
{
    const float* m = matrix.m;
    return {m[0] * vector.x + m[4] * vector.y + m[8] * vector.z + m[12] * vector.w,
            m[1] * vector.x + m[5] * vector.y + m[9] * vector.z + m[13] * vector.w,
            m[2] * vector.x + m[6] * vector.y + m[10] * vector.z + m[14] * vector.w,
            m[3] * vector.x + m[7] * vector.y + m[11] * vector.z + m[15] * vector.w};
}

// 64 bytes: m[0] to m[15] in storage order.
Core::File& operator<<(Core::File& file, const Matrix4x4& matrix);
Core::File& operator>>(Core::File& file, Matrix4x4& matrix);

} // namespace Math
