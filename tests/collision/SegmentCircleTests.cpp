// Segment-versus-circle tests between two geometric dynamic objects.

#include "SweptTestBodies.h"

#include "collision/Collision_SegmentCircleTests.h"

#include <gtest/gtest.h>

using namespace Collision2D;
using SweptTests::Body;
using SweptTests::ExpectContact;
using SweptTests::Pending;

namespace SegmentCircleTests {

constexpr int kSegmentId = 1;
constexpr int kCircleId = 2;

// A's segment, at one sub-step per step, meets B's circle of radius 5 resting at (0, -5).
struct SegmentSweepCase {
    const char* name;
    Math::Point2D first; // A's segment in its own coordinates
    Math::Point2D second;
    Math::Point2D from; // A's step
    Math::Point2D to;
    float thickness;
    bool hit;
    float fraction;
    Math::Point2D point;
    Math::Vector2D normal;
    float penetration;
};

class SegmentAgainstRestingCircle : public ::testing::TestWithParam<SegmentSweepCase> {};

TEST_P(SegmentAgainstRestingCircle, TracesTheSegmentBackToWhereItEntered)
{
    const SegmentSweepCase& c = GetParam();
    Body a;
    Body b;
    a.Segment(c.first, c.second, kSegmentId).Thickness(c.thickness);
    b.Circle({0.0f, 0.0f}, 5.0f, kCircleId);
    DynamicObject& self = a.Move(c.from, c.to, 1);
    DynamicObject& other = b.Rest({0.0f, -5.0f});

    float best = kNoContactFraction;
    ASSERT_EQ(CollideLineSegmentsCircles(self, other, SubStep::Of(1, 1), best), c.hit);
    SweptTests::ExpectPoint(self.stepPosition, c.to.x, c.to.y);
    if (!c.hit) {
        EXPECT_EQ(Pending(self).currentCirclesNumber, 0);
        EXPECT_EQ(Pending(other).currentLineSegmentsNumber, 0);
        return;
    }
    EXPECT_NEAR(best, c.fraction, SweptTests::kTolerance);
    ASSERT_EQ(Pending(self).currentCirclesNumber, 1);
    const CIR_C& entry = Pending(self).circles[0];
    ExpectContact(entry, 0, c.point.x, c.point.y, c.normal.x, c.normal.y, c.penetration);
    EXPECT_EQ(entry.userId, static_cast<std::uint32_t>(kCircleId));
    EXPECT_EQ(entry.myLineSegmentUserId[0], kSegmentId);

    ASSERT_EQ(Pending(other).currentLineSegmentsNumber, 1);
    const LNS_C& mirrored = Pending(other).lineSegments[0];
    ExpectContact(mirrored, 0, c.point.x, c.point.y, -c.normal.x, -c.normal.y, c.penetration);
    EXPECT_EQ(mirrored.userId, static_cast<std::uint32_t>(kSegmentId));
    EXPECT_EQ(mirrored.myCircleUserId[0], kCircleId);
}

INSTANTIATE_TEST_SUITE_P(
    SegmentSweep, SegmentAgainstRestingCircle,
    ::testing::Values(
        // The segment (front down) falls from y 10 to -2; its middle entered the circle's top
        // after 10 of 12 units and ends 2 below it.
        SegmentSweepCase{"Broadside", {10, 0}, {-10, 0}, {0, 10}, {0, -2}, 0, true, 10.0f / 12.0f, {0, 0}, {0, 1},
                         2.0f},
        SegmentSweepCase{"BackSideFirst", {-10, 0}, {10, 0}, {0, 10}, {0, -2}, 0, false, 0, {}, {}, 0},
        // The line ends exactly 5 from the centre, the foot on the segment.
        SegmentSweepCase{"TangentAtTheEnd", {10, 0}, {-10, 0}, {0, 10}, {0, 0}, 0, true, 1.0f, {0, 0}, {0, 1}, 0.0f},
        // Already 1 unit inside at the start: the depth at the end of the sub-step is 3.
        SegmentSweepCase{"InsideWithinThickness", {10, 0}, {-10, 0}, {0, -1}, {0, -3}, 4, true, 0.0f, {0, 0}, {0, 1},
                         3.0f},
        SegmentSweepCase{"InsideAsDeepAsThickness", {10, 0}, {-10, 0}, {0, -1}, {0, -3}, 3, false, 0, {}, {}, 0},
        // Only the end point (2, y) enters, at y = -5 + sqrt(21), after 10.41742 of 12.
        SegmentSweepCase{"EndPointEnters", {10, 0}, {2, 0}, {0, 10}, {0, -2}, 0, true, 0.868119f, {2, -0.417424f},
                         {0.4f, 0.916515f}, 1.450455f}),
    [](const ::testing::TestParamInfo<SegmentSweepCase>& info) { return info.param.name; });

// A's circle of radius 5, at one sub-step per step, meets B's segment (-10, 0)-(10, 0),
// front up, at rest.
struct CircleSweepCase {
    const char* name;
    Math::Point2D from;
    Math::Point2D to;
    float thickness;
    bool hit;
    float fraction;
    Math::Point2D point;
    Math::Vector2D normal;
    float penetration;
};

class CircleAgainstRestingSegment : public ::testing::TestWithParam<CircleSweepCase> {};

TEST_P(CircleAgainstRestingSegment, LeadsWithThePointFacingTheFront)
{
    const CircleSweepCase& c = GetParam();
    Body a;
    Body b;
    a.Circle({0.0f, 0.0f}, 5.0f, kCircleId).Thickness(c.thickness);
    b.Segment({-10.0f, 0.0f}, {10.0f, 0.0f}, kSegmentId);
    DynamicObject& self = a.Move(c.from, c.to, 1);
    DynamicObject& other = b.Rest({0.0f, 0.0f});

    float best = kNoContactFraction;
    // The segment test runs first in a sub-step and stores the pivot the circle test uses.
    EXPECT_FALSE(CollideLineSegmentsCircles(self, other, SubStep::Of(1, 1), best));
    ASSERT_EQ(CollideCirclesLineSegments(self, other, SubStep::Of(1, 1), best), c.hit);
    if (!c.hit) {
        EXPECT_EQ(Pending(self).currentLineSegmentsNumber, 0);
        return;
    }
    EXPECT_NEAR(best, c.fraction, SweptTests::kTolerance);
    ASSERT_EQ(Pending(self).currentLineSegmentsNumber, 1);
    const LNS_C& entry = Pending(self).lineSegments[0];
    ExpectContact(entry, 0, c.point.x, c.point.y, c.normal.x, c.normal.y, c.penetration);
    EXPECT_EQ(entry.userId, static_cast<std::uint32_t>(kSegmentId));
    EXPECT_EQ(entry.myCircleUserId[0], kCircleId);

    ASSERT_EQ(Pending(other).currentCirclesNumber, 1);
    const CIR_C& mirrored = Pending(other).circles[0];
    ExpectContact(mirrored, 0, c.point.x, c.point.y, -c.normal.x, -c.normal.y, c.penetration);
    EXPECT_EQ(mirrored.userId, static_cast<std::uint32_t>(kCircleId));
    EXPECT_EQ(mirrored.myLineSegmentUserId[0], kSegmentId);
}

INSTANTIATE_TEST_SUITE_P(
    CircleSweep, CircleAgainstRestingSegment,
    ::testing::Values(
        // The lowest point (0, 15) reaches the segment after 15 of 20 and ends 5 below it.
        CircleSweepCase{"Falling", {0, 20}, {0, 0}, 0, true, 0.75f, {0, 0}, {0, 1}, 5.0f},
        CircleSweepCase{"FromBehind", {0, -20}, {0, 0}, 0, false, 0, {}, {}, 0},
        // Passing the end (10, 0): the centre (18 - 6f, 4 - 6f) lies 5 from it at
        // f = (144 - sqrt(4896)) / 144; the normal points from the end to that centre.
        CircleSweepCase{"PastTheEndPoint", {18, 4}, {12, -2}, 0, true, 0.514087f, {10, 0}, {0.983095f, 0.183095f},
                        3.4f},
        // The lowest point starts 2 behind the front; it ends 4 below the segment's line.
        CircleSweepCase{"BehindWithinThickness", {0, 3}, {0, 1}, 3, true, 0.0f, {0, -2}, {0, 1}, 4.0f},
        CircleSweepCase{"BehindAsDeepAsThickness", {0, 3}, {0, 1}, 2, false, 0, {}, {}, 0}),
    [](const ::testing::TestParamInfo<CircleSweepCase>& info) { return info.param.name; });

TEST(SegmentsCirclesMoving, CircleOwnerNeverExaminedTakesTheEndOfTheSubStep)
{
    Body a;
    Body b;
    a.Segment({10.0f, 0.0f}, {-10.0f, 0.0f}, kSegmentId);
    b.Circle({0.0f, 0.0f}, 5.0f, kCircleId);
    DynamicObject& self = a.Move({0.0f, 10.0f}, {0.0f, -2.0f}, 1);
    DynamicObject& other = b.Move({0.0f, -5.0f}, {1.0f, -5.0f}, 1);
    const SweptTests::MovingOutcome outcome = SweptTests::RunMoving(CollideLineSegmentsCirclesMoving, self, other);

    // The circle is held where it started: the broadside contact as with a resting circle.
    EXPECT_TRUE(outcome.hitThis);
    EXPECT_NEAR(outcome.bestThis, 10.0f / 12.0f, SweptTests::kTolerance);
    ExpectContact(Pending(self).circles[0], 0, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_TRUE(outcome.hitOther);
    EXPECT_FLOAT_EQ(outcome.bestOther, 1.0f);
    ASSERT_EQ(Pending(other).currentLineSegmentsNumber, 1);
    ExpectContact(Pending(other).lineSegments[0], 0, 0.0f, 0.0f, 0.0f, -1.0f, 2.0f);
    SweptTests::ExpectPoint(other.stepCircles[0].center, 1.0f, -5.0f);
}

TEST(SegmentsCirclesMoving, CircleSweptWhenTheSegmentFindsNothing)
{
    Body a;
    Body b;
    a.Segment({-10.0f, 0.0f}, {10.0f, 0.0f}, kSegmentId); // front up, moving sideways
    b.Circle({0.0f, 0.0f}, 5.0f, kCircleId);
    DynamicObject& self = a.Move({0.0f, 0.0f}, {1.0f, 0.0f}, 1);
    DynamicObject& other = b.Move({0.0f, 20.0f}, {0.0f, 0.0f}, 1);
    const SweptTests::MovingOutcome outcome = SweptTests::RunMoving(CollideLineSegmentsCirclesMoving, self, other);

    // Against the segment held at (1, 0): the lowest point reaches it after 15 of 20.
    EXPECT_TRUE(outcome.hitOther);
    EXPECT_FLOAT_EQ(outcome.bestOther, 0.75f);
    ExpectContact(Pending(other).lineSegments[0], 0, 0.0f, 0.0f, 0.0f, 1.0f, 5.0f);
    // The circle lay too far for the segment's sweep to look at its motion: the segment
    // owner takes the end of the sub-step and the mirrored entry.
    EXPECT_TRUE(outcome.hitThis);
    EXPECT_FLOAT_EQ(outcome.bestThis, 1.0f);
    ASSERT_EQ(Pending(self).currentCirclesNumber, 1);
    ExpectContact(Pending(self).circles[0], 0, 0.0f, 0.0f, 0.0f, -1.0f, 5.0f);
}

struct IdleCase {
    const char* name;
    Math::Point2D first; // A's segment in its own coordinates
    Math::Point2D second;
    float orientation;
    int points;
    Math::Point2D point0;
    Math::Point2D point1;
};

class SegmentsCirclesIdle : public ::testing::TestWithParam<IdleCase> {};

// A's segment at rest against B's circle of radius 5 at the origin. The normal is the
// segment's own direction (1, 0) turned by -90 degrees, whatever A's orientation.
TEST_P(SegmentsCirclesIdle, RecordsWhereTheSegmentCutsTheCircle)
{
    const IdleCase& c = GetParam();
    Body a;
    Body b;
    a.Segment(c.first, c.second, kSegmentId);
    b.Circle({0.0f, 0.0f}, 5.0f, kCircleId);
    DynamicObject& self = a.Rest({0.0f, 0.0f}, c.orientation);
    DynamicObject& other = b.Rest({0.0f, 0.0f});
    ASSERT_EQ(CollideLineSegmentsCirclesIdle(self, other), c.points > 0);
    if (c.points == 0) {
        EXPECT_EQ(Pending(self).currentCirclesNumber, 0);
        return;
    }
    const CIR_C& entry = Pending(self).circles[0];
    const LNS_C& mirrored = Pending(other).lineSegments[0];
    ASSERT_EQ(entry.numberOfIntersectedPoints, c.points);
    ExpectContact(entry, 0, c.point0.x, c.point0.y, 0.0f, -1.0f, 0.0f);
    ExpectContact(mirrored, 0, c.point0.x, c.point0.y, 0.0f, 1.0f, 0.0f);
    if (c.points == 2) {
        ExpectContact(entry, 1, c.point1.x, c.point1.y, 0.0f, -1.0f, 0.0f);
    }
    EXPECT_EQ(entry.myLineSegmentUserId[0], kSegmentId);
    EXPECT_EQ(mirrored.userId, static_cast<std::uint32_t>(kSegmentId));
    EXPECT_EQ(mirrored.myCircleUserId[0], kCircleId);
}

INSTANTIATE_TEST_SUITE_P(
    SegmentSweep, SegmentsCirclesIdle,
    ::testing::Values(IdleCase{"CutsTwice", {-10, 0}, {10, 0}, 0, 2, {-5, 0}, {5, 0}},
                      IdleCase{"Tangent", {-10, 5}, {10, 5}, 0, 1, {0, 5}, {}},
                      IdleCase{"OneEndInside", {0, 0}, {10, 0}, 0, 1, {5, 0}, {}},
                      IdleCase{"WhollyInside", {-1, 0}, {1, 0}, 0, 0, {}, {}},
                      IdleCase{"TurnedUpright", {-10, 0}, {10, 0}, 90, 2, {0, -5}, {0, 5}}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

TEST(CirclesSegmentsIdle, CircleOwnerTakesTheSegmentsNormal)
{
    Body a;
    Body b;
    a.Circle({0.0f, 0.0f}, 5.0f, kCircleId);
    b.Segment({-10.0f, 0.0f}, {10.0f, 0.0f}, kSegmentId);
    DynamicObject& self = a.Rest({0.0f, 0.0f});
    DynamicObject& other = b.Rest({0.0f, 0.0f});
    ASSERT_TRUE(CollideCirclesLineSegmentsIdle(self, other));
    const LNS_C& entry = Pending(self).lineSegments[0];
    ASSERT_EQ(entry.numberOfIntersectedPoints, 2);
    ExpectContact(entry, 0, -5.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    ExpectContact(entry, 1, 5.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(entry.userId, static_cast<std::uint32_t>(kSegmentId));
    EXPECT_EQ(entry.myCircleUserId[0], kCircleId);
    const CIR_C& mirrored = Pending(other).circles[0];
    ExpectContact(mirrored, 1, 5.0f, 0.0f, 0.0f, -1.0f, 0.0f);
    EXPECT_EQ(mirrored.userId, static_cast<std::uint32_t>(kCircleId));
    EXPECT_EQ(mirrored.myLineSegmentUserId[0], kSegmentId);
}

} // namespace SegmentCircleTests
