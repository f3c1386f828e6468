#pragma once

#include "collision/Collision_DynamicObject.h"

#include <cstdint>

namespace Collision2D {

// The narrow phase between two geometric dynamic objects, called on the pair's owner (self)
// with the other object. The tests run by how the two moved in this step:
// - both moved: the step is cut into the larger of their sub-step counts, and sub-step by
//   sub-step the segment, segment-circle (both ways) and circle tests run until one finds
//   a contact; each object's contact time is its earliest fraction in that sub-step (an
//   object without a contact of its own takes the other's time);
// - only self moved: the same over self's sub-steps with the other at its old pose, which
//   is also its contact pose;
// - neither moved and self tests at rest (updateOnIdle): the shapes are intersected once,
//   the contact poses being the old poses;
// - otherwise nothing is tested.
// Two objects made only of circles whose paths keep them out of reach of each other are
// not swept at all; they end as a sweep without contacts would.
// On a contact each object's current DGEO_C is completed (the other's id and owner, its
// own pose at the contact) and committed; without one nothing is committed. layerIndex is
// the index of the layer that holds both.
void CollideGeometric(DynamicObject& self, DynamicObject& other, std::uint8_t layerIndex);

// The sub-steps the sweep of a pair whose first object moved runs: the finer count of the
// two when the other moved too, else the first object's own.
inline std::int32_t SweepSubSteps(std::int32_t selfStepCount, bool otherMoved, std::int32_t otherStepCount)
{
    return otherMoved && otherStepCount > selfStepCount ? otherStepCount : selfStepCount;
}

// What a sweep of count sub-steps that finds nothing leaves of an object that moved: its
// position at the end of the last sub-step as its step position. A caller that knows a
// pair cannot meet in this step leaves this, for SweepSubSteps, instead of testing.
void LeaveStepPosition(DynamicObject& object, std::int32_t count);

} // namespace Collision2D
