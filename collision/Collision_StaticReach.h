#pragma once

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_QelRect.h"
#include "core/Math_Circle2D.h"
#include "core/Math_LineSegment2D.h"

namespace Collision2D {

// Boxes that let the pass skip the test of a dynamic object against a static shape or
// another dynamic object that lies too far away for the test to find anything. They bound what the tests can reach,
// not the objects' bounding rectangles: a frame's bounding rectangle is set by hand and
// need not hold its shapes. A box that bounds nothing has infinite edges, so nothing is
// skipped against it.

// Where the object's tests against static shapes can find contacts in this step. A
// moving object: its shapes at its old pose and at the end of every sub-step, widened by
// the collision thickness, by the way a point of the object travels within a sub-step
// and by a margin for rounding. An object at rest: its shapes at its old pose, widened by
// the margin. Unbounded when the object turns more than about 28 degrees in a sub-step,
// has a segment without length or holds a value that is not finite.
QelRect StaticReach(const DynamicObject& object);

// Where the object's tests against another dynamic object can find contacts in this step,
// for a step just prepared: two objects whose boxes lie apart cannot meet. As StaticReach,
// but the shapes are widened by twice the travel within a sub-step (the pair's sub-steps
// cut the step at other times than the object's own) and by a larger margin for rounding.
// An object at rest: its shapes at its old pose, widened by the margin; its tests at rest
// are not bounded by it (parallel segments count as touching by a tolerance that grows as
// they get shorter).
QelRect PairReach(const DynamicObject& object);

// The box of a static shape. Unbounded for a segment without length, whose tests follow
// no geometry, and for values that are not finite.
QelRect StaticShapeBox(const Math::Circle2D& circle);
QelRect StaticShapeBox(const Math::LineSegment2D& segment);

// True only when the boxes lie apart with a gap between them; a NaN edge never parts them.
// Inline: the pass asks it for every static shape in an object's cells.
inline bool BoxesApart(const QelRect& a, const QelRect& b)
{
    return a.right < b.left || b.right < a.left || a.top < b.bottom || b.top < a.bottom;
}

} // namespace Collision2D
