// Tests of a dynamic object against a static circle of its layer.

#include "SweptTestBodies.h"

#include "collision/Collision_StaticShapeTests.h"

#include <gtest/gtest.h>

namespace StaticCircleTests {

using namespace Collision2D;
using SweptTests::Body;
using SweptTests::ExpectContact;
using SweptTests::ExpectPoint;
using SweptTests::Shape;

constexpr std::uint8_t kLayerIndex = 2;
constexpr std::uint8_t kStaticZ = 9;
constexpr int kStaticUserId = 77;
constexpr int kShapeId = 5;

std::unique_ptr<StaticCollisionCircle> MakeStatic(const Math::Point2D& centre, float radius)
{
    auto circle = std::make_unique<StaticCollisionCircle>();
    circle->SetCircle(new Math::Circle2D(centre, radius));
    circle->SetUserId(kStaticUserId);
    circle->SetZCollision(kStaticZ);
    return circle;
}

constexpr Shape kCircleR5{{0, 0}, {}, 5.0f};
constexpr Shape kLevelFacingDown{{10, 0}, {-10, 0}, 0.0f};

struct SweptCase {
    const char* name;
    Shape shape;
    Math::Point2D from;
    Math::Point2D to;
    int stepCount; // 0: as the step preparation computes it
    float thickness;
    Math::Point2D centre; // of the static circle
    float radius;
    bool hit;
    float time = 0.0f; // within the step
    Math::Point2D point{};
    Math::Vector2D normal{};
    float penetration = 0.0f;
};

class StaticCircleSwept : public ::testing::TestWithParam<SweptCase> {};

TEST_P(StaticCircleSwept, RecordsTheEarliestContactOfTheFirstSubStepWithOne)
{
    const SweptCase& c = GetParam();
    Body body;
    c.shape.AddTo(body, kShapeId);
    body.Thickness(c.thickness);
    DynamicObject& object = body.Move(c.from, c.to, c.stepCount);
    const auto circle = MakeStatic(c.centre, c.radius);

    CollideStaticCircle(object, *circle, kLayerIndex);
    ASSERT_EQ(object.resultPool.circleCount, c.hit ? 1 : 0);
    if (!c.hit) {
        return;
    }
    const CIR_C& record = object.resultPool.circleResults[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, 1);
    ExpectContact(record, 0, c.point.x, c.point.y, c.normal.x, c.normal.y, c.penetration);
    const Math::Point2D position = c.from + (c.to - c.from) * c.time;
    ExpectPoint(record.contactPosition, position.x, position.y);
    EXPECT_EQ((c.shape.IsCircle() ? record.myCircleUserId : record.myLineSegmentUserId)[0], kShapeId);
}

INSTANTIATE_TEST_SUITE_P(
    StaticCircle, StaticCircleSwept,
    ::testing::Values(
        // The circles touch with the centre at (5, 0), a quarter of the way; at the end of
        // the step they overlap by 15.
        SweptCase{"HeadOn", kCircleR5, {0, 0}, {20, 0}, 0, 0, {15, 0}, 5, true, 0.25f, {10, 0}, {-1, 0}, 15.0f},
        // Sub-step 1 of 4 covers 10 units; touching after 3 of them: t = 0.075.
        SweptCase{"ThirtyPercentOfTheFirstOfFour", kCircleR5, {0, 0}, {40, 0}, 4, 0, {13, 0}, 5, true, 0.075f, {8, 0},
                  {-1, 0}, 37.0f},
        // Miss 8: touching with the centre at (9, 0); at the end (20, 0) the overlap along
        // (-0.6, -0.8) is 10 - 3.4.
        SweptCase{"Glancing", kCircleR5, {0, 0}, {20, 0}, 1, 0, {15, 8}, 5, true, 0.45f, {12, 4}, {-0.6f, -0.8f}, 6.6f},
        SweptCase{"PassingBy", kCircleR5, {0, 0}, {20, 0}, 0, 0, {15, 11}, 5, false},
        SweptCase{"MovingAway", kCircleR5, {0, 0}, {20, 0}, 0, 0, {-15, 0}, 5, false},
        // Overlapping by 3 at the start: the depth is taken from the start of the step.
        SweptCase{"OverlapWithinThickness", kCircleR5, {0, 0}, {20, 0}, 1, 4, {7, 0}, 5, true, 0.0f, {2, 0}, {-1, 0},
                  3.0f},
        SweptCase{"OverlapAsDeepAsThickness", kCircleR5, {0, 0}, {20, 0}, 1, 3, {7, 0}, 5, false},
        // A segment (front down) falls from y 10 to -2 onto the circle at (0, -5): its middle
        // entered the top after 10 of 12 units.
        SweptCase{"SegmentBroadside", kLevelFacingDown, {0, 10}, {0, -2}, 1, 0, {0, -5}, 5, true, 10.0f / 12.0f, {0, 0},
                  {0, 1}, 2.0f},
        SweptCase{"SegmentBackSideFirst", {{-10, 0}, {10, 0}, 0}, {0, 10}, {0, -2}, 1, 0, {0, -5}, 5, false},
        SweptCase{"SegmentTangentAtTheEnd", kLevelFacingDown, {0, 10}, {0, 0}, 1, 0, {0, -5}, 5, true, 1.0f, {0, 0},
                  {0, 1}, 0.0f},
        // Only the end (2, y) enters, at y = -5 + sqrt(21), after 10.41742 of 12.
        SweptCase{"SegmentEndPointEnters", {{10, 0}, {2, 0}, 0}, {0, 10}, {0, -2}, 1, 0, {0, -5}, 5, true, 0.868119f,
                  {2, -0.417424f}, {0.4f, 0.916515f}, 1.450455f},
        // The end (4, -2) lies exactly on the circle at the end of the sub-step.
        SweptCase{"SegmentEndPointOnTheCircle", {{10, 0}, {4, 0}, 0}, {0, 10}, {0, -2}, 1, 0, {0, -5}, 5, true, 1.0f,
                  {4, -2}, {0.8f, 0.6f}, 0.0f}),
    [](const ::testing::TestParamInfo<SweptCase>& info) { return info.param.name; });

TEST(StaticCircle, RecordNamesTheCircle)
{
    Body body;
    body.Circle({0.0f, 0.0f}, 5.0f, kShapeId);
    DynamicObject& object = body.Move({0.0f, 0.0f}, {20.0f, 0.0f});
    const auto circle = MakeStatic({15.0f, 0.0f}, 5.0f);
    CollideStaticCircle(object, *circle, kLayerIndex);
    ASSERT_EQ(object.resultPool.circleCount, 1);
    const CIR_C& record = object.resultPool.circleResults[0];
    std::uint32_t local = 0;
    std::uint8_t layer = 0;
    std::uint8_t z = 0;
    UnpackCollisionId(record.id, local, layer, z);
    EXPECT_EQ(local, static_cast<std::uint32_t>(circle->GetId()) + 535u);
    EXPECT_EQ(layer, kLayerIndex);
    EXPECT_EQ(z, kStaticZ);
    EXPECT_EQ(record.userId, static_cast<std::uint32_t>(kStaticUserId));
}

struct IdleCase {
    const char* name;
    Shape shape;
    Math::Point2D centre; // of the static circle, radius 5
    int points;
    Math::Point2D point0{};
    Math::Point2D point1{};
    Math::Vector2D normal{};
};

class StaticCircleIdle : public ::testing::TestWithParam<IdleCase> {};

TEST_P(StaticCircleIdle, AddsEveryMeetingPointAtTheOldPose)
{
    const IdleCase& c = GetParam();
    Body body;
    c.shape.AddTo(body, kShapeId);
    DynamicObject& object = body.Rest({0.0f, 0.0f});
    CollideStaticCircleIdle(object, *MakeStatic(c.centre, 5.0f), kLayerIndex);
    ASSERT_EQ(object.resultPool.circleCount, c.points > 0 ? 1 : 0);
    if (c.points == 0) {
        return;
    }
    const CIR_C& record = object.resultPool.circleResults[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, c.points);
    ExpectContact(record, 0, c.point0.x, c.point0.y, c.normal.x, c.normal.y, 0.0f);
    ExpectContact(record, 1, c.point1.x, c.point1.y, c.normal.x, c.normal.y, 0.0f);
    EXPECT_EQ((c.shape.IsCircle() ? record.myCircleUserId : record.myLineSegmentUserId)[1], kShapeId);
}

INSTANTIATE_TEST_SUITE_P(
    StaticCircle, StaticCircleIdle,
    ::testing::Values(
        // The normal is the segment's own direction (1, 0) turned by -90 degrees.
        IdleCase{"SegmentCutsTwice", {{-10, 0}, {10, 0}, 0}, {0, 0}, 2, {-5, 0}, {5, 0}, {0, -1}},
        // Both points take the normal from the static centre to the object circle's.
        IdleCase{"CirclesCross", kCircleR5, {6, 0}, 2, {3, 4}, {3, -4}, {-1, 0}},
        IdleCase{"CircleInside", {{1, 0}, {}, 1.0f}, {0, 0}, 0}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

} // namespace StaticCircleTests
