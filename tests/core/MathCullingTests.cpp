/*
 * Tests the culling geometry: planes built from coefficients or from a normal and a point, point
 * classification against a plane, boxes grown around other boxes, and a frustum built from a
 * perspective matrix. The frustum keeps corner points and planes, sorts a box as Outside,
 * Intersecting or Inside, and can be moved by a transform that changes its planes and corners
 * while leaving its projection as it was.
 */
#include "core/Math_BoundingBox.h"
#include "core/Math_Classification.h"
#include "core/Math_Frustum.h"
#include "core/Math_Plane.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Math::BoundingBox;
using Math::Frustum;
using Math::Matrix4x4;
using Math::Plane;
using Math::Vector3D;
namespace Code = Math::Code;

void ExpectNear(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathPlane, SetFromCoefficientsPicksThePointOnTheFirstUsableAxis)
{
    Plane plane;
    // 2z - 4 = 0 puts the point at z = 2.
    plane.Set(0, 0, 2, -4);
    ExpectNear(plane.point, {0, 0, 2});
    // The z coefficient 0.0001 is passed over, so the point comes from y: 4y + 8 = 0 gives y = -2.
    plane.Set(0, 4, 0.0001f, 8);
    ExpectNear(plane.point, {0, -2, 0});
    // With every coefficient zero the normal is stored as zero and the old point stays.
    plane.Set(0, 0, 0, 5);
    ExpectNear(plane.point, {0, -2, 0});
    EXPECT_EQ(plane.normal, Vector3D(0, 0, 0));
}

TEST(MathPlane, ClassifyPoint)
{
    Plane plane;
    // d is 10 on y, so (5, 1, -7) lies on the plane even though it is far from the stored point
    // (1, 1, 1).
    plane.Set(Vector3D(1, 1, 1), Vector3D(0, 10, 0));
    EXPECT_EQ(plane.d, -10.0f);
    const std::vector<std::pair<Vector3D, int>> cases = {
        {{5, 3, 0}, Code::InFront},
        {{5, -3, 0}, Code::Behind},
        {{5, 1, -7}, Code::Intersecting},
        // Within 0.05 of the stored point counts as on the plane whatever the side.
        {{1, 1.04f, 1}, Code::Intersecting},
        {{1, 0.96f, 1}, Code::Intersecting},
        {{1, 0.94f, 1}, Code::Behind},
    };
    for (const auto& [point, code] : cases) {
        EXPECT_EQ(point.ClassifyToPlane(plane), code) << point.x << ", " << point.y << ", " << point.z;
    }
}

TEST(MathBoundingBox, EncloseGrowsByTheMarginAndKeepsTheCentre)
{
    const BoundingBox boxes[2] = {BoundingBox::FromMinMax({0, 0, 0}, {1, 2, 3}),
                                  BoundingBox::FromMinMax({-1, 1, 1}, {0.5f, 4, 2})};
    // The union runs from (-1, 0, 0) to (1, 4, 3); a margin of 1 moves each face out by 1.
    const BoundingBox grown = BoundingBox::Enclose(boxes, 1);
    ExpectNear(grown.corners[6], {-2, -1, -1});
    ExpectNear(grown.corners[0], {2, 5, 4});
    ExpectNear(grown.center, {0, 2, 1.5f});

    // A margin of -3 would turn the box inside out; the result is the plain union with no margin.
    const BoundingBox negativeMargin = BoundingBox::Merge(boxes[0], boxes[1], -3);
    ExpectNear(negativeMargin.corners[6], {-1, 0, 0});
    ExpectNear(negativeMargin.corners[0], {1, 4, 3});
    ExpectNear(negativeMargin.corners[2], {-1, 4, 0});
    ExpectNear(negativeMargin.corners[7], {1, 0, 0});

    // No boxes give a box collapsed at the origin.
    const BoundingBox none = BoundingBox::Enclose({}, 1);
    ExpectNear(none.corners[0], {0, 0, 0});
    ExpectNear(none.center, {0, 0, 0});
}

TEST(MathBoundingBox, FacePlanesPointOutwards)
{
    const BoundingBox box = BoundingBox::FromMinMax({0, 0, 0}, {2, 3, 4});
    const Vector3D centre(1, 1.5f, 2);
    for (const Plane& plane : box.planes) {
        EXPECT_EQ(centre.ClassifyToPlane(plane), Code::Behind);
    }
    // Face normals are not unit: their length is the face area, 2 by 4, 2 by 3 and 3 by 4.
    ExpectNear(box.planes[0].normal, {0, 8, 0});
    ExpectNear(box.planes[2].normal, {0, 0, 6});
    ExpectNear(box.planes[5].normal, {-12, 0, 0});
}

