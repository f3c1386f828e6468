/*
 * Checks the free rectangle and box helpers on QelRect values given as top, left, right, bottom
 * with y growing upward: overlap, intersection, containment, union and the bounding box of a
 * turned rectangle, then outcodes, segment clipping, a circle-box touch test and the angle of a
 * unit vector. Each test feeds fixed values and compares them against figures worked out by hand.
 */
#include "collision/Collision_BoxGeometry.h"
#include "collision/Collision_QelRect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Collision2D;

namespace {

void ExpectRect(const QelRect& r, float top, float left, float right, float bottom)
{
    EXPECT_NEAR(r.top, top, 1e-4f);
    EXPECT_NEAR(r.left, left, 1e-4f);
    EXPECT_NEAR(r.right, right, 1e-4f);
    EXPECT_NEAR(r.bottom, bottom, 1e-4f);
}

} // namespace

TEST(Rectangles, OverlapIncludesTouchingEdgesAndContainment)
{
    // The box with top 10, left 0, right 10, bottom 0.
    const QelRect a(10, 0, 10, 0);
    struct Case {
        QelRect b;
        bool overlap;
    };
    const Case cases[] = {
        {QelRect(10, 10, 20, 0), true},    // shares the right edge
        {QelRect(20, 10, 20, 10), true},   // shares a corner
        {QelRect(5, 2, 4, 3), true},       // inside
        {QelRect(20, -5, 15, -5), true},   // around
        {QelRect(10, 10.01f, 20, 0), false},
        {QelRect(-0.01f, 0, 10, -5), false},
    };
    // Overlap is checked both ways round, since the result must not depend on argument order.
    for (const Case& c : cases) {
        // Touching edges or corners count as overlap, while a gap of 0.01 on either side does not.
        EXPECT_EQ(RectanglesOverlap(a, c.b), c.overlap) << c.b.left << "," << c.b.bottom;
        EXPECT_EQ(RectanglesOverlap(c.b, a), c.overlap) << c.b.left << "," << c.b.bottom;
    }
}

TEST(Rectangles, IntersectionNeedsOneWholeUnitEachWay)
{
    const QelRect a(10, 0, 10, 0);
    QelRect out;
    // The output is written even when the call returns false, here as the zero-width shared edge.
    EXPECT_FALSE(RectangleIntersection(a, QelRect(10, 10, 20, 0), out)); // edge only
    ExpectRect(out, 10, 10, 10, 0);
    EXPECT_FALSE(RectangleIntersection(a, QelRect(10, 9.5f, 20, 0), out)); // 0.5 wide
    // A strip 1.0 wide passes while 0.5 fails, so an intersection needs at least one whole unit in
    // each direction.
    EXPECT_TRUE(RectangleIntersection(a, QelRect(10, 9.0f, 20, 0), out));  // 1.0 wide
    ExpectRect(out, 10, 9, 10, 0);
    EXPECT_FALSE(RectangleIntersection(a, QelRect(30, 20, 30, 20), out)); // disjoint: inverted output
    EXPECT_GT(out.left, out.right);
}

TEST(Rectangles, InsideAndUnion)
{
    EXPECT_TRUE(IsRectangleInside(QelRect(10, 0, 10, 0), QelRect(10, 0, 10, 0)));
    EXPECT_FALSE(IsRectangleInside(QelRect(11, 0, 10, 0), QelRect(10, 0, 10, 0)));
    QelRect out;
    RectangleUnion(QelRect(1, 0, 1, 0), QelRect(5, 3, 4, 2), out);
    ExpectRect(out, 5, 0, 4, 0);
}

