/*
 * Runs table-driven tests of 2D shape classification. Each case names the shapes, the expected
 * Math::Code result and the expected output points. Outputs are preset to the Untouched sentinel,
 * so a comparison also shows which outputs a classifier leaves unwritten. MakeRay and MakeLine
 * build shapes field by field, ExpectSegment compares endpoints in order with tolerance, and
 * SCOPED_TRACE labels each failing case. Further tests cover tangency, circle pairs, angles,
 * point-in-circle checks and point-to-line distance.
 */
#include "core/Math_Circle2D.h"
#include "core/Math_Classification.h"
#include "core/Math_Line2D.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_Ray2D.h"

#include "MathTestSupport.h"

#include <cmath>
#include <vector>

namespace {

using Math::Circle2D;
using Math::Line2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Ray2D;
using Math::Vector2D;
using MathTest::ExpectNear;
using MathTest::Untouched;
namespace Code = Math::Code;

// This is the overlap value a classifier must leave in place when it writes no overlap.
const LineSegment2D UntouchedSegment(Untouched, Untouched);

// The direction is stored as given, without normalising, and cases depend on its length; for
// example, the ray direction {2, 0} is expected back unchanged.
Ray2D MakeRay(Point2D origin, Vector2D direction)
{
    Ray2D ray;
    ray.origin = origin;
    ray.direction = direction;
    return ray;
}

Line2D MakeLine(Point2D point, Vector2D direction)
{
    Line2D line;
    line.point = point;
    line.direction = direction;
    return line;
}

// Endpoints are compared in order, so an overlap with swapped ends fails; several cases expect a
// then b not sorted by x.
void ExpectSegment(const LineSegment2D& actual, const LineSegment2D& expected)
{
    ExpectNear(actual.a, expected.a);
    ExpectNear(actual.b, expected.b);
}

// This is the reference segment from (0,0) to (10,0) that most segment cases are judged against.
const LineSegment2D AlongX({0, 0}, {10, 0});

// code is what the member method returns and exactCode is what the free function returns; they
// differ only for the nearly collinear case, where the method treats an offset of 0.05 as
// overlapping and the free function does not.
struct SegmentCase {
    const char* name;
    LineSegment2D other;
    int code;
    int exactCode; // Math::ClassifyLineSegments
    Point2D point;
    LineSegment2D overlap;
};

TEST(MathShapes, SegmentAgainstSegment)
{
    // The overlap ends do not follow the other segment's direction: reversing the other segment
    // leaves the expected overlap unchanged, and other (-2,0)-(2,0) gives (2,0)-(0,0). Segments
    // that meet end to end give a zero-length overlap rather than Intersecting.
    const std::vector<SegmentCase> cases = {
        {"crossing", {{5, -5}, {5, 5}}, Code::Intersecting, Code::Intersecting, {5, 0}, UntouchedSegment},
        {"crossing beyond the end", {{15, -5}, {15, 5}}, Code::Disjoint, Code::Disjoint, Untouched, UntouchedSegment},
        {"touching at an end point", {{10, 0}, {10, 5}}, Code::Intersecting, Code::Intersecting, {10, 0}, UntouchedSegment},
        {"parallel", {{0, 1}, {10, 1}}, Code::Parallel, Code::Parallel, Untouched, UntouchedSegment},
        {"nearly collinear, equal length", {{0, 0.05f}, {10, 0.05f}}, Code::Overlapping, Code::Parallel, Untouched, AlongX},
        {"longer, b inside", {{5, 0}, {20, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{10, 0}, {5, 0}}},
        {"longer, opposite, b inside", {{20, 0}, {5, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{10, 0}, {5, 0}}},
        {"longer, a inside", {{-5, 0}, {5, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{0, 0}, {5, 0}}},
        {"contained", {{2, 0}, {4, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{2, 0}, {4, 0}}},
        {"containing", {{-5, 0}, {15, 0}}, Code::Overlapping, Code::Overlapping, Untouched, AlongX},
        {"shorter, c inside", {{8, 0}, {12, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{8, 0}, {10, 0}}},
        {"shorter, opposite, e inside", {{12, 0}, {8, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{8, 0}, {10, 0}}},
        {"shorter, e inside", {{-2, 0}, {2, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{2, 0}, {0, 0}}},
        {"end to end", {{10, 0}, {20, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{10, 0}, {10, 0}}},
        {"collinear apart", {{12, 0}, {20, 0}}, Code::CollinearApart, Code::CollinearApart, Untouched, UntouchedSegment},
        {"zero length on the segment", {{3, 0}, {3, 0}}, Code::Overlapping, Code::Overlapping, Untouched, {{3, 0}, {3, 0}}},
        {"zero length beside the segment", {{3, 0.5f}, {3, 0.5f}}, Code::Parallel, Code::Parallel, Untouched, UntouchedSegment},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinels are reset for every case, so values from one case cannot satisfy the next.
        Point2D point = Untouched;
        LineSegment2D overlap = UntouchedSegment;
        EXPECT_EQ(AlongX.ClassifyToLineSegment(c.other, point, overlap), c.code);
        // The free function only returns a code, so only the member call's outputs are checked.
        EXPECT_EQ(Math::ClassifyLineSegments(AlongX, c.other), c.exactCode);
        ExpectNear(point, c.point);
        ExpectSegment(overlap, c.overlap);
    }
}

TEST(MathShapes, ZeroLengthSegmentIsJudgedAgainstTheOtherLine)
{
    // A zero-length segment has no direction of its own, so it is judged by whether it lies on
    // AlongX: one above it is Parallel, and one on it overlaps at that point.
    const LineSegment2D dot({5, 1}, {5, 1});
    Point2D point = Untouched;
    LineSegment2D overlap = UntouchedSegment;
    EXPECT_EQ(dot.ClassifyToLineSegment(AlongX, point, overlap), Code::Parallel);
    EXPECT_EQ(LineSegment2D({5, 0}, {5, 0}).ClassifyToLineSegment(AlongX, point, overlap), Code::Overlapping);
    ExpectSegment(overlap, {{5, 0}, {5, 0}});
    EXPECT_EQ(Math::ClassifyLineSegments(dot, dot), Code::Overlapping);
    // Two distinct points always lie on a common line, so they count as collinear apart rather
    // than parallel.
    EXPECT_EQ(Math::ClassifyLineSegments(dot, LineSegment2D({6, 2}, {6, 2})), Code::CollinearApart);
}

struct CircleCase {
    const char* name;
    Point2D start;
    Vector2D direction; // a segment's second point is start + direction
    int segmentCode;
    int rayCode;
    int lineCode;
    Point2D first;
    Point2D second;
};

// Against the circle at the origin with radius 5. The second point is written only
// for two crossings, and the ray's and line's points are those of the segment,
// which differ only where noted in the own-case tests below.
TEST(MathShapes, StraightShapesAgainstCircle)
{
    // The three kinds of shape differ in reach: the segment from (10,0) to (0,0) stops at the
    // centre and crosses once, while the ray goes on and crosses twice. A segment inside the
    // circle is Disjoint, while a ray from inside crosses once. A line touching the circle is
    // Tangent, while a ray reports OneCrossing.
    const Circle2D circle({0, 0}, 5);
    const std::vector<CircleCase> cases = {
        {"through", {-10, 0}, {20, 0}, Code::TwoCrossings, Code::TwoCrossings, Code::Intersecting, {-5, 0}, {5, 0}},
        {"from the centre", {0, 0}, {10, 0}, Code::OneCrossing, Code::OneCrossing, Code::Intersecting, {5, 0}, Untouched},
        {"reversed, from outside", {10, 0}, {-10, 0}, Code::OneCrossing, Code::TwoCrossings, Code::Intersecting, {5, 0}, Untouched},
        {"tangent", {-10, 5}, {20, 0}, Code::Tangent, Code::OneCrossing, Code::Tangent, {0, 5}, Untouched},
        {"touching at the end point", {5, 0}, {5, 0}, Code::OneCrossing, Code::OneCrossing, Code::Intersecting, {5, 0}, Untouched},
        {"passing by", {-10, 6}, {20, 0}, Code::Disjoint, Code::Disjoint, Code::Disjoint, Untouched, Untouched},
        {"pointing away", {6, 0}, {4, 0}, Code::Disjoint, Code::Disjoint, Code::Intersecting, Untouched, Untouched},
        {"inside", {-1, 0}, {2, 0}, Code::Disjoint, Code::OneCrossing, Code::Intersecting, Untouched, Untouched},
        {"zero direction", {5, 0}, {0, 0}, Code::Disjoint, Code::Disjoint, Code::Disjoint, Untouched, Untouched},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D first = Untouched;
        Point2D second = Untouched;
        // The segment ends at start + direction, so direction doubles as the ray's and line's
        // direction.
        const LineSegment2D segment(c.start, c.start + c.direction);
        EXPECT_EQ(segment.ClassifyToCircle(circle, first, second), c.segmentCode);
        ExpectNear(first, c.first);
        ExpectNear(second, c.second);
        Point2D circleFirst = Untouched;
        Point2D circleSecond = Untouched;
        // Classifying from the circle's side must give the same code and the very same first
        // point.
        EXPECT_EQ(circle.ClassifyToLineSegment(segment, circleFirst, circleSecond), c.segmentCode);
        EXPECT_EQ(circleFirst, first);
        // first and second are not reset before the ray and line calls, so only their codes are
        // checked here.
        EXPECT_EQ(MakeRay(c.start, c.direction).ClassifyToCircle(circle, first, second), c.rayCode);
        EXPECT_EQ(MakeLine(c.start, c.direction).ClassifyToCircle(circle, first, second), c.lineCode);
    }
}

TEST(MathShapes, RayAndLineCirclePoints)
{
    const Circle2D circle({0, 0}, 5);
    Point2D first = Untouched;
    Point2D second = Untouched;
    // A ray from inside crosses once, ahead at (5,0), and leaves second unwritten.
    EXPECT_EQ(MakeRay({-1, 0}, {2, 0}).ClassifyToCircle(circle, first, second), Code::OneCrossing);
    ExpectNear(first, {5, 0});
    EXPECT_EQ(second, Untouched);
    // The line from (10,0) going left reports first the crossing it meets first along its
    // direction.
    EXPECT_EQ(MakeLine({10, 0}, {-1, 0}).ClassifyToCircle(circle, first, second), Code::Intersecting);
    ExpectNear(first, {5, 0});
    ExpectNear(second, {-5, 0});
    // A ray touching the circle reports OneCrossing, not Tangent, and still writes the touching
    // point.
    EXPECT_EQ(MakeRay({-10, 5}, {1, 0}).ClassifyToCircle(circle, first, second), Code::OneCrossing);
    ExpectNear(first, {0, 5});
}

TEST(MathShapes, ZeroRadiusCircleIsTouchedThroughItsCentre)
{
    const Circle2D point({0, 0}, 0);
    Point2D first = Untouched;
    Point2D second = Untouched;
    // A zero-radius circle is a single point, so a segment through it counts as Tangent at the
    // centre.
    EXPECT_EQ(LineSegment2D({-1, 0}, {1, 0}).ClassifyToCircle(point, first, second), Code::Tangent);
    ExpectNear(first, {0, 0});
    EXPECT_EQ(LineSegment2D({-1, 1}, {1, 1}).ClassifyToCircle(point, first, second), Code::Disjoint);
}

TEST(MathShapes, Tangent)
{
    const Circle2D circle({0, 0}, 5);
    struct Case {
        const char* name;
        Point2D start;
        Vector2D direction;
        bool segment;
        bool ray;
        bool line;
    };
    const std::vector<Case> cases = {
        {"touching ahead", {-10, 5}, {20, 0}, true, true, true},
        {"touching beyond the segment", {-10, 5}, {4, 0}, false, true, true},
        {"touching behind", {-10, 5}, {-4, 0}, false, false, true},
        {"crossing", {-10, 0}, {20, 0}, false, false, false},
        {"zero direction", {0, 5}, {0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D point = Untouched;
        // Tangent is a yes/no test limited by each shape's reach: the touching point (0,5) must
        // lie within the segment, ahead of the ray's origin, or anywhere on the line.
        EXPECT_EQ(LineSegment2D(c.start, c.start + c.direction).Tangent(circle, point), c.segment);
        EXPECT_EQ(MakeRay(c.start, c.direction).Tangent(circle, point), c.ray);
        EXPECT_EQ(MakeLine(c.start, c.direction).Tangent(circle, point), c.line);
        // point is shared by the three calls, so this shows that calls returning false leave it
        // untouched and that the tangent line writes (0, 5).
        ExpectNear(point, c.line ? Point2D(0, 5) : Untouched);
    }
}

TEST(MathShapes, CircleAgainstCircle)
{
    struct Case {
        const char* name;
        Circle2D self;
        Circle2D other;
        int code;
        Point2D first;
        Point2D second;
    };
    const std::vector<Case> cases = {
        {"touching outside", {{0, 0}, 5}, {{10, 0}, 5}, Code::TouchingOutside, {5, 0}, Untouched},
        {"touching inside", {{0, 0}, 5}, {{2, 0}, 3}, Code::TouchingInside, {5, 0}, Untouched},
        {"other inside", {{0, 0}, 5}, {{1, 0}, 1}, Code::ContainsOther, Untouched, Untouched},
        {"inside the other", {{0, 0}, 1}, {{1, 0}, 5}, Code::Inside, Untouched, Untouched},
        {"identical", {{1, 2}, 3}, {{1, 2}, 3}, Code::Overlapping, Untouched, Untouched},
        {"crossing", {{0, 0}, 5}, {{6, 0}, 5}, Code::TwoCrossings, {3, 4}, {3, -4}},
        {"apart", {{0, 0}, 5}, {{11, 0}, 5}, Code::Outside, Untouched, Untouched},
        {"zero radius at the centre", {{0, 0}, 5}, {{0, 0}, 0}, Code::ContainsOther, Untouched, Untouched},
        {"zero radius on the rim", {{5, 0}, 0}, {{0, 0}, 5}, Code::TouchingInside, {5, 0}, Untouched},
        {"two equal points", {{1, 1}, 0}, {{1, 1}, 0}, Code::Overlapping, Untouched, Untouched},
        {"two distinct points", {{1, 1}, 0}, {{2, 1}, 0}, Code::Outside, Untouched, Untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D first = Untouched;
        Point2D second = Untouched;
        EXPECT_EQ(c.self.ClassifyToCircle(c.other, first, second), c.code);
        ExpectNear(first, c.first);
        ExpectNear(second, c.second);
    }
}

TEST(MathShapes, RayAgainstRay)
{
    const Ray2D self = MakeRay({0, 0}, {1, 0});
    struct Case {
        const char* name;
        Ray2D self;
        Ray2D other;
        int code;
        Point2D point;
        LineSegment2D segment;
        Ray2D ray;
    };
    // This is the ray output a classifier must leave alone when it writes no ray.
    const Ray2D untouchedRay = MakeRay(Untouched, Untouched);
    const std::vector<Case> cases = {
        {"same way, other ahead", self, MakeRay({5, 0}, {2, 0}), Code::RaysSameWay, Untouched, UntouchedSegment, MakeRay({5, 0}, {2, 0})},
        {"same way, this ahead", MakeRay({5, 0}, {1, 0}), MakeRay({0, 0}, {2, 0}), Code::RaysSameWay, Untouched, UntouchedSegment, MakeRay({5, 0}, {1, 0})},
        {"facing", self, MakeRay({5, 0}, {-1, 0}), Code::RaysFacing, Untouched, {{0, 0}, {5, 0}}, untouchedRay},
        {"back to back at one origin", self, MakeRay({0, 0}, {-1, 0}), Code::Intersecting, {0, 0}, UntouchedSegment, untouchedRay},
        {"back to back apart", self, MakeRay({-5, 0}, {-1, 0}), Code::CollinearApart, Untouched, UntouchedSegment, untouchedRay},
        {"parallel", self, MakeRay({0, 1}, {1, 0}), Code::Parallel, Untouched, UntouchedSegment, untouchedRay},
        {"crossing", self, MakeRay({5, -5}, {0, 1}), Code::Intersecting, {5, 0}, UntouchedSegment, untouchedRay},
        {"crossing behind the other", self, MakeRay({5, 5}, {0, 1}), Code::Disjoint, Untouched, UntouchedSegment, untouchedRay},
        {"crossing behind this", self, MakeRay({-5, -5}, {0, 1}), Code::Disjoint, Untouched, UntouchedSegment, untouchedRay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D point = Untouched;
        LineSegment2D segment = UntouchedSegment;
        Ray2D ray = untouchedRay;
        EXPECT_EQ(c.self.ClassifyToRay(c.other, point, segment, ray), c.code);
        ExpectNear(point, c.point);
        ExpectSegment(segment, c.segment);
        ExpectNear(ray.origin, c.ray.origin);
        ExpectNear(ray.direction, c.ray.direction);
    }
}

TEST(MathShapes, SegmentAgainstRay)
{
    struct Case {
        const char* name;
        Ray2D ray;
        int code;
        Point2D point;
        LineSegment2D overlap;
    };
    const std::vector<Case> cases = {
        {"ray from inside, backwards", MakeRay({5, 0}, {-1, 0}), Code::Overlapping, Untouched, {{0, 0}, {5, 0}}},
        {"ray from inside, forwards", MakeRay({5, 0}, {1, 0}), Code::Overlapping, Untouched, {{10, 0}, {5, 0}}},
        {"ray covering the segment", MakeRay({-5, 0}, {1, 0}), Code::Overlapping, Untouched, AlongX},
        {"ray leaving from a", MakeRay({0, 0}, {-1, 0}), Code::Intersecting, {0, 0}, UntouchedSegment},
        {"ray leaving from b", MakeRay({10, 0}, {1, 0}), Code::Intersecting, {10, 0}, UntouchedSegment},
        {"collinear apart", MakeRay({20, 0}, {1, 0}), Code::CollinearApart, Untouched, UntouchedSegment},
        {"parallel", MakeRay({0, 1}, {1, 0}), Code::Parallel, Untouched, UntouchedSegment},
        {"crossing", MakeRay({5, -5}, {0, 1}), Code::Intersecting, {5, 0}, UntouchedSegment},
        {"pointing away", MakeRay({5, -5}, {0, -1}), Code::Disjoint, Untouched, UntouchedSegment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D point = Untouched;
        LineSegment2D overlap = UntouchedSegment;
        EXPECT_EQ(AlongX.ClassifyToRay(c.ray, point, overlap), c.code);
        ExpectNear(point, c.point);
        ExpectSegment(overlap, c.overlap);
    }
}

TEST(MathShapes, LineAgainstStraightShapes)
{
    struct Case {
        const char* name;
        Line2D line;
        Ray2D ray; // from (5, 5) unless noted
        int segmentCode;
        int lineCode;
        int rayCode;
        Point2D segmentPoint;
        Point2D rayPoint;
    };
    // The x-axis here starts at (-3,0) so that its point differs from the segment ends; a line is
    // unbounded, so it still covers the whole segment.
    const Line2D xAxis = MakeLine({-3, 0}, {1, 0});
    const std::vector<Case> cases = {
        {"crossing", MakeLine({5, -5}, {0, 1}), MakeRay({5, 5}, {0, -1}), Code::Intersecting, Code::Intersecting, Code::Intersecting, {5, 0}, {5, 0}},
        {"beyond the segment, ray away", MakeLine({15, -5}, {0, 1}), MakeRay({5, 5}, {0, 1}), Code::Disjoint, Code::Intersecting, Code::Disjoint, Untouched, Untouched},
        {"collinear", MakeLine({3, 0}, {-2, 0}), MakeRay({30, 0}, {1, 0}), Code::Overlapping, Code::Overlapping, Code::Overlapping, Untouched, Untouched},
        {"parallel", MakeLine({3, 1}, {1, 0}), MakeRay({30, 1}, {1, 0}), Code::Parallel, Code::Parallel, Code::Parallel, Untouched, Untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D point = Untouched;
        EXPECT_EQ(AlongX.ClassifyToLine(c.line, point), c.segmentCode);
        ExpectNear(point, c.segmentPoint);
        // The point is reset between calls, and the line-to-line point is not checked.
        point = Untouched;
        EXPECT_EQ(c.line.ClassifyToLine(xAxis, point), c.lineCode);
        point = Untouched;
        EXPECT_EQ(xAxis.ClassifyToRay(c.ray, point), c.rayCode);
        ExpectNear(point, c.rayPoint);
    }
}

TEST(MathShapes, DirectionTests)
{
    const LineSegment2D diagonal({0, 0}, {1, 1});
    EXPECT_TRUE(diagonal.Alligned({{2, 2}, {3, 3}}));
    // Alligned needs both segments on one line, so a 0.0001 offset fails it, while Parallel only
    // compares directions, which here are equal.
    EXPECT_FALSE(diagonal.Alligned({{2, 2.0001f}, {3, 3.0001f}}));
    EXPECT_TRUE(diagonal.Parallel({{2, 2.0001f}, {3, 3.0001f}}));
    EXPECT_TRUE(diagonal.Perpendicular({{0, 0}, {1, -1}}));
    EXPECT_FALSE(diagonal.Perpendicular({{0, 0}, {1, 0}}));

    // Segment angles are in radians, while the ray and line angles below are in degrees.
    EXPECT_NEAR(AlongX.AngleBetween({{0, 0}, {0, 3}}), 1.5707964f, 1e-6f);
    EXPECT_EQ(AlongX.AngleBetween({{0, 0}, {3, 0}}), 0.0f);
    EXPECT_NEAR(AlongX.AngleBetween({{0, 0}, {-3, 0}}), 3.1415927f, 1e-6f);
    const Ray2D xRay = MakeRay({0, 0}, {2, 0});
    EXPECT_NEAR(xRay.AngleBetween(MakeRay({1, 1}, {0, 5})), 90.0f, 1e-4f);
    EXPECT_NEAR(MakeLine({0, 0}, {1, 1}).AngleBetween(xRay), 45.0f, 1e-4f);
    // Rounding of equal directions must not push the cosine past 1.
    EXPECT_EQ(MakeRay({0, 0}, {0.3f, 0.7f}).AngleBetween(MakeLine({0, 0}, {0.3f, 0.7f})), 0.0f);
}

TEST(MathShapes, PointAgainstCircle)
{
    const Circle2D circle({1, 1}, 5);
    EXPECT_EQ(Point2D(7, 1).ClassifyToCircle(circle), Code::Outside);
    EXPECT_EQ(Point2D(2, 2).ClassifyToCircle(circle), Code::Inside);
    // A point on the rim counts as Intersecting, and so does the centre of a zero-radius circle.
    EXPECT_EQ(Point2D(6, 1).ClassifyToCircle(circle), Code::Intersecting);
    EXPECT_EQ(Point2D(1, 1).ClassifyToCircle(Circle2D({1, 1}, 0)), Code::Intersecting);
}

TEST(MathShapes, DistanceToLine)
{
    Point2D closest = Untouched;
    // Worked example: the line runs through (0,0) along (2,0), so (3,4) lies 4 above it and the
    // closest point is (3,0).
    EXPECT_FLOAT_EQ(Point2D(3, 4).DistanceToLine({0, 0}, {2, 0}, closest), 4.0f);
    ExpectNear(closest, {3, 0});
    // This line is x = 0, so (3,4) is 3 away, with closest point (0,4).
    EXPECT_FLOAT_EQ(Point2D(3, 4).DistanceToLine2D(MakeLine({0, 1}, {0, -3}), closest), 3.0f);
    ExpectNear(closest, {0, 4});
    // A zero direction keeps the previous closest point and measures to it.
    closest = Point2D(0, 0);
    EXPECT_FLOAT_EQ(Point2D(3, 4).DistanceToLine2D(MakeRay({1, 1}, {0, 0}), closest), 5.0f);
    EXPECT_EQ(closest, Point2D(0, 0));
}

} // namespace
