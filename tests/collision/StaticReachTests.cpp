#include "SweptTestBodies.h"
#include "TestActors.h"

#include "collision/Collision_Engine.h"
#include "collision/Collision_GeometricCollision.h"
#include "collision/Collision_StaticReach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using namespace Collision2D;
using CollisionTests::TestActor;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool IsUnbounded(const QelRect& box)
{
    return box.left == -kInfinity && box.right == kInfinity && box.bottom == -kInfinity && box.top == kInfinity;
}

// An object whose frame has a segment from (-10, 0) to (10, 0) and a circle of radius 4 at
// (0, 5), with a bounding rectangle far smaller than its shapes.
class StaticReachTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CollisionFrame& frame = test.AddFrame();
        frame.SetBoundingRectangle(QelRect(1, -1, 1, -1), false);
        frame.AddCollisionLineSegment(Math::Point2D(-10, 0), Math::Point2D(10, 0), 1, false);
        frame.AddCollisionCircle(Math::Point2D(0, 5), 4, 2, false);
        object.AddCollisionData(&test.actor, 0, 0);
        object.SetCollisionThickness(3);
    }

    void Step(const Math::Point2D& from, const Math::Point2D& to, float fromDegrees = 0, float toDegrees = 0)
    {
        CollisionTests::PrepareStepBetween(object, from, to, fromDegrees, toDegrees);
    }

    TestActor test;
    DynamicObject object;
};

} // namespace

TEST_F(StaticReachTest, AnObjectAtRestReachesItsShapesNotItsBoundingRectangle)
{
    Step(Math::Point2D(100, 100), Math::Point2D(100, 100));
    const QelRect reach = StaticReach(object);
    // Shapes: x from 90 to 110, y from 100 to 109; the margin adds a little over one unit.
    EXPECT_LE(reach.left, 90.0f);
    EXPECT_GE(reach.left, 88.0f);
    EXPECT_GE(reach.right, 110.0f);
    EXPECT_LE(reach.right, 112.0f);
    EXPECT_LE(reach.bottom, 100.0f);
    EXPECT_GE(reach.bottom, 98.0f);
    EXPECT_GE(reach.top, 109.0f);
    EXPECT_LE(reach.top, 111.0f);
}

TEST_F(StaticReachTest, AMovingObjectReachesItsWholeWayWidenedByThicknessAndSubStepTravel)
{
    Step(Math::Point2D(0, 0), Math::Point2D(40, 0)); // 40 sub-steps of one unit
    ASSERT_EQ(object.stepCount, 20); // the default cap
    const QelRect reach = StaticReach(object);
    // Shapes from x = -10 to x = 50; widened by thickness 3 and a sub-step's travel of 2.
    EXPECT_LE(reach.left, -15.0f);
    EXPECT_GE(reach.right, 55.0f);
    EXPECT_LE(reach.bottom, -5.0f);
    EXPECT_GE(reach.top, 14.0f);
    EXPECT_GE(reach.left, -17.0f);
    EXPECT_LE(reach.right, 57.0f);
}

TEST_F(StaticReachTest, ATurningObjectReachesWhatItsSegmentSweeps)
{
    Step(Math::Point2D(0, 0), Math::Point2D(0, 0), 0, 90); // the segment turns to the y axis
    const QelRect reach = StaticReach(object);
    EXPECT_LE(reach.left, -10.0f);
    EXPECT_GE(reach.right, 10.0f);
    EXPECT_LE(reach.bottom, -10.0f);
    EXPECT_GE(reach.top, 10.0f);
    EXPECT_FALSE(IsUnbounded(reach));
}

TEST_F(StaticReachTest, NoBoundIsGivenWhereTheTestsFollowNoGeometry)
{
    Step(Math::Point2D(0, 0), Math::Point2D(0, 0), 0, 720); // 36 degrees per sub-step at the cap of 20
    EXPECT_TRUE(IsUnbounded(StaticReach(object)));

    Step(Math::Point2D(0, 0), Math::Point2D(5, 0));
    object.SetCollisionThickness(kNaN);
    EXPECT_TRUE(IsUnbounded(StaticReach(object)));

    CollisionFrame& dotFrame = test.AddFrame();
    dotFrame.AddCollisionLineSegment(Math::Point2D(1, 1), Math::Point2D(1, 1), 1, false);
    DynamicObject dot;
    dot.AddCollisionData(&test.actor, 0, 0);
    dot.SetCurrentCollisionFrame(0, 1, false, false);
    dot.SetPosition(Math::Point2D(5, 0));
    dot.PrepareStep();
    EXPECT_TRUE(IsUnbounded(StaticReach(dot)));
}

