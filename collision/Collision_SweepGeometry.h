#pragma once

#include "core/Math_LineSegment2D.h"
#include "core/Math_Ray2D.h"

// Small vector helpers shared by the swept tests.
namespace Collision2D::SweepGeometry {

// The vector divided by its length; one shorter than the tolerance stays as it is.
inline Math::Vector2D Normalized(Math::Vector2D vector)
{
    vector.Normalize();
    return vector;
}

// The unit direction of a segment, from its first to its second end point.
inline Math::Vector2D UnitDirection(const Math::LineSegment2D& segment) { return Normalized(segment.b - segment.a); }

// A direction turned by +90 degrees.
inline Math::Vector2D TurnedLeft(const Math::Vector2D& direction) { return {-direction.y, direction.x}; }

// The unit normal of a segment: its unit direction turned by +90 degrees. The segment's
// front side is the side it points to.
inline Math::Vector2D UnitNormal(const Math::LineSegment2D& segment) { return TurnedLeft(UnitDirection(segment)); }

inline Math::Ray2D MakeRay(const Math::Point2D& origin, const Math::Vector2D& direction)
{
    Math::Ray2D ray;
    ray.origin = origin;
    ray.direction = direction;
    return ray;
}

} // namespace Collision2D::SweepGeometry
