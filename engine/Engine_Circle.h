#pragma once

#include "engine/Engine_LineDrawable.h"

#include <cstdint>

namespace Engine {

// A circle outline of chords around the parent's origin in the z = 0 plane, white
// and opaque until its owner colours it.
class Circle : public LineDrawable {
public:
    // Radius in the parent's units; step in whole degrees (see BuildPoints).
    Circle(float radius, std::int32_t step);
    // The node part, the points, the colour and the opacity.
    Core::Object* Clone() const override;

    // Replaces the points with one chord per step from 0 to 360 degrees, starting with
    // a zero-length chord at (radius, 0, 0); the last point is at 360 degrees when the
    // step divides 360. A step below 1 counts as 1.
    void BuildPoints(float radius, std::int32_t step);
};

} // namespace Engine
