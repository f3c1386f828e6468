#include "collision/Collision_GeometricCollision.h"

#include "collision/Collision_CircleCircleTests.h"
#include "collision/Collision_SegmentCircleTests.h"
#include "collision/Collision_SegmentSegmentTests.h"
#include "collision/Collision_ShapePoses.h"
#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SubStep.h"
#include "collision/Collision_SweptContact.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Collision2D {
namespace {

StepMotion MotionOf(const DynamicObject& object)
{
    return StepMotion(object.oldPosition, object.motion, object.oldOrientation, object.rotation);
}

void SetContactPose(DynamicObject& object, const Math::Point2D& position, float orientation)
{
    DGEO_C& record = object.resultPool.CurrentDGEO_C();
    record.contactPosition = position;
    record.contactOrientation = orientation;
}

void SetContactPoseAt(DynamicObject& object, float time)
{
    const StepMotion motion = MotionOf(object);
    SetContactPose(object, motion.PositionAt(time), motion.OrientationAt(time));
}

// One object's results within a sub-step of the both-moved case.
struct SubStepState {
    float best = kNoContactFraction;
    bool hit = false;
    bool anyHit = false;
};

using MovingTest = void (*)(DynamicObject&, DynamicObject&, const SubStep&, float&, float&, bool&, bool&);
using ShapeCount = std::size_t (DynamicObject::*)() const;

// A both-moved test, called on the owner or, reversed, on the other object, with the kinds
// of shape it sweeps of its first and its second object.
struct MovingTestCall {
    MovingTest test;
    bool reversed;
    ShapeCount firstShapes;
    ShapeCount secondShapes;
};

constexpr std::array<MovingTestCall, 4> kMovingTests{{
    {CollideLineSegmentsMoving, false, &DynamicObject::FrameLineSegmentCount, &DynamicObject::FrameLineSegmentCount},
    {CollideLineSegmentsCirclesMoving, false, &DynamicObject::FrameLineSegmentCount, &DynamicObject::FrameCircleCount},
    {CollideLineSegmentsCirclesMoving, true, &DynamicObject::FrameLineSegmentCount, &DynamicObject::FrameCircleCount},
    {CollideCirclesMoving, false, &DynamicObject::FrameCircleCount, &DynamicObject::FrameCircleCount},
}};

// A test with no shape to sweep on one side finds nothing; all it would do is store the
// step positions, which CollideBothMoving stores for every sub-step.
void RunMovingTest(const MovingTestCall& call, DynamicObject& self, DynamicObject& other, const SubStep& subStep,
                   SubStepState& a, SubStepState& b)
{
    const DynamicObject& first = call.reversed ? other : self;
    const DynamicObject& second = call.reversed ? self : other;
    if ((first.*call.firstShapes)() == 0 || (second.*call.secondShapes)() == 0) {
        return;
    }
    a.hit = false;
    b.hit = false;
    if (call.reversed) {
        call.test(other, self, subStep, b.best, a.best, b.hit, a.hit);
    } else {
        call.test(self, other, subStep, a.best, b.best, a.hit, b.hit);
    }
    a.anyHit = a.anyHit || a.hit;
    b.anyHit = b.anyHit || b.hit;
}

bool CollideBothMoving(DynamicObject& self, DynamicObject& other)
{
    const std::int32_t count = self.stepCount > other.stepCount ? self.stepCount : other.stepCount;
    for (std::int32_t i = 1; i <= count; ++i) {
        const SubStep subStep = SubStep::Of(i, count);
        // The segment sweeps store both step positions at the sub-step's end before they
        // test, and the circle sweeps pivot on them.
        ShapePoses(self).StoreStepPosition(subStep.End());
        ShapePoses(other).StoreStepPosition(subStep.End());
        SubStepState a;
        SubStepState b;
        for (const MovingTestCall& call : kMovingTests) {
            RunMovingTest(call, self, other, subStep, a, b);
        }
        if (a.anyHit) {
            const float time = subStep.TimeAt(a.best);
            SetContactPoseAt(self, time);
            if (!b.anyHit) {
                SetContactPoseAt(other, time);
            }
        }
        if (b.anyHit) {
            const float time = subStep.TimeAt(b.best);
            SetContactPoseAt(other, time);
            if (!a.anyHit) {
                SetContactPoseAt(self, time);
            }
        }
        if (a.anyHit || b.anyHit) {
            return true;
        }
    }
    return false;
}

bool CollideSelfMoving(DynamicObject& self, DynamicObject& other)
{
    const std::int32_t count = self.stepCount;
    for (std::int32_t i = 1; i <= count; ++i) {
        const SubStep subStep = SubStep::Of(i, count);
        float best = kNoContactFraction;
        bool touched = CollideLineSegments(self, other, subStep, best);
        touched = CollideLineSegmentsCircles(self, other, subStep, best) || touched;
        touched = CollideCirclesLineSegments(self, other, subStep, best) || touched;
        touched = CollideCircles(self, other, subStep, best) || touched;
        if (touched) {
            SetContactPoseAt(self, subStep.TimeAt(best));
            SetContactPose(other, other.oldPosition, other.oldOrientation);
            return true;
        }
    }
    return false;
}

bool CollideAtRest(DynamicObject& self, DynamicObject& other)
{
    bool touched = CollideLineSegmentsIdle(self, other);
    touched = CollideLineSegmentsCirclesIdle(self, other) || touched;
    touched = CollideCirclesLineSegmentsIdle(self, other) || touched;
    touched = CollideCirclesIdle(self, other) || touched;
    if (touched) {
        SetContactPose(self, self.oldPosition, self.oldOrientation);
        SetContactPose(other, other.oldPosition, other.oldOrientation);
    }
    return touched;
}

// Names the other object in the current record and commits it.
void CommitMeeting(DynamicObject& object, const DynamicObject& other, std::uint8_t layerIndex)
{
    DGEO_C& record = object.resultPool.CurrentDGEO_C();
    record.id = PackCollisionId(static_cast<std::uint32_t>(other.slotIndex) + kDynamicObjectBase, layerIndex,
                                other.zCollision);
    record.owner = other.GetOwner();
    object.resultPool.NextDGEO_C();
}

// How far the object's circles reach from its position wherever the tests place them:
// turned about the position in the sweeps, about the centre offset in the copies at the
// old pose.
float CircleReach(const DynamicObject& object)
{
    const float offset = object.centerOffset.Length();
    float reach = 0.0f;
    for (std::size_t k = 0; k < object.FrameCircleCount(); ++k) {
        const Math::Circle2D& circle = *object.frameCircles[k];
        const float fromPosition =
            std::max(circle.center.Length(), offset + (circle.center - object.centerOffset).Length());
        reach = std::max(reach, fromPosition + std::abs(circle.radius));
    }
    return reach;
}

float DistanceSquaredToSegment(const Math::Point2D& point, const Math::Point2D& a, const Math::Point2D& b)
{
    const Math::Vector2D along = b - a;
    const float lengthSquared = Math::DotProduct(along, along);
    const float t = lengthSquared > 0.0f ? std::clamp(Math::DotProduct(point - a, along) / lengthSquared, 0.0f, 1.0f)
                                         : 0.0f;
    const Math::Vector2D apart = point - (a + along * t);
    return Math::DotProduct(apart, apart);
}

bool SegmentsCross(const Math::Point2D& a, const Math::Point2D& b, const Math::Point2D& c, const Math::Point2D& d)
{
    const auto opposite = [](float u, float v) { return (u > 0.0f && v < 0.0f) || (u < 0.0f && v > 0.0f); };
    return opposite(Math::CrossProduct(b - a, c - a), Math::CrossProduct(b - a, d - a))
           && opposite(Math::CrossProduct(d - c, a - c), Math::CrossProduct(d - c, b - c));
}

// The square of the shortest distance between the segments ab and cd.
float SegmentsDistanceSquared(const Math::Point2D& a, const Math::Point2D& b, const Math::Point2D& c,
                              const Math::Point2D& d)
{
    if (SegmentsCross(a, b, c, d)) {
        return 0.0f;
    }
    return std::min({DistanceSquaredToSegment(a, c, d), DistanceSquaredToSegment(b, c, d),
                     DistanceSquaredToSegment(c, a, b), DistanceSquaredToSegment(d, a, b)});
}

// Whether two objects made only of circles stay too far apart to touch anywhere in the
// step. Each object's circles lie within its reach of its position, which runs straight
// from the old position over the motion, so circles that touch bring the two position
// paths within the sum of the reaches. The margin, far above float rounding at the
// coordinates involved, keeps every pair that comes close for the exact tests; a
// non-finite pose never compares as apart.
bool CirclesStayApart(const DynamicObject& self, const DynamicObject& other)
{
    if (self.FrameLineSegmentCount() != 0 || other.FrameLineSegmentCount() != 0) {
        return false;
    }
    const Math::Point2D selfEnd = self.oldPosition + self.motion;
    const Math::Point2D otherEnd = other.oldPosition + other.motion;
    const float reach = CircleReach(self) + CircleReach(other);
    const float scale = std::max({std::abs(self.oldPosition.x), std::abs(self.oldPosition.y), std::abs(selfEnd.x),
                                  std::abs(selfEnd.y), std::abs(other.oldPosition.x), std::abs(other.oldPosition.y),
                                  std::abs(otherEnd.x), std::abs(otherEnd.y), reach});
    const float limit = reach + 1.0e-3f * (1.0f + scale);
    return SegmentsDistanceSquared(self.oldPosition, selfEnd, other.oldPosition, otherEnd) > limit * limit;
}

// What the tests leave of a pair that meets nowhere: each object that moved gets the
// step position LeaveStepPosition gives it for SweepSubSteps.
void SkipGeometric(DynamicObject& self, DynamicObject& other)
{
    if (!self.moved) {
        return;
    }
    const std::int32_t count = SweepSubSteps(self.stepCount, other.moved, other.stepCount);
    LeaveStepPosition(self, count);
    if (other.moved) {
        LeaveStepPosition(other, count);
    }
}

bool RunTests(DynamicObject& self, DynamicObject& other)
{
    if (CirclesStayApart(self, other)) {
        SkipGeometric(self, other);
        return false;
    }
    if (self.moved) {
        return other.moved ? CollideBothMoving(self, other) : CollideSelfMoving(self, other);
    }
    return !other.moved && self.updateOnIdle && CollideAtRest(self, other);
}

} // namespace

void LeaveStepPosition(DynamicObject& object, std::int32_t count)
{
    object.stepPosition = MotionOf(object).PositionAt(SubStep::Of(count, count).End());
}

void CollideGeometric(DynamicObject& self, DynamicObject& other, std::uint8_t layerIndex)
{
    if (RunTests(self, other)) {
        CommitMeeting(self, other, layerIndex);
        CommitMeeting(other, self, layerIndex);
    }
}

} // namespace Collision2D