TEST(StaticShapeBoxTest, BoxesOfStaticShapes)
{
    const QelRect circle = StaticShapeBox(Math::Circle2D(Math::Point2D(10, 20), -5));
    EXPECT_EQ(circle.left, 5.0f);
    EXPECT_EQ(circle.right, 15.0f);
    EXPECT_EQ(circle.bottom, 15.0f);
    EXPECT_EQ(circle.top, 25.0f);
    const QelRect segment = StaticShapeBox(Math::LineSegment2D(Math::Point2D(30, -4), Math::Point2D(10, 6)));
    EXPECT_EQ(segment.left, 10.0f);
    EXPECT_EQ(segment.right, 30.0f);
    EXPECT_EQ(segment.bottom, -4.0f);
    EXPECT_EQ(segment.top, 6.0f);
    EXPECT_TRUE(IsUnbounded(StaticShapeBox(Math::LineSegment2D(Math::Point2D(3, 3), Math::Point2D(3, 3)))));
    EXPECT_TRUE(IsUnbounded(StaticShapeBox(Math::Circle2D(Math::Point2D(kNaN, 0), 1))));
}

TEST(StaticShapeBoxTest, OnlyAGapPartsTwoBoxes)
{
    const QelRect box(10, 0, 10, 0);
    struct Case {
        QelRect other;
        bool apart;
    };
    const Case cases[] = {
        {QelRect(10, 11, 20, 0), true},   {QelRect(10, -20, -1, 0), true}, {QelRect(30, 0, 10, 11), true},
        {QelRect(-1, 0, 10, -9), true},   {QelRect(10, 10, 20, 0), false}, {QelRect(5, 2, 3, 4), false},
        {QelRect(kNaN, kNaN, kNaN, kNaN), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxesApart(box, c.other), c.apart) << c.other.left << " " << c.other.right;
        EXPECT_EQ(BoxesApart(c.other, box), c.apart) << c.other.left << " " << c.other.right;
    }
}

// A frame's bounding rectangle decides the cells, not which statics in them can be met.
TEST(StaticReachPassTest, AStaticOutsideTheBoundingRectangleIsStillMetByTheShapes)
{
    CollisionEngine engine;
    engine.Clear();
    engine.AddLayer();
    engine.SetGrid(0, Math::Vector2D(-400, -300), 800, 600, 100);
    TestActor test;
    CollisionFrame& frame = test.AddFrame();
    frame.SetBoundingRectangle(QelRect(1, -1, 1, -1), false);
    frame.AddCollisionCircle(Math::Point2D(0, 0), 20, 1, false);
    auto object = std::make_unique<DynamicObject>();
    object->AddCollisionData(&test.actor, 0, 0);
    object->SetCollisionType(1);
    object->SetCanCollid(0, true);
    object->SetPosition(Math::Point2D(10, 10));
    object->ResetMotion();
    const CollisionId mover = engine.AddObject(std::move(object), 0, Math::Vector2D(10, 10));
    auto circle = std::make_unique<StaticCollisionCircle>();
    circle->SetCircle(new Math::Circle2D(Math::Point2D(50, 10), 5));
    engine.AddObject(std::move(circle), 0, Math::Vector2D());

    engine.SetObjectPosition(mover, Math::Vector2D(30, 10));
    engine.Update(0.016f);
    const CollisionResultPool& pool = *engine.GetResultPool(mover);
    ASSERT_EQ(pool.circleCount, 1);
    EXPECT_NEAR(pool.circleResults[0].contactPosition.x, 25, 1e-3f);
}

