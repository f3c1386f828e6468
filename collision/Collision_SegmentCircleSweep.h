#pragma once

#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SweepRecorder.h"
#include "core/Math_Circle2D.h"
#include "core/Math_LineSegment2D.h"

namespace Collision2D {

// How the owner of a swept shape moves within the sub-step: its step motion, its position
// at the end of the sub-step (the pivot of its turning), the sub-step length h and the time
// left from the end of the sub-step to the end of the step.
struct SubStepMotion {
    const StepMotion& motion;
    Math::Point2D pivot;
    float h = 0.0f;
    float restAfterEnd = 0.0f;
};

// Sweeps a segment, given at the end of the sub-step, against a circle held still: the part
// of the segment inside the circle is traced back along the owner's motion to where it
// entered. Segments are one-sided: only points moving towards the segment's front side are
// looked at (that passes the recorder's examined flag). Contact points lie on the circle,
// normals point out of it, the penetration is taken with the segment's point carried to the
// end of the step. Resting contacts need a depth strictly below the remaining thickness.
void SweepSegmentAgainstCircle(const SubStepMotion& owner, const Math::LineSegment2D& segment,
                               const Math::Circle2D& held, SweepRecorder& recorder);

// A circle moving from start to end over the sub-step, radius, and its centre at the end
// of the step.
struct SweptCircle {
    Math::Point2D start;
    Math::Point2D end;
    float radius = 0.0f;
    Math::Point2D endOfStep;
};

// Sweeps a circle against a segment held still: the circle's point facing the segment's
// front side, then, when that finds nothing, the segment's end points moving relative to
// the circle. Resting contacts need a depth strictly below the remaining thickness.
void SweepCircleAgainstSegment(const SubStepMotion& owner, const SweptCircle& circle,
                               const Math::LineSegment2D& held, SweepRecorder& recorder);

} // namespace Collision2D
