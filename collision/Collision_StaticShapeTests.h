#pragma once

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"

#include <cstdint>

namespace Collision2D {

// The tests of a geometric dynamic object against one static shape of its layer. Each
// commits at most one record into the object's pool (an LNS_C for a segment, a CIR_C for a
// circle) naming the static shape; the static shape itself gets nothing. layerIndex is the
// index of the layer that holds both, written into the record's id.

// The object moved: its segments and circles are swept sub-step by sub-step until the first
// sub-step with a contact. The record holds the points found at that sub-step's earliest
// fraction (at most four) and the object's pose at that time. Static segments are
// one-sided: they are met only from the side their normal points to.
void CollideStaticLineSegment(DynamicObject& object, const StaticCollisionLineSegment& segment,
                              std::uint8_t layerIndex);
void CollideStaticCircle(DynamicObject& object, const StaticCollisionCircle& circle, std::uint8_t layerIndex);

// The object rests: every point where its shapes meet the static shape at its old pose.
void CollideStaticLineSegmentIdle(DynamicObject& object, const StaticCollisionLineSegment& segment,
                                  std::uint8_t layerIndex);
void CollideStaticCircleIdle(DynamicObject& object, const StaticCollisionCircle& circle, std::uint8_t layerIndex);

} // namespace Collision2D
