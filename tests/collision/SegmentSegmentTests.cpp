// Segment-versus-segment tests between two geometric dynamic objects.

#include "SweptTestBodies.h"

#include "collision/Collision_SegmentSegmentTests.h"

#include <gtest/gtest.h>

using namespace Collision2D;
using SweptTests::Body;
using SweptTests::ExpectContact;
using SweptTests::ExpectPoint;
using SweptTests::Pending;

namespace SegmentSegmentTests {

constexpr int kOwnId = 1;
constexpr int kOtherId = 2;

// A's segment moves in one sub-step against B's resting segment, front up unless given.
struct OneMovedCase {
    const char* name;
    Math::Point2D first; // A's segment in its own coordinates
    Math::Point2D second;
    Math::Point2D from; // A's step
    Math::Point2D to;
    float thickness;
    Math::Point2D heldFirst; // B's segment
    Math::Point2D heldSecond;
    int entries;
    float fraction;
    int points;
    Math::Point2D point0;
    Math::Point2D point1;
    Math::Vector2D normal;
    float penetration;
};

constexpr Math::Point2D kLeft{-10.0f, 0.0f};
constexpr Math::Point2D kRight{10.0f, 0.0f};

class SegmentsOneMoved : public ::testing::TestWithParam<OneMovedCase> {};

TEST_P(SegmentsOneMoved, SweepsTheEndPointsOfBothSegments)
{
    const OneMovedCase& c = GetParam();
    Body a;
    Body b;
    a.Segment(c.first, c.second, kOwnId).Thickness(c.thickness);
    b.Segment(c.heldFirst, c.heldSecond, kOtherId);
    DynamicObject& self = a.Move(c.from, c.to, 1);
    DynamicObject& other = b.Rest({0.0f, 0.0f});

    float best = kNoContactFraction;
    ASSERT_EQ(CollideLineSegments(self, other, SubStep::Of(1, 1), best), c.entries > 0);
    ExpectPoint(self.stepPosition, c.to.x, c.to.y);
    ASSERT_EQ(Pending(self).currentLineSegmentsNumber, c.entries);
    if (c.entries == 0) {
        EXPECT_FLOAT_EQ(best, kNoContactFraction);
        EXPECT_EQ(Pending(other).currentLineSegmentsNumber, 0);
        return;
    }
    EXPECT_NEAR(best, c.fraction, SweptTests::kTolerance);
    const LNS_C& entry = Pending(self).lineSegments[0];
    ASSERT_EQ(entry.numberOfIntersectedPoints, c.points);
    ExpectContact(entry, 0, c.point0.x, c.point0.y, c.normal.x, c.normal.y, c.penetration);
    if (c.points == 2) {
        ExpectContact(entry, 1, c.point1.x, c.point1.y, c.normal.x, c.normal.y, c.penetration);
    }
    EXPECT_EQ(entry.userId, static_cast<std::uint32_t>(kOtherId));
    EXPECT_EQ(entry.myLineSegmentUserId[0], kOwnId);

    // The last entry, mirrored.
    ASSERT_EQ(Pending(other).currentLineSegmentsNumber, 1);
    const LNS_C& last = Pending(self).lineSegments[static_cast<std::size_t>(c.entries - 1)];
    const LNS_C& mirrored = Pending(other).lineSegments[0];
    ExpectContact(mirrored, 0, last.contactPoint[0].x, last.contactPoint[0].y, -last.normal[0].x, -last.normal[0].y,
                  last.penetrationDistance);
    EXPECT_EQ(mirrored.userId, static_cast<std::uint32_t>(kOwnId));
    EXPECT_EQ(mirrored.myLineSegmentUserId[0], kOtherId);
}

INSTANTIATE_TEST_SUITE_P(
    SegmentSweep, SegmentsOneMoved,
    ::testing::Values(
        // A vertical segment falls 10 units; its lower end crosses after 4 and ends 6 below.
        OneMovedCase{"EndPointCrosses", {0, 0}, {0, 4}, {0, 4}, {0, -6}, 0, kLeft, kRight, 1, 0.4f, 1, {0, 0}, {},
                     {0, 1}, 6.0f},
        // Both ends of a level segment (front down) reach the longer B together.
        OneMovedCase{"BothEndsTogether", {10, 0}, {-10, 0}, {0, 4}, {0, -6}, 0, {-20, 0}, {20, 0}, 1, 0.4f, 2,
                     {10, 0}, {-10, 0}, {0, 1}, 6.0f},
        // Falling onto a shorter B: B's ends cross A halfway, 5 below A's line at the end.
        OneMovedCase{"HeldEndsTogether", {10, 0}, {-10, 0}, {0, 5}, {0, -5}, 0, {-2, 0}, {2, 0}, 1, 0.5f, 2, {-2, 0},
                     {2, 0}, {0, 1}, 5.0f},
        OneMovedCase{"BackSideFirst", {-10, 0}, {10, 0}, {0, 5}, {0, -5}, 0, kLeft, kRight, 0, 0, 0, {}, {}, {}, 0},
        // The lower end slides along B strictly inside it: a contact at the end of the sub-step.
        OneMovedCase{"SlidingAlong", {0, 0}, {0, -3}, {-5, 0}, {0, 0}, 0, kLeft, kRight, 1, 1.0f, 1, {0, 0}, {}, {0, 1},
                     0.0f},
        OneMovedCase{"SlidingFromBeyondTheEnd", {0, 0}, {0, -3}, {-15, 0}, {-12, 0}, 5, kLeft, kRight, 0, 0, 0, {},
                     {}, {}, 0},
        // Ends 3 and 1 behind B's front: only the second lies within the thickness; it ends
        // 11 below B.
        OneMovedCase{"BehindWithinThickness", {2, -3}, {-2, -1}, {0, 0}, {0, -10}, 2.5f, kLeft, kRight, 1, 0.0f, 1,
                     {-2, 0}, {}, {0, 1}, 11.0f},
        OneMovedCase{"BehindBeyondThickness", {2, -3}, {-2, -1}, {0, 0}, {0, -10}, 0.5f, kLeft, kRight, 0, 0, 0, {}, {},
                     {}, 0},
        // The first end, 1 behind, leaves 1 as the thickness: the second, 3 behind, no longer counts.
        OneMovedCase{"SecondFartherThanFirst", {2, -1}, {-2, -3}, {0, 0}, {0, -10}, 3.5f, kLeft, kRight, 1, 0.0f, 1,
                     {2, 0}, {}, {0, 1}, 11.0f},
        // Both ends 1 behind: the second, as near as the first, is appended.
        OneMovedCase{"BothBehindAlike", {4, -1}, {-4, -1}, {0, 0}, {0, -10}, 2, kLeft, kRight, 2, 0.0f, 1, {4, 0}, {},
                     {0, 1}, 11.0f},
        // A moves exactly along B's line: B's end meets A's segment, carried to the end of
        // the sub-step, with A's normal reversed.
        OneMovedCase{"MovingAlongTheHeldLine", {0, -2}, {0, 2}, {15, 0}, {5, 0}, 0, kLeft, kRight, 1, 1.0f, 1, {5, 0},
                     {}, {1, 0}, 5.0f},
        // The same slightly downwards: B's end reaches A halfway through the sub-step.
        OneMovedCase{"MovingAcrossTheHeldEnd", {0, -2}, {0, 2}, {15, 0}, {5, -1}, 0, kLeft, kRight, 1, 0.5f, 1,
                     {10, 0}, {}, {1, 0}, 5.0f}),
    [](const ::testing::TestParamInfo<OneMovedCase>& info) { return info.param.name; });

TEST(SegmentsMoving, OtherNeverExaminedTakesTheEndOfTheSubStep)
{
    Body a;
    Body b;
    a.Segment({0.0f, 0.0f}, {0.0f, 4.0f}, kOwnId);
    b.Segment(kLeft, kRight, kOtherId);
    DynamicObject& self = a.Move({0.0f, 4.0f}, {0.0f, -6.0f}, 1);
    DynamicObject& other = b.Move({0.0f, 0.0f}, {-1.0f, 0.0f}, 1);
    const SweptTests::MovingOutcome outcome = SweptTests::RunMoving(CollideLineSegmentsMoving, self, other);

    // B is held where it started.
    EXPECT_TRUE(outcome.hitThis);
    EXPECT_FLOAT_EQ(outcome.bestThis, 0.4f);
    ExpectContact(Pending(self).lineSegments[0], 0, 0.0f, 0.0f, 0.0f, 1.0f, 6.0f);
    EXPECT_TRUE(outcome.hitOther);
    EXPECT_FLOAT_EQ(outcome.bestOther, 1.0f);
    ASSERT_EQ(Pending(other).currentLineSegmentsNumber, 1);
    ExpectContact(Pending(other).lineSegments[0], 0, 0.0f, 0.0f, 0.0f, -1.0f, 6.0f);
    ExpectPoint(other.stepPosition, -1.0f, 0.0f);
    ExpectPoint(other.stepLineSegments[0].a, -11.0f, 0.0f);
}

TEST(SegmentsMoving, OtherSweptAgainstSelfAtTheEndOfTheSubStep)
{
    Body a;
    Body b;
    a.Segment(kLeft, kRight, kOwnId); // front up, moving sideways
    b.Segment({0.0f, 0.0f}, {0.0f, 4.0f}, kOtherId);
    DynamicObject& self = a.Move({0.0f, 0.0f}, {1.0f, 0.0f}, 1);
    DynamicObject& other = b.Move({0.0f, 4.0f}, {0.0f, -6.0f}, 1);
    const SweptTests::MovingOutcome outcome = SweptTests::RunMoving(CollideLineSegmentsMoving, self, other);

    EXPECT_TRUE(outcome.hitOther);
    EXPECT_FLOAT_EQ(outcome.bestOther, 0.4f);
    ExpectContact(Pending(other).lineSegments[0], 0, 0.0f, 0.0f, 0.0f, 1.0f, 6.0f);
    // A's own ends passed their direction gate but found nothing: A keeps no
    // fraction of its own and gets the mirror.
    EXPECT_FALSE(outcome.hitThis);
    ASSERT_EQ(Pending(self).currentLineSegmentsNumber, 1);
    ExpectContact(Pending(self).lineSegments[0], 0, 0.0f, 0.0f, 0.0f, -1.0f, 6.0f);
}

struct IdleCase {
    const char* name;
    Math::Point2D first; // A's segment in its own coordinates
    Math::Point2D second;
    float otherOrientation;
    int points;
    Math::Point2D point0;
    Math::Point2D point1;
};

class SegmentsIdle : public ::testing::TestWithParam<IdleCase> {};

// A's segment at rest against B's (-10, 0)-(10, 0). The normal is that of B's segment in
// its own coordinates, (0, 1), whatever B's orientation.
TEST_P(SegmentsIdle, RecordsWhereTheSegmentsMeet)
{
    const IdleCase& c = GetParam();
    Body a;
    Body b;
    a.Segment(c.first, c.second, kOwnId);
    b.Segment(kLeft, kRight, kOtherId);
    DynamicObject& self = a.Rest({0.0f, 0.0f});
    DynamicObject& other = b.Rest({0.0f, 0.0f}, c.otherOrientation);
    ASSERT_EQ(CollideLineSegmentsIdle(self, other), c.points > 0);
    if (c.points == 0) {
        EXPECT_EQ(Pending(self).currentLineSegmentsNumber, 0);
        return;
    }
    const LNS_C& entry = Pending(self).lineSegments[0];
    const LNS_C& mirrored = Pending(other).lineSegments[0];
    ASSERT_EQ(entry.numberOfIntersectedPoints, c.points);
    ExpectContact(entry, 0, c.point0.x, c.point0.y, 0.0f, 1.0f, 0.0f);
    ExpectContact(mirrored, 0, c.point0.x, c.point0.y, 0.0f, -1.0f, 0.0f);
    if (c.points == 2) {
        ExpectContact(entry, 1, c.point1.x, c.point1.y, 0.0f, 1.0f, 0.0f);
    }
    EXPECT_EQ(entry.userId, static_cast<std::uint32_t>(kOtherId));
    EXPECT_EQ(mirrored.userId, static_cast<std::uint32_t>(kOwnId));
}

INSTANTIATE_TEST_SUITE_P(SegmentSweep, SegmentsIdle,
                         ::testing::Values(IdleCase{"Crossing", {3, -5}, {3, 5}, 0, 1, {3, 0}, {}},
                                           IdleCase{"Overlapping", {-5, 0}, {5, 0}, 0, 2, {-5, 0}, {5, 0}},
                                           IdleCase{"Apart", {-5, 1}, {5, 1}, 0, 0, {}, {}},
                                           IdleCase{"OtherTurnedUpright", {-5, 3}, {5, 3}, 90, 1, {0, 3}, {}}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

} // namespace SegmentSegmentTests
