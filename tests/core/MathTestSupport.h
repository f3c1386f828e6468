#pragma once

#include "core/Math_Point2D.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Math {

inline void PrintTo(const Vector2D& vector, std::ostream* out)
{
    *out << "(" << vector.x << ", " << vector.y << ")";
}

} // namespace Math

namespace MathTest {

// Outputs start at this value so that a classification that must not write one can be checked.
inline const Math::Point2D Untouched(99.0f, -99.0f);

inline void ExpectNear(const Math::Vector2D& actual, const Math::Vector2D& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of (" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of (" << actual.x << ", " << actual.y << ")";
}

} // namespace MathTest
