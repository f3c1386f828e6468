/*
 * Pins the conventions of Matrix4x4, Matrix3x3 and Quaternion: in a product the right operand acts
 * on the point first, translation sits in elements 12 to 14, TransformPoint ignores the bottom row
 * while MultiplyVector4D uses it, the inverses leave a matrix alone once they judge it singular,
 * and a quaternion turns the opposite way from the rotation matrix of the same angle.
 */
#include "core/Math_Matrix3x3.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Quaternion.h"

#include "MathTestSupport.h"

namespace MathMatrixTests {

using Math::Matrix3x3;
using Math::Matrix4x4;
using Math::Quaternion;
using Math::Vector3D;
using MathTest::ExpectNear;

void ExpectNear(const Vector3D& actual, const Vector3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
    }
}

TEST(MathMatrix4x4, ProductAppliesTheRightOperandFirst)
{
    const Vector3D unitX(1, 0, 0);
    // The rotation acts first: (1, 0, 0) turns to (0, 1, 0), then moves to (1, 1, 0); in the other
    // order it moves to (2, 0, 0), then turns to (0, 2, 0).
    ExpectNear(Math::TransformPoint(Matrix4x4::Translation(1, 0, 0) * Matrix4x4::RotationZ(90), unitX), {1, 1, 0});
    ExpectNear(Math::TransformPoint(Matrix4x4::RotationZ(90) * Matrix4x4::Translation(1, 0, 0), unitX), {0, 2, 0});
}

TEST(MathMatrix4x4, PerspectiveElements)
{
    // A 90 degree field gives cot 45 = 1; with near 1 and far 100, element 10 is -(f + n) / (f -
    // n) and element 14 is -2fn / (f - n).
    const Matrix4x4 projection = Matrix4x4::Perspective(90, 1, 1, 100);
    EXPECT_FLOAT_EQ(projection.m[0], 1.0f);
    EXPECT_FLOAT_EQ(projection.m[5], 1.0f);
    EXPECT_FLOAT_EQ(projection.m[10], -101.0f / 99.0f);
    EXPECT_FLOAT_EQ(projection.m[14], -200.0f / 99.0f);
    EXPECT_EQ(projection.m[11], -1.0f);
    EXPECT_EQ(projection.m[15], 0.0f);
    // The bottom row is ignored: no division by w.
    const Vector3D transformed = Math::TransformPoint(projection, {2, 3, -10});
    EXPECT_FLOAT_EQ(transformed.x, 2.0f);
    EXPECT_FLOAT_EQ(transformed.z, -101.0f / 99.0f * -10.0f - 200.0f / 99.0f);
}

TEST(MathMatrix4x4, OrthographicMapsTheCornerToOne)
{
    ExpectNear(Math::TransformPoint(Matrix4x4::Orthographic(-400, 400, -300, 300), {400, 300, 0}), {1, 1, 0});
    // z 0.5 comes out as -0.5: the orthographic matrix flips z.
    ExpectNear(Math::TransformPoint(Matrix4x4::Orthographic(0, 800, 0, 600), {0, 0, 0.5f}), {-1, -1, -0.5f});
}

TEST(MathMatrix4x4, InverseUndoesAnAffineTransform)
{
    const Matrix4x4 transform = Matrix4x4::Translation(3, -2, 5) * Matrix4x4::RotationZ(30) * Matrix4x4::Scale(2, 4, 1);
    ExpectNear(Matrix4x4::GetInverse(transform) * transform, Matrix4x4::Identity());
    Matrix4x4 inverted = transform;
    inverted.Invert();
    ExpectNear(inverted * transform, Matrix4x4::Identity());
    // Translation and rotation have determinant 1, so the scale alone gives 2 times 4 times 1.
    EXPECT_FLOAT_EQ(transform.Determinant(), 8.0f);
}

TEST(MathMatrix4x4, SingularityRules)
{
    const Matrix4x4 nearlySingular = Matrix4x4::Scale(0.0004f, 1, 1);
    Matrix4x4 inverted = nearlySingular;
    inverted.Invert();
    // Invert accepts a determinant of 0.0004 and returns its reciprocal, while GetInverse judges
    // the same matrix singular and returns it unchanged.
    EXPECT_FLOAT_EQ(inverted.m[0], 2500.0f);
    ExpectNear(Matrix4x4::GetInverse(nearlySingular), nearlySingular);

    Matrix4x4 singular = Matrix4x4::Scale(0, 1, 1);
    singular.m[12] = 7;
    const Matrix4x4 before = singular;
    singular.Invert();
    // With a zero scale Invert leaves every element, even the set element 12, as it was.
    ExpectNear(singular, before);
}

