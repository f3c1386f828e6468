#pragma once

#include "core/Math_Point2D.h"

namespace Collision2D {

// The motion of a dynamic object over one step, from its old pose (time 0) to its current
// pose (time 1), and the three ways the swept tests place a point at a time t of the step.
// The object turns about its stored position (its centre offset plays no part here).
class StepMotion {
public:
    StepMotion(const Math::Point2D& oldPosition, const Math::Vector2D& motion, float oldOrientation, float rotation);

    // p given in the object's own coordinates, placed at time t: the position moved by
    // motion t plus p turned by the orientation at t.
    Math::Point2D TransformAt(const Math::Point2D& p, float t) const;
    // p turned by rotation t, then moved by motion t.
    Math::Point2D ApplyMotionAt(const Math::Point2D& p, float t) const;
    // p turned by -rotation t, then moved by -motion t (not the inverse of ApplyMotionAt).
    Math::Point2D ApplyNegatedMotionAt(const Math::Point2D& p, float t) const;

    // TransformAt of the origin, which no turn moves: the same value to the last bit,
    // without working out the turn's sine and cosine.
    Math::Point2D PositionAt(float t) const { return Math::Point2D() + (oldPosition_ + motion_ * t); }
    float OrientationAt(float t) const { return oldOrientation_ + rotation_ * t; }

    // The way back from point (of the object at the end of a sub-step of length h, seen from
    // the object's position pivot at that time) to where the same point of the object was at
    // the sub-step's start.
    Math::Vector2D BackwardWay(const Math::Point2D& point, const Math::Point2D& pivot, float h) const;
    // point carried with the object over the time t, turning about pivot.
    Math::Point2D CarriedAbout(const Math::Point2D& point, const Math::Point2D& pivot, float t) const;

private:
    Math::Point2D oldPosition_;
    Math::Vector2D motion_;
    float oldOrientation_;
    float rotation_;
};

} // namespace Collision2D
