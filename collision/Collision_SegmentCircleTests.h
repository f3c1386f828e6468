#pragma once

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SubStep.h"

namespace Collision2D {

// The contacts between the segments of one geometric dynamic object and the circles of
// another, called on self with the other object. The segment owner files a contact with a
// circle in the circles list of its current DGEO_C, the circle owner a contact with a
// segment in its lineSegments list. Segments are one-sided: contacts are found only across
// the side their normal points to.

// Both moved; self owns the segments, the other the circles. Each segment of self, at the
// end of the sub-step, is swept against each circle held at the sub-step's start; then,
// while self has no hit, the circle is swept against the segment held at the end.
void CollideLineSegmentsCirclesMoving(DynamicObject& self, DynamicObject& other, const SubStep& subStep,
                                      float& bestThis, float& bestOther, bool& hitThis, bool& hitOther);

// Only self moved: self's segments against the other's circles at rest. Returns whether
// self touched the other. Stores self's position at the end of the sub-step.
bool CollideLineSegmentsCircles(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& best);

// Only self moved: self's circles against the other's segments at rest, pivoting on the
// stepPosition that CollideLineSegmentsCircles stored for the same sub-step. Returns
// whether self touched the other.
bool CollideCirclesLineSegments(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& best);

// Neither moved: self's segments against the other's circles at the old poses. Returns
// whether any pair meets.
bool CollideLineSegmentsCirclesIdle(DynamicObject& self, DynamicObject& other);

// Neither moved: self's circles against the other's segments at the old poses.
bool CollideCirclesLineSegmentsIdle(DynamicObject& self, DynamicObject& other);

} // namespace Collision2D
