#pragma once

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SubStep.h"

namespace Collision2D {

// The circle contacts between two geometric dynamic objects, called on the pair's owner
// (self) with the other object. Contacts go to the circles list of each object's current
// DGEO_C; the swept tests keep only the contacts at an object's earliest fraction of the
// sub-step, which they share with the dispatcher through the best fractions and hit flags.

// Both objects moved: each circle of self swept against each circle of the other held at
// the sub-step's start, then, while self has no hit, the other's circle swept against
// self's held at the sub-step's end.
void CollideCirclesMoving(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& bestThis,
                          float& bestOther, bool& hitThis, bool& hitOther);

// Only self moved; the other rests at its old pose. Returns whether self touched it.
bool CollideCircles(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& best);

// Neither moved: every pair of circles that touch or cross at the old poses. Returns
// whether any pair did.
bool CollideCirclesIdle(DynamicObject& self, DynamicObject& other);

} // namespace Collision2D
