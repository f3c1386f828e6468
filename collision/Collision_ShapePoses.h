#pragma once

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SegmentCircleSweep.h"
#include "collision/Collision_SegmentSweep.h"
#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SubStep.h"

#include <cstddef>
#include <cstdint>

namespace Collision2D {

// The shapes of a dynamic object's current frame as the swept tests place them within a
// step. Shape k is the frame's k-th segment or circle, with its flip variant in the frame's
// own coordinates, its copy at the old pose and its scratch copy at the end of the sub-step
// being tested. A shape at the start of a sub-step is the old-pose copy in the first
// sub-step and the frame shape carried to that time in later ones; a shape at the end of a
// sub-step is carried there and written into the scratch copy. A circle's radius is always
// that of the current frame's circle.
class ShapePoses {
public:
    explicit ShapePoses(DynamicObject& object);

    DynamicObject& Object() const { return object_; }
    const StepMotion& Motion() const { return motion_; }
    float Thickness() const { return object_.collisionThickness; }
    DGEO_C& CurrentGeometricResult() const { return object_.resultPool.CurrentDGEO_C(); }

    // The object's position at time t; StoreStepPosition also keeps it as stepPosition.
    Math::Point2D PositionAt(float t) const { return motion_.PositionAt(t); }
    Math::Point2D StoreStepPosition(float t) const;

    std::size_t SegmentCount() const { return object_.FrameLineSegmentCount(); }
    std::int32_t SegmentUserId(std::size_t k) const;
    const Math::LineSegment2D& LocalSegment(std::size_t k) const { return *object_.frameLineSegments[k]; }
    // At the old pose: the segment of an object at rest.
    const Math::LineSegment2D& RestingSegment(std::size_t k) const { return object_.startLineSegments[k]; }
    Math::LineSegment2D SegmentAtStart(std::size_t k, const SubStep& subStep) const;
    Math::LineSegment2D SegmentAtEnd(std::size_t k, const SubStep& subStep) const;

    std::size_t CircleCount() const { return object_.FrameCircleCount(); }
    std::int32_t CircleUserId(std::size_t k) const;
    float Radius(std::size_t k) const { return object_.frameCircles[k]->radius; }
    const Math::Point2D& LocalCentre(std::size_t k) const { return object_.frameCircles[k]->center; }
    // At the old pose: the circle of an object at rest.
    Math::Circle2D RestingCircle(std::size_t k) const;
    Math::Point2D CentreAtStart(std::size_t k, const SubStep& subStep) const;
    Math::Point2D CentreAtEnd(std::size_t k, const SubStep& subStep) const;
    Math::Point2D CentreAtEndOfStep(std::size_t k) const { return motion_.TransformAt(LocalCentre(k), 1.0f); }

    // What the sweeps take of the object within a sub-step: its motion pivoting on the
    // stepPosition stored for the sub-step, segment k between the object's positions at the
    // sub-step's ends (its end pose written into the scratch copy), circle k likewise.
    SubStepMotion MotionWithin(const SubStep& subStep) const;
    MovingSegment SegmentWithin(std::size_t k, const SubStep& subStep, const Math::Point2D& startPosition,
                                const Math::Point2D& endPosition) const;
    SweptCircle CircleWithin(std::size_t k, const SubStep& subStep) const;

private:
    Math::LineSegment2D SegmentAt(std::size_t k, float t) const;

    DynamicObject& object_;
    StepMotion motion_;
};

} // namespace Collision2D
