/*
 * Pins down edge behaviour of the math value types: how 2D and 3D normalization treat very short
 * and zero vectors, where FromAngle gives exact axis directions, that vector equality has no
 * tolerance, the closed range of IsInRange, and Color's default and scaling. Every check uses
 * exact equality except where the true result is irrational.
 */
#include "core/Math_Color.h"
#include "core/Math_Point2D.h"
#include "core/Math_Scalar.h"
#include "core/Math_Vector3D.h"

#include "MathTestSupport.h"

#include <vector>

namespace {

using Math::Vector2D;
using MathTest::ExpectNear;

TEST(MathVector2D, NormalizeRefusesNearZeroButGetNormalizedDividesAnyLength)
{
    // Its length is about 0.00036, and the expectation below requires Vector2D's Normalize to
    // leave such a vector unchanged.
    Vector2D tiny(0.0003f, 0.0002f);
    tiny.Normalize();
    EXPECT_EQ(tiny, Vector2D(0.0003f, 0.0002f));
    Vector2D regular(3, 4);
    regular.Normalize();
    EXPECT_EQ(regular, Vector2D(0.6f, 0.8f));

    // GetNormalized leaves a zero vector at zero instead of dividing by zero, yet it scales a
    // length of 0.0003 up to unit length.
    EXPECT_EQ(Vector2D(0, 0).GetNormalized(), Vector2D(0, 0));
    EXPECT_EQ(Vector2D(0.0003f, 0).GetNormalized(), Vector2D(1, 0));

    // Vector3D's Normalize, unlike Vector2D's, scales the short vector to unit length, while a
    // zero vector stays zero.
    Math::Vector3D zero;
    zero.Normalize();
    EXPECT_EQ(zero, Math::Vector3D(0, 0, 0));
    Math::Vector3D tiny3(0.0003f, 0, 0);
    tiny3.Normalize();
    EXPECT_EQ(tiny3, Math::Vector3D(1, 0, 0));
}

TEST(MathVector2D, FromAngleSnapsQuarterTurns)
{
    const std::vector<std::pair<float, Vector2D>> exact = {
        {0, {1, 0}}, {90, {0, 1}}, {180, {-1, 0}}, {270, {0, -1}}, {360, {1, 0}}, {-90, {0, -1}}};
    for (const auto& [degrees, direction] : exact) {
        EXPECT_EQ(Vector2D::FromAngle(degrees), direction) << degrees;
    }
    const Vector2D diagonal = Vector2D::FromAngle(45);
    EXPECT_FLOAT_EQ(diagonal.x, 0.7071068f);
    EXPECT_FLOAT_EQ(diagonal.y, 0.7071068f);
}

TEST(MathVector2D, EqualityHasNoTolerance)
{
    // 2.0000002f differs from 2 by about one float step, so any tolerance in == would hide the
    // difference.
    EXPECT_FALSE(Vector2D(1, 2) == Vector2D(1, 2.0000002f));
    EXPECT_TRUE(Vector2D(1, 2) != Vector2D(1, 2.0000002f));
}

TEST(MathScalar, IsInRangeIncludesBothEnds)
{
    EXPECT_TRUE(Math::IsInRange(1.5f, 1, 0.5f));
    EXPECT_TRUE(Math::IsInRange(0.5f, 1, 0.5f));
    EXPECT_FALSE(Math::IsInRange(1.5001f, 1, 0.5f));
    // -0.0f and 0.0f compare equal, so only signbit shows that Max returns the positive zero.
    EXPECT_FALSE(std::signbit(Math::Max(-0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(Math::ArcCosine(0), 1.5707964f);
}

TEST(MathColor, DefaultIsOpaqueBlackAndScalingIncludesAlpha)
{
    EXPECT_EQ(Math::Color(), Math::Color(0, 0, 0, 1));
    EXPECT_EQ(Math::kWhite, Math::Color(1, 1, 1, 1));
    // Scaling multiplies alpha too: alpha 1 times 0.5 gives 0.5.
    EXPECT_EQ(Math::Color(0.5f, 1, 0, 1) * 0.5f, Math::Color(0.25f, 0.5f, 0, 0.5f));
}

} // namespace
