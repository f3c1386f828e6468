/*
 * Places a dynamic object's frame shapes in time using a StepMotion built once from the object's
 * old position, old orientation, motion and rotation. Local shapes are carried to a time t by
 * transforming each point. Start poses reuse the old-pose copies in the first sub-step. End poses
 * and stepPosition are written back into the object, and the sub-step bundles read them.
 */
#include "collision/Collision_ShapePoses.h"

namespace Collision2D {

// The motion is captured here, so later changes to the object's motion fields are not seen by this
// instance.
ShapePoses::ShapePoses(DynamicObject& object)
    : object_(object), motion_(object.oldPosition, object.motion, object.oldOrientation, object.rotation)
{
}

Math::Point2D ShapePoses::StoreStepPosition(float t) const
{
    // MotionWithin reads this stored value, so it must be called for the sub-step before
    // MotionWithin.
    object_.stepPosition = PositionAt(t);
    return object_.stepPosition;
}

std::int32_t ShapePoses::SegmentUserId(std::size_t k) const
{
    // Taken from the current frame; k must be below SegmentCount.
    return object_.currentFrame->lineSegments[k]->GetUserId();
}

Math::LineSegment2D ShapePoses::SegmentAt(std::size_t k, float t) const
{
    const Math::LineSegment2D& local = LocalSegment(k);
    // Both end points are carried at the same time t, so the segment keeps its length.
    return Math::LineSegment2D(motion_.TransformAt(local.a, t), motion_.TransformAt(local.b, t));
}

Math::LineSegment2D ShapePoses::SegmentAtStart(std::size_t k, const SubStep& subStep) const
{
    // In the first sub-step the stored old-pose copy is used instead of recomputing the pose at
    // the start time.
    return subStep.IsFirst() ? RestingSegment(k) : SegmentAt(k, subStep.Start());
}

Math::LineSegment2D ShapePoses::SegmentAtEnd(std::size_t k, const SubStep& subStep) const
{
    // Each call overwrites the scratch copy of segment k.
    object_.stepLineSegments[k] = SegmentAt(k, subStep.End());
    return object_.stepLineSegments[k];
}

std::int32_t ShapePoses::CircleUserId(std::size_t k) const
{
    return object_.currentFrame->circles[k]->GetUserId();
}

Math::Circle2D ShapePoses::RestingCircle(std::size_t k) const
{
    return Math::Circle2D(object_.startCircles[k].center, Radius(k));
}

Math::Point2D ShapePoses::CentreAtStart(std::size_t k, const SubStep& subStep) const
{
    // Same choice as for segments: the old-pose centre in the first sub-step, otherwise the local
    // centre carried to the start time.
    return subStep.IsFirst() ? object_.startCircles[k].center : motion_.TransformAt(LocalCentre(k), subStep.Start());
}

Math::Point2D ShapePoses::CentreAtEnd(std::size_t k, const SubStep& subStep) const
{
    object_.stepCircles[k].center = motion_.TransformAt(LocalCentre(k), subStep.End());
    return object_.stepCircles[k].center;
}

SubStepMotion ShapePoses::MotionWithin(const SubStep& subStep) const
{
    return SubStepMotion{motion_, object_.stepPosition, subStep.h, subStep.RestAfterEnd()};
}

MovingSegment ShapePoses::SegmentWithin(std::size_t k, const SubStep& subStep, const Math::Point2D& startPosition,
                                        const Math::Point2D& endPosition) const
{
    // The values follow the field order of MovingSegment; building it writes segment k's end pose
    // into the scratch copy.
    return MovingSegment{motion_,
                         subStep.h,
                         subStep.RestFromStart(),
                         startPosition,
                         endPosition,
                         SegmentAtStart(k, subStep),
                         SegmentAtEnd(k, subStep),
                         LocalSegment(k)};
}

SweptCircle ShapePoses::CircleWithin(std::size_t k, const SubStep& subStep) const
{
    // The last value is the centre at time 1, the end of the whole step, not of the sub-step.
    return SweptCircle{CentreAtStart(k, subStep), CentreAtEnd(k, subStep), Radius(k), CentreAtEndOfStep(k)};
}

} // namespace Collision2D
