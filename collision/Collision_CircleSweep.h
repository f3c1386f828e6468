#pragma once

#include "collision/Collision_SweepRecorder.h"
#include "core/Math_Circle2D.h"

namespace Collision2D {

// A circle moving in a straight line over a sub-step, with the centres its penetration
// is measured from: one for a contact found by the sweep, one for a circle that already
// overlaps at the start.
struct MovingCircle {
    Math::Point2D start;
    Math::Point2D end;
    float radius = 0.0f;
    Math::Point2D sweptDepthCentre;
    Math::Point2D restingDepthCentre;
};

// Sweeps the moving circle against a circle held still. Only motion towards the held
// circle is looked at (that passes the recorder's examined flag). A contact lies where the
// circles first touch on the path, as the part of the sub-step travelled; circles already
// overlapping at the start touch at 0 when the overlap lies strictly below the remaining
// thickness. The contact point lies on the held circle, the normal points from its centre
// to the moving centre at the touch, and the penetration is the overlap along that normal
// with the moving circle at its depth centre. A circle that does not move can only give the
// overlap contact.
void SweepCircleAgainstCircle(const MovingCircle& circle, const Math::Circle2D& held, SweepRecorder& recorder);

} // namespace Collision2D
