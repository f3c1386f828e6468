#pragma once

#include "collision/Collision_DynamicObject.h"

#include <cstdint>

namespace Collision2D {

// The narrow-phase test of a pair in which an object uses its bounding rectangle as its
// collision shape, called on the pair's owner (self) with the other object. Both
// rectangles are moved through the step in the larger of the two sub-step counts; at the
// end of the first sub-step where they intersect by at least one whole unit each way, a
// BRECT_C naming the other object is committed into each object's pool, with the
// intersection and each object's pose at that time. layerIndex is the index of the layer
// that holds both.
void CollideBoundingRectangle(DynamicObject& self, DynamicObject& other, std::uint8_t layerIndex);

} // namespace Collision2D
