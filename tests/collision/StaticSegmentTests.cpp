// Tests of a dynamic object against a static segment of its layer.

#include "SweptTestBodies.h"

#include "collision/Collision_StaticShapeTests.h"

#include <gtest/gtest.h>

namespace StaticSegmentTests {

using namespace Collision2D;
using SweptTests::Body;
using SweptTests::ExpectContact;
using SweptTests::ExpectPoint;
using SweptTests::Shape;

constexpr std::uint8_t kLayerIndex = 3;
constexpr std::uint8_t kStaticZ = 7;
constexpr int kStaticUserId = 42;
constexpr int kShapeId = 5;

// Builds the static segment each test meets, giving it the user id and z collision that the record
// test reads back from the result.
std::unique_ptr<StaticCollisionLineSegment> MakeStatic(const Math::Point2D& first, const Math::Point2D& second)
{
    auto segment = std::make_unique<StaticCollisionLineSegment>();
    segment->SetLineSegment(new Math::LineSegment2D(first, second));
    segment->SetUserId(kStaticUserId);
    segment->SetZCollision(kStaticZ);
    return segment;
}

// A circle of radius 5 about the object's origin, a vertical segment of length 4 rising from it,
// and a segment of length 20 running from +x to -x.
constexpr Shape kCircleR5{{0, 0}, {}, 5.0f};
constexpr Shape kVerticalSegment{{0, 0}, {0, 4}, 0.0f};
constexpr Shape kLevelFacingDown{{10, 0}, {-10, 0}, 0.0f};

// One swept case: the object's shape and step, the static segment's ends, and the expected record,
// which holds points contact points (only the first two are checked) sharing one normal and depth.
struct SweptCase {
    const char* name;
    Shape shape;
    Math::Point2D from;
    Math::Point2D to;
    int stepCount; // 0: as the step preparation computes it
    float thickness;
    Math::Point2D staticFirst;
    Math::Point2D staticSecond;
    bool hit;
    float time = 0.0f; // within the step
    int points = 0;
    Math::Point2D point0{};
    Math::Point2D point1{};
    Math::Vector2D normal{};
    float penetration = 0.0f;
};

// The static segment most cases use; shapes coming down onto it from +y are met, while
// EndPointFromBehind, rising from below, is not.
constexpr Math::Point2D kLeft{-10.0f, 0.0f};
constexpr Math::Point2D kRight{10.0f, 0.0f};

class StaticSegmentSwept : public ::testing::TestWithParam<SweptCase> {};

// time is a fraction of the whole step from from to to, not of a sub-step, so the expected contact
// position is the straight-line interpolation between them.
TEST_P(StaticSegmentSwept, RecordsTheEarliestContactOfTheFirstSubStepWithOne)
{
    const SweptCase& c = GetParam();
    Body body;
    c.shape.AddTo(body, kShapeId);
    body.Thickness(c.thickness);
    DynamicObject& object = body.Move(c.from, c.to, c.stepCount);
    const auto segment = MakeStatic(c.staticFirst, c.staticSecond);

    // A single call on a fresh pool must add exactly one record for a hit and none for a miss.
    CollideStaticLineSegment(object, *segment, kLayerIndex);
    ASSERT_EQ(object.resultPool.lineSegmentCount, c.hit ? 1 : 0);
    if (!c.hit) {
        return;
    }
    const LNS_C& record = object.resultPool.lineSegmentResults[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, c.points);
    ExpectContact(record, 0, c.point0.x, c.point0.y, c.normal.x, c.normal.y, c.penetration);
    if (c.points == 2) {
        ExpectContact(record, 1, c.point1.x, c.point1.y, c.normal.x, c.normal.y, c.penetration);
    }
    const Math::Point2D position = c.from + (c.to - c.from) * c.time;
    ExpectPoint(record.contactPosition, position.x, position.y);
    const auto& ownIds = c.shape.IsCircle() ? record.myCircleUserId : record.myLineSegmentUserId;
    const auto& otherIds = c.shape.IsCircle() ? record.myLineSegmentUserId : record.myCircleUserId;
    // Every contact point names the object's own shape, and the slot for the other shape kind
    // holds NoUserId.
    for (int k = 0; k < c.points; ++k) {
        EXPECT_EQ(ownIds[static_cast<std::size_t>(k)], kShapeId);
        EXPECT_EQ(otherIds[static_cast<std::size_t>(k)], NoUserId);
    }
}

// In every hit case the depth is measured at the end of the whole step: CircleFalling ends with
// its lowest point at -25, 15 below the static at -10. In EndPointInSecondSubStep the lower end
// starts at 14, and sub-step two runs from 4 to -6. It crosses 0 after 14 of 50 units, so t =
// 0.28, and it ends at -36. In CirclePastTheEnd the centre at t = 0.514087 is (14.9155, 0.9155), 5
// from (10, 0). The end centre (12, -2) lies 1.6 along the normal, giving a depth of 5 - 1.6 =
// 3.4.
INSTANTIATE_TEST_SUITE_P(
    StaticSegment, StaticSegmentSwept,
    ::testing::Values(
        // The circle's lowest point reaches y -10 when the centre is at -5: a quarter of the
        // way; at the end of the step it lies 15 below.
        SweptCase{"CircleFalling", kCircleR5, {0, 0}, {0, -20}, 0, 0, {-10, -10}, {10, -10}, true, 0.25f, 1,
                  {0, -10}, {}, {0, 1}, 15.0f},
        SweptCase{"CircleOnTheBackSide", kCircleR5, {0, 0}, {0, -20}, 0, 0, {10, -10}, {-10, -10}, false},
        // Five sub-steps of 10: the lower end crosses 4 units into the second, t = 0.28.
        SweptCase{"EndPointInSecondSubStep", kVerticalSegment, {0, 14}, {0, -36}, 5, 0, kLeft, kRight, true, 0.28f, 1,
                  {0, 0}, {}, {0, 1}, 36.0f},
        SweptCase{"EndPointFromBehind", kVerticalSegment, {0, -14}, {0, 36}, 5, 0, kLeft, kRight, false},
        SweptCase{"BothEndsTogether", kLevelFacingDown, {0, 4}, {0, -6}, 1, 0, {-20, 0}, {20, 0}, true, 0.4f, 2,
                  {10, 0}, {-10, 0}, {0, 1}, 6.0f},
        // The second end lies 1 behind the front at the start, within the thickness.
        SweptCase{"BehindWithinThickness", {{2, -3}, {-2, -1}, 0}, {0, 0}, {0, -10}, 1, 2.5f, kLeft, kRight, true, 0.0f,
                  1, {-2, 0}, {}, {0, 1}, 11.0f},
        SweptCase{"BehindBeyondThickness", {{2, -3}, {-2, -1}, 0}, {0, 0}, {0, -10}, 1, 0.5f, kLeft, kRight, false},
        SweptCase{"SlidingAlong", {{0, 0}, {0, -3}, 0}, {-5, 0}, {0, 0}, 1, 0, kLeft, kRight, true, 1.0f, 1, {0, 0}, {},
                  {0, 1}, 0.0f},
        // Passing the end (10, 0): normal from the end to the centre at the contact.
        SweptCase{"CirclePastTheEnd", kCircleR5, {18, 4}, {12, -2}, 1, 0, kLeft, kRight, true, 0.514087f, 1, {10, 0}, {},
                  {0.983095f, 0.183095f}, 3.4f},
        SweptCase{"FarAway", kCircleR5, {0, 30}, {0, 20}, 0, 0, kLeft, kRight, false}),
    [](const ::testing::TestParamInfo<SweptCase>& info) { return info.param.name; });

// The circle turns from 10 to 30 degrees while falling, and it meets the segment a quarter of the
// way, so the recorded orientation is 10 + 0.25 * 20 = 15.
TEST(StaticSegment, RecordNamesTheSegmentAndTheObjectsPose)
{
    Body body;
    body.Circle({0.0f, 0.0f}, 5.0f, kShapeId);
    DynamicObject& object = body.Move({0.0f, 0.0f}, {0.0f, -20.0f}, 0, 10.0f, 30.0f);
    const auto segment = MakeStatic({-10.0f, -10.0f}, {10.0f, -10.0f});
    CollideStaticLineSegment(object, *segment, kLayerIndex);
    ASSERT_EQ(object.resultPool.lineSegmentCount, 1);
    const LNS_C& record = object.resultPool.lineSegmentResults[0];
    std::uint32_t local = 0;
    std::uint8_t layer = 0;
    std::uint8_t z = 0;
    UnpackCollisionId(record.id, local, layer, z);
    // The packed id carries the static's own id offset as expected here, the layer index passed to
    // the call, and the static's z; a static has no owner.
    EXPECT_EQ(local, static_cast<std::uint32_t>(segment->GetId()) + 3535u);
    EXPECT_EQ(layer, kLayerIndex);
    EXPECT_EQ(z, kStaticZ);
    EXPECT_EQ(record.userId, static_cast<std::uint32_t>(kStaticUserId));
    EXPECT_EQ(record.owner, nullptr);
    EXPECT_NEAR(record.contactOrientation, 15.0f, SweptTests::kTolerance); // a quarter of the turn
}

// At rest no depth is computed; the test checks the points where the shapes meet the static at the
// object's pose.
TEST(StaticSegmentIdle, AddsEveryMeetingPointAtTheOldPose)
{
    Body body;
    body.Segment({0.0f, -5.0f}, {0.0f, 5.0f}, 6).Circle({0.0f, 0.0f}, 5.0f, 7);
    // The object rests at (3, 0) turned by 20 degrees, and that pose is stored as the record's
    // contact position and orientation.
    DynamicObject& object = body.Rest({3.0f, 0.0f}, 20.0f);
    const auto segment = MakeStatic(kLeft, kRight);
    CollideStaticLineSegmentIdle(object, *segment, kLayerIndex);
    ASSERT_EQ(object.resultPool.lineSegmentCount, 1);
    const LNS_C& record = object.resultPool.lineSegmentResults[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, 3);
    // The segment, turned by 20 degrees about (3, 0), crosses at (3, 0); the circle at 3 +- 5.
    ExpectContact(record, 0, 3.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // The segment's crossing comes first, then the circle's two crossings, and every point takes
    // the static's normal (0, 1).
    ExpectContact(record, 1, -2.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    ExpectContact(record, 2, 8.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(record.myLineSegmentUserId[0], 6);
    EXPECT_EQ(record.myCircleUserId[1], 7);
    EXPECT_EQ(record.myCircleUserId[2], 7);
    ExpectPoint(record.contactPosition, 3.0f, 0.0f);
    EXPECT_FLOAT_EQ(record.contactOrientation, 20.0f);
}

// A moving segment lying along the static one reports its two ends rather than a single crossing.
TEST(StaticSegmentIdle, CollinearOverlapGivesBothEnds)
{
    Body body;
    body.Segment({-5.0f, 0.0f}, {5.0f, 0.0f}, 6);
    DynamicObject& object = body.Rest({0.0f, 0.0f});
    CollideStaticLineSegmentIdle(object, *MakeStatic(kLeft, kRight), kLayerIndex);
    ASSERT_EQ(object.resultPool.lineSegmentCount, 1);
    const LNS_C& record = object.resultPool.lineSegmentResults[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, 2);
    ExpectPoint(record.contactPoint[0], -5.0f, 0.0f);
    ExpectPoint(record.contactPoint[1], 5.0f, 0.0f);
}

// The circle at (0, 20) with radius 5 stays 15 clear of the line, so the pool is left as it was.
TEST(StaticSegmentIdle, NothingMetLeavesThePoolAsItWas)
{
    Body body;
    body.Circle({0.0f, 0.0f}, 5.0f, 7);
    DynamicObject& object = body.Rest({0.0f, 20.0f});
    CollideStaticLineSegmentIdle(object, *MakeStatic(kLeft, kRight), kLayerIndex);
    EXPECT_EQ(object.resultPool.lineSegmentCount, 0);
}

} // namespace StaticSegmentTests
