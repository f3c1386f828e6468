#pragma once

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SubStep.h"

namespace Collision2D {

// The contacts between the segments of two geometric dynamic objects, called on self with
// the other object. Contacts go to the lineSegments list of each object's current DGEO_C.
// Segments are one-sided: contacts are found only across the side their normal points to.

// Both moved: each segment of self swept against each segment of the other held at the
// sub-step's start; then, while self has no hit, the other's segment swept against self's
// held at the end of the sub-step.
void CollideLineSegmentsMoving(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& bestThis,
                               float& bestOther, bool& hitThis, bool& hitOther);

// Only self moved; the other rests at its old pose. Returns whether self touched it.
bool CollideLineSegments(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& best);

// Neither moved: every pair of segments that cross or overlap at the old poses. Returns
// whether any pair did.
bool CollideLineSegmentsIdle(DynamicObject& self, DynamicObject& other);

} // namespace Collision2D