// The boxes that let the layer pass skip a pair of moving dynamic objects: every pair the
// swept tests find meeting has boxes that overlap.
namespace PairReachTests {

using namespace Collision2D;
using SweptTests::Body;

// One object of a pair: its shapes in its own coordinates and its step.
struct Pose {
    std::vector<std::pair<Math::Point2D, Math::Point2D>> segments;
    std::vector<std::pair<Math::Point2D, float>> circles;
    Math::Vector2D centreOffset;
    float thickness = 0.0f;
    Math::Point2D from;
    Math::Point2D to;
    float fromDegrees = 0.0f;
    float toDegrees = 0.0f;
};

// A body taking the step, moved as a whole by shift.
void Build(Body& body, const Pose& pose, const Math::Vector2D& shift)
{
    int userId = 1;
    for (const auto& [first, second] : pose.segments) {
        body.Segment(first, second, userId++);
    }
    for (const auto& [centre, radius] : pose.circles) {
        body.Circle(centre, radius, userId++);
    }
    body.Thickness(pose.thickness);
    body.object.SetCenter(pose.centreOffset);
    body.Move(pose.from + shift, pose.to + shift, 0, pose.fromDegrees, pose.toDegrees);
}

struct Outcome {
    bool met = false;
    bool apart = false;
};

Outcome Collide(const Pose& a, const Pose& b, const Math::Vector2D& shiftOfB)
{
    Body first;
    Body second;
    Build(first, a, {});
    Build(second, b, shiftOfB);
    first.object.slotIndex = 1;
    second.object.slotIndex = 2;
    Outcome outcome;
    outcome.apart = BoxesApart(PairReach(first.object), PairReach(second.object));
    CollideGeometric(first.object, second.object, 1);
    outcome.met = first.object.resultPool.geometricCount != 0 || second.object.resultPool.geometricCount != 0;
    return outcome;
}

// Random objects with up to two segments and two circles, turned, offset, thick and fast
// enough for sub-steps of different counts and for the other's end points carried far by
// a turn.
class RandomPoses {
public:
    Pose Next(bool mayRest)
    {
        Pose pose;
        const float size = Chance(4) ? 150.0f : 20.0f;
        const int segments = Integer(0, 2);
        const int circles = segments == 0 ? Integer(1, 2) : Integer(0, 2);
        for (int k = 0; k < segments; ++k) {
            pose.segments.emplace_back(Point(size), Point(size));
        }
        for (int k = 0; k < circles; ++k) {
            pose.circles.emplace_back(Point(size), Real(0.1f, 12.0f));
        }
        pose.centreOffset = Chance(2) ? Math::Vector2D(Real(-15, 15), Real(-15, 15)) : Math::Vector2D();
        pose.thickness = Chance(3) ? Real(0.0f, 5.0f) : 0.0f;
        pose.from = Point(50.0f);
        pose.fromDegrees = Real(-180, 180);
        if (mayRest && Chance(4)) {
            pose.to = pose.from;
            pose.toDegrees = pose.fromDegrees;
            return pose;
        }
        const float travel = Chance(2) ? 4.0f : 50.0f;
        pose.to = pose.from + Math::Vector2D(Real(-travel, travel), Real(-travel, travel));
        pose.toDegrees = pose.fromDegrees + (Chance(2) ? Real(-120, 120) : 0.0f);
        return pose;
    }

    float Real(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    int Integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int oneIn) { return Integer(1, oneIn) == 1; }

private:
    Math::Point2D Point(float size) { return {Real(-size, size), Real(-size, size)}; }

    std::mt19937 random_{20261215};
};

// B approaches A from one side in small steps, from boxes a few units apart, until the
// tests find the two meeting; there the boxes must overlap.
TEST(PairReach, PairsThatMeetNeverHaveBoxesApart)
{
    RandomPoses poses;
    int meetings = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const Pose a = poses.Next(false);
        const Pose b = poses.Next(true);
        Body first;
        Body second;
        Build(first, a, {});
        Build(second, b, {});
        const QelRect reachA = PairReach(first.object);
        const QelRect reachB = PairReach(second.object);
        if (!std::isfinite(reachA.left) || !std::isfinite(reachB.left)) {
            continue;
        }
        // Start with B's box 3 units to the right of A's, level with it, and move left.
        const Math::Vector2D start(reachA.right - reachB.left + 3.0f, poses.Real(-30, 30));
        for (int k = 0; k < 250; ++k) {
            const Outcome outcome = Collide(a, b, start - Math::Vector2D(0.4f * static_cast<float>(k), 0.0f));
            if (outcome.met) {
                EXPECT_FALSE(outcome.apart) << "trial " << trial << " step " << k;
                ++meetings;
                break;
            }
        }
    }
    // Enough pairs meet for the check to mean something.
    EXPECT_GT(meetings, 25) << meetings;
}

// A segment of 100 turning by 60 degrees about its end sweeps a fan; a small circle inside
// the fan is met, one beyond the fan's box is not, and lies apart.
TEST(PairReach, ATurningSegmentReachesTheFanItSweeps)
{
    Pose segment;
    segment.segments.emplace_back(Math::Point2D(0, 0), Math::Point2D(100, 0));
    segment.to = Math::Point2D(0, 0);
    segment.toDegrees = 60.0f; // its front (+y) leads the turn
    Pose circle;
    circle.circles.emplace_back(Math::Point2D(0, 0), 2.0f);
    circle.from = Math::Point2D(80.0f * std::cos(0.5f), 80.0f * std::sin(0.5f));
    circle.to = circle.from;
    const Outcome inside = Collide(segment, circle, {});
    EXPECT_TRUE(inside.met);
    EXPECT_FALSE(inside.apart);
    const Outcome beyond = Collide(segment, circle, Math::Vector2D(0.0f, 80.0f));
    EXPECT_FALSE(beyond.met);
    EXPECT_TRUE(beyond.apart);
}

} // namespace PairReachTests
