#include "collision/Collision_BoundingRectangleTest.h"

#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SubStep.h"

namespace Collision2D {
namespace {

// One object's rectangle moving through the step.
class MovingRectangle {
public:
    explicit MovingRectangle(DynamicObject& object)
        : object_(object), motion_(object.oldPosition, object.motion, object.oldOrientation, object.rotation)
    {
        object_.stepBoundingRectangle = object_.oldBoundingRectangle;
    }

    // The rectangle at the end of the sub-step; the object's stepPosition follows it. A
    // rectangle that does not turn is the last one moved by the sub-step's share of the
    // motion; one that turns is the frame's rectangle placed at the pose of that time.
    QelRect AdvanceTo(const SubStep& subStep)
    {
        const float time = subStep.End();
        object_.stepPosition = motion_.PositionAt(time);
        QelRect rectangle;
        if (object_.rotation == 0.0f) {
            const Math::Vector2D shift = object_.motion * subStep.h;
            TransformBoundingRectangle(object_.stepBoundingRectangle, rectangle, shift.x, shift.y, 0.0f);
        } else {
            TransformBoundingRectangle(object_.boundingRectangle, rectangle, object_.stepPosition.x,
                                       object_.stepPosition.y, motion_.OrientationAt(time));
        }
        return rectangle;
    }

    void Keep(const QelRect& rectangle) { object_.stepBoundingRectangle = rectangle; }

    // Commits the meeting with the other object into this object's pool.
    void RecordMeeting(const DynamicObject& other, const QelRect& intersection, float time, std::uint8_t layerIndex)
    {
        BRECT_C& record = object_.resultPool.CurrentRectangleResult();
        record.owner = other.GetOwner();
        record.id = PackCollisionId(static_cast<std::uint32_t>(other.slotIndex) + kDynamicObjectBase, layerIndex,
                                    other.zCollision);
        record.rectangleIntersection = intersection;
        record.contactPosition = object_.stepPosition;
        record.contactOrientation = motion_.OrientationAt(time);
        object_.resultPool.NextRectangleResult();
    }

private:
    DynamicObject& object_;
    StepMotion motion_;
};

} // namespace

void CollideBoundingRectangle(DynamicObject& self, DynamicObject& other, std::uint8_t layerIndex)
{
    MovingRectangle a(self);
    MovingRectangle b(other);
    const std::int32_t count = self.stepCount > other.stepCount ? self.stepCount : other.stepCount;
    for (std::int32_t i = 1; i <= count; ++i) {
        const SubStep subStep = SubStep::Of(i, count);
        const QelRect rectangleA = a.AdvanceTo(subStep);
        const QelRect rectangleB = b.AdvanceTo(subStep);
        QelRect intersection;
        if (RectangleIntersection(rectangleA, rectangleB, intersection)) {
            a.RecordMeeting(other, intersection, subStep.End(), layerIndex);
            b.RecordMeeting(self, intersection, subStep.End(), layerIndex);
            return;
        }
        a.Keep(rectangleA);
        b.Keep(rectangleB);
    }
}

} // namespace Collision2D
