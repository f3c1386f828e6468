/*
 * Builds the circle's points as chords: the start point (radius, 0, 0) is rotated about z in
 * whole-degree steps, and each step appends the previous and the current point as one segment.
 */
#include "engine/Engine_Circle.h"

#include "core/Math_Matrix4x4.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr std::int32_t kFullTurn = 360;

} // namespace

Circle::Circle(float radius, std::int32_t step)
{
    BuildPoints(radius, step);
}

Core::Object* Circle::Clone() const
{
    return new (__FILE__, __LINE__) Circle(*this);
}

void Circle::BuildPoints(float radius, std::int32_t step)
{
    // A step of 0 or less would never reach the full turn.
    step = std::max(step, 1);
    std::vector<Math::Vector3D>& points = Points();
    points.clear();
    const Math::Vector3D start(radius, 0.0f, 0.0f);
    Math::Vector3D previous = start;
    // With step 90 the angles are 0, 90, 180, 270 and 360: five chords and ten points, the first
    // of zero length. With step 7 the last angle is 357, so the outline stops short of the start.
    for (std::int32_t angle = 0; angle <= kFullTurn; angle += step) {
        const Math::Vector3D current =
            Math::TransformPoint(Math::Matrix4x4::RotationZ(static_cast<float>(angle)), start);
        points.push_back(previous);
        points.push_back(current);
        previous = current;
    }
}

} // namespace Engine