class PerspectiveFrustum : public ::testing::Test {
protected:
    // A 90 degree field with aspect 1 makes each side plane a 45 degree slope, so at depth z the
    // box runs out to |z| on x and y.
    void SetUp() override { frustum.SetProjection(Matrix4x4::Perspective(90, 1, 1, 100)); }
    Frustum frustum;
};

TEST_F(PerspectiveFrustum, CornersSpanNearAndFar)
{
    ExpectNear(frustum.corners[0], {1, 1, -1});
    ExpectNear(frustum.corners[3], {100, 100, -100}, 1e-2f);
    ExpectNear(frustum.corners[6], {-100, -100, -100}, 1e-2f);
    ExpectNear(frustum.planes[2].normal, {0, 0, -1});
    ExpectNear(frustum.planes[2].point, {0, 0, -1});
}

TEST_F(PerspectiveFrustum, ClassifyBoxes)
{
    struct Case {
        const char* name;
        BoundingBox box;
        int code;
    };
    // The top plane is y = -z, so at z = -10 the top edge is y = 10; the touching case has a
    // corner exactly there and still counts as Inside.
    const std::vector<Case> cases = {
        {"above the top plane", BoundingBox::FromMinMax({-1, 20, -12}, {1, 30, -8}), Code::Outside},
        {"across the top plane", BoundingBox::FromMinMax({-1, 0, -12}, {1, 20, -8}), Code::Intersecting},
        {"inside", BoundingBox::FromMinMax({-1, -1, -51}, {1, 1, -49}), Code::Inside},
        {"behind the camera", BoundingBox::FromMinMax({-1, -1, 5}, {1, 1, 6}), Code::Outside},
        {"beyond the far plane", BoundingBox::FromMinMax({-1, -1, -300}, {1, 1, -200}), Code::Outside},
        {"touching the top plane from inside", BoundingBox::FromMinMax({-1, 0, -12}, {1, 10, -10}), Code::Inside},
        // Corners exactly on a plane are not behind it; slightly nearer the camera they are.
        {"flat on the near plane", BoundingBox::FromMinMax({-0.5f, -0.5f, -1}, {0.5f, 0.5f, -1}), Code::Inside},
        {"flat just before the near plane", BoundingBox::FromMinMax({-0.5f, -0.5f, -0.9f}, {0.5f, 0.5f, -0.9f}), Code::Outside},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.Classify(c.box), c.code) << c.name;
    }
}

TEST_F(PerspectiveFrustum, TransformMovesPlanesAndCorners)
{
    const BoundingBox onTheOldAxis = BoundingBox::FromMinMax({-1, -1, -51}, {1, 1, -49});
    const BoundingBox onTheNewAxis = BoundingBox::FromMinMax({99, -1, -51}, {101, 1, -49});
    const BoundingBox acrossTheNewLeftPlane = BoundingBox::FromMinMax({40, -1, -51}, {60, 1, -49});
    // The apex moves to x = 100, so at z = -50 the new left plane is at x = 50, which the box from
    // 40 to 60 crosses.
    frustum.Transform(Matrix4x4::Translation(100, 0, 0));
    EXPECT_EQ(frustum.Classify(onTheNewAxis), Code::Inside);
    EXPECT_EQ(frustum.Classify(onTheOldAxis), Code::Outside);
    EXPECT_EQ(frustum.Classify(acrossTheNewLeftPlane), Code::Intersecting);
    ExpectNear(frustum.corners[0], {101, 1, -1});
    EXPECT_EQ(frustum.projection.m[14], Matrix4x4::Perspective(90, 1, 1, 100).m[14]);
}

TEST(MathFrustum, RotationTurnsTheWideSide)
{
    Frustum frustum;
    // Aspect 2 doubles the width, so at z = -9 the frustum reaches x = 18 but only y = 9.
    frustum.SetProjection(Matrix4x4::Perspective(90, 2, 1, 100));
    const BoundingBox offX = BoundingBox::FromMinMax({12, -1, -11}, {14, 1, -9});
    const BoundingBox offY = BoundingBox::FromMinMax({-1, 12, -11}, {1, 14, -9});
    EXPECT_EQ(frustum.Classify(offX), Code::Inside);
    EXPECT_EQ(frustum.Classify(offY), Code::Outside);
    frustum.Transform(Matrix4x4::RotationZ(90));
    EXPECT_EQ(frustum.Classify(offX), Code::Outside);
    EXPECT_EQ(frustum.Classify(offY), Code::Inside);
}

} // namespace