TEST(MathMatrix4x4, TransposeMovesTheTranslationToTheBottomRow)
{
    Matrix4x4 matrix = Matrix4x4::Translation(1, 2, 3);
    matrix.Transpose();
    EXPECT_EQ(matrix.m[3], 1.0f);
    EXPECT_EQ(matrix.m[7], 2.0f);
    EXPECT_EQ(matrix.m[11], 3.0f);
    EXPECT_EQ(matrix.m[12], 0.0f);
}

TEST(MathMatrix4x4, MultiplyVector4DUsesAllRows)
{
    const Math::Vector4D result = Math::MultiplyVector4D(Matrix4x4::Perspective(90, 1, 1, 100), {0, 0, -1, 1});
    // Unlike TransformPoint, the bottom row counts: w = -1 times -1 from element 11.
    EXPECT_FLOAT_EQ(result.z, 101.0f / 99.0f - 200.0f / 99.0f);
    EXPECT_FLOAT_EQ(result.w, 1.0f);
}

TEST(MathMatrix3x3, TransformPoint)
{
    ExpectNear(Matrix3x3::TransformPoint(Matrix3x3::Rotation(90), {1, 0}), {0, 1});
    ExpectNear(Matrix3x3::TransformPoint(Matrix3x3::Translation(5, 7), {1, 0}), {6, 7});
    ExpectNear(Matrix3x3::TransformPoint(Matrix3x3::Translation(5, 7) * Matrix3x3::Rotation(90), {1, 0}), {5, 8});
    const Matrix3x3 bottomRowOffset(1, 0, 0, 0, 1, 0, 5, 7, 1);
    // The offset sits where only TransformPointBottomRow reads it; TransformPoint leaves (1, 0)
    // where it was.
    ExpectNear(Matrix3x3::TransformPointBottomRow(bottomRowOffset, {1, 0}), {6, 7});
    ExpectNear(Matrix3x3::TransformPoint(bottomRowOffset, {1, 0}), {1, 0});
}

TEST(MathMatrix3x3, Inverse)
{
    const Matrix3x3 transform = Matrix3x3::Translation(5, -7) * Matrix3x3::Rotation(30) * Matrix3x3(2, 0, 0, 0, 3, 0, 0, 0, 1);
    Matrix3x3 inverse;
    Matrix3x3::GetInverse(transform, inverse);
    ExpectNear(Matrix3x3::TransformPoint(inverse, Matrix3x3::TransformPoint(transform, {3, 4})), {3, 4});

    const Matrix3x3 nearlySingular(0.0004f, 0, 0, 0, 1, 0, 0, 0, 1);
    const Matrix3x3 untouched(1, 2, 3, 4, 5, 6, 7, 8, 9);
    Matrix3x3 destination = untouched;
    // A determinant of 0.0004 is judged singular, so the destination keeps its old values.
    Matrix3x3::GetInverse(nearlySingular, destination);
    EXPECT_EQ(destination, untouched);
}

TEST(MathQuaternion, QuarterTurnSquaredIsAHalfTurn)
{
    Quaternion q = Quaternion::FromAxisAngle({0, 0, 1}, 90);
    q *= Quaternion::FromAxisAngle({0, 0, 1}, 90);
    // Two quarter turns about z give w = cos 90 = 0 and z = sin 90 = 1.
    EXPECT_NEAR(q.w, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 1.0f, 1e-6f);

    const Quaternion any(0.5f, -1, 2, 3);
    // The identity on the left must leave every component exactly as it was.
    Quaternion product(1, 0, 0, 0);
    product *= any;
    EXPECT_EQ(product.w, any.w);
    EXPECT_EQ(product.x, any.x);
    EXPECT_EQ(product.y, any.y);
    EXPECT_EQ(product.z, any.z);
}

TEST(MathQuaternion, NormalizeLeavesZeroAlone)
{
    Quaternion zero(0, 0, 0, 0);
    // A zero length is skipped, so no division by zero occurs.
    zero.Normalize();
    EXPECT_EQ(zero.w, 0.0f);
    Quaternion q(0, 0, 3, 4);
    q.Normalize();
    EXPECT_FLOAT_EQ(q.z, 0.8f);
}

TEST(MathQuaternion, ToMatrixTurnsTheOtherWay)
{
    Matrix4x4 fromQuaternion;
    // An axis of length 2 works like the unit z axis, but the matrix turns by -30 degrees.
    Quaternion::ToMatrix(Quaternion::FromAxisAngle({0, 0, 2}, 30), fromQuaternion);
    ExpectNear(fromQuaternion, Matrix4x4::RotationZ(-30));
}

} // namespace MathMatrixTests
