// Circle-versus-circle tests between two geometric dynamic objects.

#include "SweptTestBodies.h"

#include "collision/Collision_CircleCircleTests.h"

#include <gtest/gtest.h>

using namespace Collision2D;
using SweptTests::ExpectContact;
using SweptTests::Pending;
using SweptTests::Body;

namespace CircleCircleTests {

// A's circle of radius 5 moves over one sub-step; B's circle of radius 5 rests.
struct OneMovedCase {
    const char* name;
    Math::Point2D aFrom;
    Math::Point2D aTo;
    // A's turn over the step; the TurningInPlace cases show that turning about its own centre adds
    // no travel.
    float aTurn;
    Math::Point2D bAt;
    // A starting overlap counts only when it is strictly smaller than this value, as the
    // OverlapEqualToThickness case checks.
    float thickness;
    bool hit;
    // The fraction of the sub-step at which the circles first touch; for HeadOn it is 5 of 20
    // units, giving 0.25.
    float fraction;
    Math::Point2D point;
    // Points from B toward A; B's mirrored entry gets the negated normal.
    Math::Vector2D normal;
    // Depth is A's travel left after contact, projected on the normal: in Glancing, 20 - 9 = 11
    // along x times 0.6 gives 6.6.
    float penetration;
};

class CirclesOneMoved : public ::testing::TestWithParam<OneMovedCase> {};

TEST_P(CirclesOneMoved, SweepsTheMovingCircleAgainstTheResting)
{
    const OneMovedCase& c = GetParam();
    Body a;
    Body b;
    a.Circle({0.0f, 0.0f}, 5.0f, 1).Thickness(c.thickness);
    b.Circle({0.0f, 0.0f}, 5.0f, 2);
    DynamicObject& self = a.Move(c.aFrom, c.aTo, 1, 0.0f, c.aTurn);
    DynamicObject& other = b.Rest(c.bAt);

    // best starts at kNoContactFraction and is lowered only by a hit, so a miss must leave it
    // untouched.
    float best = kNoContactFraction;
    // SubStep::Of(1, 1) makes the single sub-step cover the whole move, so fractions are fractions
    // of the full step.
    ASSERT_EQ(CollideCircles(self, other, SubStep::Of(1, 1), best), c.hit);
    if (!c.hit) {
        EXPECT_FLOAT_EQ(best, kNoContactFraction);
        EXPECT_EQ(Pending(self).currentCirclesNumber, 0);
        EXPECT_EQ(Pending(other).currentCirclesNumber, 0);
        return;
    }
    EXPECT_NEAR(best, c.fraction, SweptTests::kTolerance);
    ASSERT_EQ(Pending(self).currentCirclesNumber, 1);
    const CIR_C& entry = Pending(self).circles[0];
    // The test expects a sweep contact to be recorded as one point, where idle contacts can have
    // two.
    EXPECT_EQ(entry.numberOfIntersectedPoints, 1);
    ExpectContact(entry, 0, c.point.x, c.point.y, c.normal.x, c.normal.y, c.penetration);
    // userId names the other body's circle (2) and myCircleUserId[0] names A's own circle (1); the
    // mirrored entry swaps them.
    EXPECT_EQ(entry.userId, 2u);
    EXPECT_EQ(entry.myCircleUserId[0], 1);

    ASSERT_EQ(Pending(other).currentCirclesNumber, 1);
    const CIR_C& mirrored = Pending(other).circles[0];
    // B receives the same point and depth with the normal reversed, so each side sees the push
    // away from the other.
    ExpectContact(mirrored, 0, c.point.x, c.point.y, -c.normal.x, -c.normal.y, c.penetration);
    EXPECT_EQ(mirrored.userId, 1u);
    EXPECT_EQ(mirrored.myCircleUserId[0], 2);
}

INSTANTIATE_TEST_SUITE_P(
    CircleSweep, CirclesOneMoved,
    ::testing::Values(
        // Travel 15 - 10 = 5 of 20; the end of the step lies 15 deep along the normal.
        OneMovedCase{"HeadOn", {0, 0}, {20, 0}, 0, {15, 0}, 0, true, 0.25f, {10, 0}, {-1, 0}, 15.0f},
        // Miss 8: touching after 15 - 6 = 9; centre (9, 0), normal (-6, -8) / 10.
        OneMovedCase{"Glancing", {0, 0}, {20, 0}, 0, {15, 8}, 0, true, 0.45f, {12, 4}, {-0.6f, -0.8f}, 6.6f},
        OneMovedCase{"PassesBy", {0, 0}, {20, 0}, 0, {15, 11}, 0, false, 0, {}, {}, 0},
        OneMovedCase{"MovesAway", {0, 0}, {20, 0}, 0, {-15, 0}, 0, false, 0, {}, {}, 0},
        OneMovedCase{"TouchesAtTheEnd", {0, 0}, {20, 0}, 0, {30, 0}, 0, true, 1.0f, {25, 0}, {-1, 0}, 0.0f},
        // Overlapping by 3 at the start: depth measured from the start of the step.
        OneMovedCase{"OverlapWithinThickness", {0, 0}, {20, 0}, 0, {7, 0}, 4, true, 0.0f, {2, 0}, {-1, 0}, 3.0f},
        OneMovedCase{"OverlapEqualToThickness", {0, 0}, {20, 0}, 0, {7, 0}, 3, false, 0, {}, {}, 0},
        OneMovedCase{"OverlapBeyondThickness", {0, 0}, {20, 0}, 0, {5, 0}, 4, false, 0, {}, {}, 0},
        OneMovedCase{"OverlapMovingApart", {0, 0}, {-20, 0}, 0, {7, 0}, 4, false, 0, {}, {}, 0},
        // A circle turning about its own centre does not move: only its overlap counts.
        OneMovedCase{"TurningInPlaceOverlapping", {0, 0}, {0, 0}, 90, {7, 0}, 4, true, 0.0f, {2, 0}, {-1, 0}, 3.0f},
        OneMovedCase{"TurningInPlaceApart", {0, 0}, {0, 0}, 90, {15, 0}, 4, false, 0, {}, {}, 0}),
    [](const ::testing::TestParamInfo<OneMovedCase>& info) { return info.param.name; });

// A second overlapping pair of the same call counts only when it overlaps less than the
// first, whose depth became the remaining thickness.
struct ThicknessCase {
    const char* name;
    float secondX; // B's second circle, the first lies at (7, 0): overlap 3
    int entries;
};

class CirclesThickness : public ::testing::TestWithParam<ThicknessCase> {};

TEST_P(CirclesThickness, LaterOverlapsMustBeShallower)
{
    Body a;
    Body b;
    a.Circle({0.0f, 0.0f}, 5.0f).Thickness(4.0f);
    b.Circle({7.0f, 0.0f}, 5.0f).Circle({GetParam().secondX, 0.0f}, 5.0f);
    DynamicObject& self = a.Move({0.0f, 0.0f}, {20.0f, 0.0f}, 1);
    DynamicObject& other = b.Rest({0.0f, 0.0f});
    float best = kNoContactFraction;
    EXPECT_TRUE(CollideCircles(self, other, SubStep::Of(1, 1), best));
    EXPECT_FLOAT_EQ(best, 0.0f);
    // The first circle overlaps by 3 with thickness 4 and is kept, and 3 becomes the limit. The
    // second circle is kept only if its overlap is below 3: 12.5 - 10 = 2.5 at x = 7.5 passes,
    // while 3 at x = 7.0 and 3.5 at x = 6.5 do not.
    EXPECT_EQ(Pending(self).currentCirclesNumber, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(CircleSweep, CirclesThickness,
                         ::testing::Values(ThicknessCase{"Shallower", 7.5f, 2}, ThicknessCase{"AsDeep", 7.0f, 1},
                                           ThicknessCase{"Deeper", 6.5f, 1}),
                         [](const ::testing::TestParamInfo<ThicknessCase>& info) { return info.param.name; });

TEST(CirclesMoving, OtherHeldAtTheStartAndNeverExaminedTakesTheEndOfTheSubStep)
{
    Body a;
    Body b;
    a.Circle({0.0f, 0.0f}, 5.0f, 1);
    b.Circle({0.0f, 0.0f}, 5.0f, 2);
    DynamicObject& self = a.Move({0.0f, 0.0f}, {20.0f, 0.0f}, 1);
    DynamicObject& other = b.Move({25.0f, 0.0f}, {35.0f, 0.0f}, 1);
    // RunMoving applies CollideCirclesMoving to both bodies and reports each side's hit flag and
    // best fraction separately.
    const SweptTests::MovingOutcome outcome = SweptTests::RunMoving(CollideCirclesMoving, self, other);

    // B held at (25, 0): A touches after 15 of 20, at (20, 0), and ends 5 deep into it.
    EXPECT_TRUE(outcome.hitThis);
    EXPECT_FLOAT_EQ(outcome.bestThis, 0.75f);
    ExpectContact(Pending(self).circles[0], 0, 20.0f, 0.0f, -1.0f, 0.0f, 5.0f);
    EXPECT_TRUE(outcome.hitOther);
    // B was never swept itself, so its fraction is the end of the sub-step, and it only receives
    // A's contact mirrored.
    EXPECT_FLOAT_EQ(outcome.bestOther, 1.0f);
    ASSERT_EQ(Pending(other).currentCirclesNumber, 1);
    ExpectContact(Pending(other).circles[0], 0, 20.0f, 0.0f, 1.0f, 0.0f, 5.0f);
    EXPECT_EQ(Pending(other).circles[0].userId, 1u);
}

TEST(CirclesMoving, OtherSweptAgainstSelfAtTheEndOfTheSubStep)
{
    Body a;
    Body b;
    a.Circle({0.0f, 0.0f}, 5.0f);
    b.Circle({0.0f, 0.0f}, 5.0f);
    DynamicObject& self = a.Move({0.0f, 0.0f}, {0.0f, 8.0f}, 1);
    DynamicObject& other = b.Move({30.0f, 0.0f}, {0.0f, 0.0f}, 1);
    const SweptTests::MovingOutcome outcome = SweptTests::RunMoving(CollideCirclesMoving, self, other);

    // A, held at (0, 8), lies 8 off B's path: B touches after 30 - 6 = 24 of 30 with its
    // centre at (6, 0); at the end of the sub-step B lies 10 - 6.4 deep.
    EXPECT_TRUE(outcome.hitOther);
    EXPECT_FLOAT_EQ(outcome.bestOther, 0.8f);
    // The point (3, 4) lies on B's circle, 5 from its touching centre (6, 0) toward A at (0, 8),
    // whose direction is (-6, 8) / 10.
    ExpectContact(Pending(other).circles[0], 0, 3.0f, 4.0f, 0.6f, -0.8f, 3.6f);
    // A's motion was examined: it keeps no fraction of its own but gets the mirror.
    EXPECT_FALSE(outcome.hitThis);
    EXPECT_FLOAT_EQ(outcome.bestThis, kNoContactFraction);
    ASSERT_EQ(Pending(self).currentCirclesNumber, 1);
    ExpectContact(Pending(self).circles[0], 0, 3.0f, 4.0f, -0.6f, 0.8f, 3.6f);
}

struct IdleCase {
    const char* name;
    Math::Point2D bAt;
    // Radius of B's circle; A's is always 5 here.
    float bRadius;
    // Expected number of intersection points: 2 for crossing circles, 1 for touching, and 0 when
    // apart, coincident or nested.
    int points;
};

class CirclesIdle : public ::testing::TestWithParam<IdleCase> {};

TEST_P(CirclesIdle, RecordsWhereTheCirclesMeet)
{
    const IdleCase& c = GetParam();
    Body a;
    Body b;
    a.Circle({0.0f, 0.0f}, 5.0f, 1);
    b.Circle({0.0f, 0.0f}, c.bRadius, 2);
    DynamicObject& self = a.Rest({0.0f, 0.0f});
    DynamicObject& other = b.Rest(c.bAt);
    // CollideCirclesIdle reports a contact only when the circle outlines actually meet; coincident
    // circles or one circle inside the other give none.
    EXPECT_EQ(CollideCirclesIdle(self, other), c.points > 0);
    if (c.points == 0) {
        EXPECT_EQ(Pending(self).currentCirclesNumber, 0);
        EXPECT_EQ(Pending(other).currentCirclesNumber, 0);
        return;
    }
    const CIR_C& entry = Pending(self).circles[0];
    const CIR_C& mirrored = Pending(other).circles[0];
    ASSERT_EQ(entry.numberOfIntersectedPoints, c.points);
    ASSERT_EQ(mirrored.numberOfIntersectedPoints, c.points);
    // Both circles share the chord at x = bAt.x / 2 when their radii match: B at 6 gives x = 3 and
    // y = ±4, since 3² + 4² = 25. The first point recorded is (3, 4); touching at 10 gives (5, 0).
    // Idle contacts carry depth 0.
    ExpectContact(entry, 0, c.bAt.x / 2.0f, c.points == 2 ? 4.0f : 0.0f, -1.0f, 0.0f, 0.0f);
    ExpectContact(mirrored, 0, c.bAt.x / 2.0f, c.points == 2 ? 4.0f : 0.0f, 1.0f, 0.0f, 0.0f);
    if (c.points == 2) {
        // The second crossing point is the mirror of the first below the x axis.
        ExpectContact(entry, 1, 3.0f, -4.0f, -1.0f, 0.0f, 0.0f);
    }
    EXPECT_EQ(entry.userId, 2u);
    EXPECT_EQ(mirrored.userId, 1u);
    EXPECT_EQ(mirrored.myCircleUserId[0], 2);
}

INSTANTIATE_TEST_SUITE_P(CircleSweep, CirclesIdle,
                         ::testing::Values(IdleCase{"Crossing", {6, 0}, 5, 2}, IdleCase{"Touching", {10, 0}, 5, 1},
                                           IdleCase{"Apart", {11, 0}, 5, 0}, IdleCase{"Identical", {0, 0}, 5, 0},
                                           IdleCase{"Inside", {1, 0}, 1, 0}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

} // namespace CircleCircleTests
