#pragma once

#include "core/Math_Point2D.h"

namespace Core {
class File;
}

namespace Math {

// The 2D affine matrix of the collision and physics code, row-major: m<row><column>.
// As a transform the translation is m02 (x) and m12 (y) and the bottom row is
// 0, 0, 1. A new matrix is the identity.
class Matrix3x3 {
public:
    float m00 = 1, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 1, m12 = 0;
    float m20 = 0, m21 = 0, m22 = 1;

    constexpr Matrix3x3() = default;
    constexpr Matrix3x3(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21, float a22)
        : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12), m20(a20), m21(a21), m22(a22)
    {
    }

    constexpr void SetIdentity() { *this = Matrix3x3(); }

    constexpr Matrix3x3 operator*(const Matrix3x3& o) const
    {
        return {m00 * o.m00 + m01 * o.m10 + m02 * o.m20, m00 * o.m01 + m01 * o.m11 + m02 * o.m21,
                m00 * o.m02 + m01 * o.m12 + m02 * o.m22, m10 * o.m00 + m11 * o.m10 + m12 * o.m20,
                m10 * o.m01 + m11 * o.m11 + m12 * o.m21, m10 * o.m02 + m11 * o.m12 + m12 * o.m22,
                m20 * o.m00 + m21 * o.m10 + m22 * o.m20, m20 * o.m01 + m21 * o.m11 + m22 * o.m21,
                m20 * o.m02 + m21 * o.m12 + m22 * o.m22};
    }

    constexpr Matrix3x3 operator*(float s) const
    {
        return {m00 * s, m01 * s, m02 * s, m10 * s, m11 * s, m12 * s, m20 * s, m21 * s, m22 * s};
    }

    constexpr bool operator==(const Matrix3x3& other) const = default;

    // The point through the affine transform (translation m02, m12).
    static constexpr Point2D TransformPoint(const Matrix3x3& m, const Point2D& p)
    {
        return {m.m00 * p.x + m.m01 * p.y + m.m02, m.m10 * p.x + m.m11 * p.y + m.m12};
    }

    // As TransformPoint with the translation taken from the bottom row (m20, m21),
    // where the physics joints keep their offsets.
    static constexpr Point2D TransformPointBottomRow(const Matrix3x3& m, const Point2D& p)
    {
        return {m.m00 * p.x + m.m01 * p.y + m.m20, m.m10 * p.x + m.m11 * p.y + m.m21};
    }

    static constexpr Matrix3x3 Translation(float tx, float ty) { return {1, 0, tx, 0, 1, ty, 0, 0, 1}; }
    static constexpr Matrix3x3 Translation(const Vector2D& offset) { return Translation(offset.x, offset.y); }
    // A positive angle in degrees turns +x towards +y.
    static Matrix3x3 Rotation(float degrees);

    // destination = the inverse of source; left untouched when the determinant's
    // magnitude is below the tolerance. Source and destination must be distinct.
    static void GetInverse(const Matrix3x3& source, Matrix3x3& destination);

    // 36 bytes: m00 to m22 in storage order.
    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

constexpr Matrix3x3 operator*(float scale, const Matrix3x3& matrix) { return matrix * scale; }

} // namespace Math