TEST(Rectangles, TransformTurnsAboutTheOriginThenMoves)
{
    const QelRect local(1, -2, 2, -1);
    QelRect out;
    TransformBoundingRectangle(local, out, 10, 20, 90);
    // The local box spans x -2..2 and y -1..1; a 90-degree turn about its origin gives x -1..1 and
    // y -2..2, and moving by (10, 20) gives left 9, right 11, bottom 18, top 22.
    ExpectRect(out, 22, 9, 11, 18);
    TransformBoundingRectangle(local, out, 10, 20, 0);
    ExpectRect(out, 21, 8, 12, 19);
    TransformBoundingRectangle(local, out, 10, 20, 360);
    ExpectRect(out, 21, 8, 12, 19);
    TransformBoundingRectangle(local, out, 10, 20, 720); // rotated, lands on the same box
    ExpectRect(out, 21, 8, 12, 19);
    TransformBoundingRectangle(local, out, 0, 0, 45);
    // At 45 degrees the corner (2, 1) reaches 3/√2 from the centre on both axes, so the box grows
    // to that half-width.
    const float half = (2 + 1) / std::sqrt(2.0f);
    ExpectRect(out, half, -half, half, -half);
}

TEST(BoxGeometry, OutcodesAndClipping)
{
    EXPECT_EQ(ComputeOutcode(5, 5, 0, 10, 0, 10), 0);
    EXPECT_EQ(ComputeOutcode(10, 10, 0, 10, 0, 10), 0);
    // Points on the box edges give outcode 0; a point above and to the right combines both flags.
    EXPECT_EQ(ComputeOutcode(11, 11, 0, 10, 0, 10), OutcodeAbove | OutcodeRight);
    EXPECT_EQ(ComputeOutcode(-1, -1, 0, 10, 0, 10), OutcodeBelow | OutcodeLeft);

    Math::Point2D points[2];
    std::uint8_t sides[2] = {9, 9};
    // A horizontal line through the box crosses two sides, reported in order from the first end:
    // left at x 0, then right at x 10.
    EXPECT_EQ(ClipSegmentToRectangle(-5, 5, 15, 5, 0, 10, 0, 10, points, sides), 2);
    EXPECT_EQ(sides[0], BoxSideLeft);
    EXPECT_EQ(sides[1], BoxSideRight);
    EXPECT_FLOAT_EQ(points[0].x, 0);
    EXPECT_FLOAT_EQ(points[1].x, 10);

    EXPECT_EQ(ClipSegmentToRectangle(5, 5, 5, 15, 10, 0, 10, 0, points, sides), 1); // box bounds swapped
    EXPECT_EQ(sides[0], BoxSideTop);
    EXPECT_FLOAT_EQ(points[0].y, 10);

    // A segment wholly above or wholly inside crosses no side and gives 0; only crossing points
    // are reported.
    EXPECT_EQ(ClipSegmentToRectangle(-5, 15, 15, 15, 0, 10, 0, 10, points, sides), 0);
    EXPECT_EQ(ClipSegmentToRectangle(2, 2, 8, 8, 0, 10, 0, 10, points, sides), 0);
    // With NaN ends the call still reports no more than two points.
    EXPECT_LE(ClipSegmentToRectangle(NAN, 5, 15, NAN, 0, 10, 0, 10, points, sides), 2); // ends
}

TEST(BoxGeometry, CircleTouchesBoxAndUnitVectorAngles)
{
    EXPECT_TRUE(CircleTouchesRectangle(10, 5, 0, 0, 10, 0, 10));
    EXPECT_TRUE(CircleTouchesRectangle(5, 5, 0, 0, 10, 0, 10));
    // The corner (10, 10) lies exactly 5 from (13, 14), so radius 5 touches and 4.9 does not.
    EXPECT_TRUE(CircleTouchesRectangle(13, 14, 5, 0, 10, 0, 10));
    EXPECT_FALSE(CircleTouchesRectangle(13, 14, 4.9f, 0, 10, 0, 10));

    // Negative zero y still gives +π, and (-√½, -√½) gives 5π/4 rather than -3π/4, while (0, -1)
    // gives -π/2.
    EXPECT_FLOAT_EQ(AngleOfUnitVector(-1, -0.0f), 3.14159265f);
    EXPECT_FLOAT_EQ(AngleOfUnitVector(1, 0), 0);
    EXPECT_FLOAT_EQ(AngleOfUnitVector(0, -1), -1.5707964f);
    EXPECT_NEAR(AngleOfUnitVector(-0.70710678f, -0.70710678f), 3.9269908f, 1e-5f);
}
