#pragma once

#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SweepRecorder.h"
#include "core/Math_LineSegment2D.h"

namespace Collision2D {

// A segment of a moving object over one sub-step, and what is needed to carry its points.
struct MovingSegment {
    const StepMotion& motion;        // of the segment's owner
    float h = 0.0f;                  // sub-step length
    float restFromStart = 0.0f;      // time from the start of the sub-step to the end of the step
    Math::Point2D startPosition;     // the owner's position at the start of the sub-step
    Math::Point2D endPosition;       // and at its end
    Math::LineSegment2D start;       // the segment at the start of the sub-step
    Math::LineSegment2D end;         // and at its end
    Math::LineSegment2D local;       // in the owner's own coordinates
};

// Sweeps a moving segment against a segment held still. Both are one-sided: an end point
// of the moving segment is followed only while it moves towards the held segment's front
// and its own segment's front faces the motion; an end point of the held segment only while
// it moves, relative to the owner, the other way round (each passed gate sets the
// recorder's examined flag). Crossings within the sub-step are combined into one contact
// (two points when the two nearest lie within 0.0005 of each other); an end point sliding
// along the other segment touches at the end of the sub-step; one already behind the other
// segment touches at 0 when its distance lies within the remaining thickness.
void SweepSegmentAgainstSegment(const MovingSegment& segment, const Math::LineSegment2D& held,
                                SweepRecorder& recorder);

} // namespace Collision2D
