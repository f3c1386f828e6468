/*
 * Places points along one step's motion, a translation plus a turn in degrees that both scale
 * linearly with t. TransformAt gives a frame point's world place at time t. ApplyMotionAt and
 * ApplyNegatedMotionAt move a point by the motion up to t, forward or backward. BackwardWay and
 * CarriedAbout apply that motion relative to a pivot.
 */
#include "collision/Collision_StepMotion.h"

#include "core/Math_Matrix3x3.h"

namespace Collision2D {
namespace {

// Translation(offset) * Rotation(degrees) applied to p. Without a turn the matrix is a pure
// translation and gives exactly p + offset, which most objects (never turning) take.
Math::Point2D TurnThenMove(const Math::Point2D& p, float degrees, const Math::Vector2D& offset)
{
    // Only an exact zero turn skips the matrix.
    if (degrees == 0.0f) {
        return p + offset;
    }
    const Math::Matrix3x3 pose = Math::Matrix3x3::Translation(offset) * Math::Matrix3x3::Rotation(degrees);
    return Math::Matrix3x3::TransformPoint(pose, p);
}

} // namespace

StepMotion::StepMotion(const Math::Point2D& oldPosition, const Math::Vector2D& motion, float oldOrientation,
                       float rotation)
    : oldPosition_(oldPosition), motion_(motion), oldOrientation_(oldOrientation), rotation_(rotation)
{
}

Math::Point2D StepMotion::TransformAt(const Math::Point2D& p, float t) const
{
    // The offset is the old position plus motion·t. With old (1,1), motion (4,0) and t = 0.5, the
    // offset is (3,1).
    return TurnThenMove(p, OrientationAt(t), oldPosition_ + motion_ * t);
}

Math::Point2D StepMotion::ApplyMotionAt(const Math::Point2D& p, float t) const
{
    // The old pose is left out, so the result is the motion relative to the origin.
    return TurnThenMove(p, rotation_ * t, motion_ * t);
}

Math::Point2D StepMotion::ApplyNegatedMotionAt(const Math::Point2D& p, float t) const
{
    return TurnThenMove(p, -rotation_ * t, -(motion_ * t));
}

Math::Vector2D StepMotion::BackwardWay(const Math::Point2D& point, const Math::Point2D& pivot, float h) const
{
    const Math::Vector2D relative = point - pivot;
    // The result is a displacement, not a point: the way the point travels backward about the
    // pivot over h.
    return ApplyNegatedMotionAt(relative, h) - relative;
}

Math::Point2D StepMotion::CarriedAbout(const Math::Point2D& point, const Math::Point2D& pivot, float t) const
{
    // The point is moved relative to the pivot, then the pivot is added back.
    return ApplyMotionAt(point - pivot, t) + pivot;
}

} // namespace Collision2D
