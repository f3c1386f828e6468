#include "collision/Collision_GeometricCollision.h"

#include "collision/Collision_CircleCircleTests.h"
#include "collision/Collision_SegmentCircleTests.h"
#include "collision/Collision_SegmentSegmentTests.h"
#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SubStep.h"
#include "collision/Collision_SweptContact.h"

#include <array>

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
    float best = NoContactFraction;
    bool hit = false;
    bool anyHit = false;
};

using MovingTest = void (*)(DynamicObject&, DynamicObject&, const SubStep&, float&, float&, bool&, bool&);

// A both-moved test, called on the owner or, reversed, on the other object.
struct MovingTestCall {
    MovingTest test;
    bool reversed;
};

constexpr std::array<MovingTestCall, 4> MovingTests{{
    {CollideLineSegmentsMoving, false},
    {CollideLineSegmentsCirclesMoving, false},
    {CollideLineSegmentsCirclesMoving, true},
    {CollideCirclesMoving, false},
}};

void RunMovingTest(const MovingTestCall& call, DynamicObject& self, DynamicObject& other, const SubStep& subStep,
                   SubStepState& a, SubStepState& b)
{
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
        SubStepState a;
        SubStepState b;
        for (const MovingTestCall& call : MovingTests) {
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
        float best = NoContactFraction;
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
    record.id = PackCollisionId(static_cast<std::uint32_t>(other.slotIndex) + DynamicObjectBase, layerIndex,
                                other.zCollision);
    record.owner = other.GetOwner();
    object.resultPool.NextDGEO_C();
}

bool RunTests(DynamicObject& self, DynamicObject& other)
{
    if (self.moved) {
        return other.moved ? CollideBothMoving(self, other) : CollideSelfMoving(self, other);
    }
    return !other.moved && self.updateOnIdle && CollideAtRest(self, other);
}

} // namespace

void CollideGeometric(DynamicObject& self, DynamicObject& other, std::uint8_t layerIndex)
{
    if (RunTests(self, other)) {
        CommitMeeting(self, other, layerIndex);
        CommitMeeting(other, self, layerIndex);
    }
}

} // namespace Collision2D
