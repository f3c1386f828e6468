#pragma once

#include "core/Math_Matrix3x3.h"
#include "core/Math_Point2D.h"

// Small 2D helpers shared by forces, joints and contacts.
namespace Physics2D {

// a × b = a.x b.y − a.y b.x
inline float Cross(const Math::Vector2D& a, const Math::Vector2D& b)
{
    return a.x * b.y - a.y * b.x;
}

// The vector turned by +90 degrees.
inline Math::Vector2D Perp(const Math::Vector2D& a)
{
    return Math::Vector2D(-a.y, a.x);
}

// A direction through the upper-left 2 x 2 block of a body matrix (whose bottom row is 0, 0, 1).
inline Math::Vector2D TransformDirection(const Math::Matrix3x3& matrix, const Math::Vector2D& direction)
{
    return Math::Matrix3x3::TransformPointBottomRow(matrix, direction);
}

inline Math::Point2D TransformPoint(const Math::Matrix3x3& matrix, const Math::Point2D& point)
{
    return Math::Matrix3x3::TransformPoint(matrix, point);
}

} // namespace Physics2D
