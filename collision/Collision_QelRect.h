#pragma once

namespace Core {
class File;
}

namespace Collision2D {

// Axis-aligned rectangle of the collision world, y growing upward: a rectangle
// with area has top > bottom and right > left. Nothing enforces the order.
struct QelRect {
    QelRect() = default;
    QelRect(float topEdge, float leftEdge, float rightEdge, float bottomEdge)
        : top(topEdge), left(leftEdge), right(rightEdge), bottom(bottomEdge)
    {
    }

    // The four floats in field order.
    void Write(Core::File& file) const;
    void Read(Core::File& file);

    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The closed rectangles meet; touching edges or corners count. Inline: the broad phase
// asks it for every pair of objects sharing a grid cell.
inline bool RectanglesOverlap(const QelRect& a, const QelRect& b)
{
    const auto inClosedRange = [](float value, float low, float high) { return value >= low && value <= high; };
    const bool overlapX = inClosedRange(b.right, a.left, a.right) || inClosedRange(b.left, a.left, a.right)
                          || (a.left >= b.left && a.right <= b.right);
    if (!overlapX) {
        return false;
    }
    return inClosedRange(b.bottom, a.bottom, a.top) || inClosedRange(b.top, a.bottom, a.top)
           || (a.top <= b.top && a.bottom >= b.bottom);
}
// Writes the intersection in every case; true when it is at least one whole unit wide and high.
bool RectangleIntersection(const QelRect& a, const QelRect& b, QelRect& out);
// Inner lies within outer; edges may coincide.
bool IsRectangleInside(const QelRect& inner, const QelRect& outer);
// The smallest rectangle holding both.
void RectangleUnion(const QelRect& a, const QelRect& b, QelRect& out);
// The axis-aligned box of the local rectangle turned by angle degrees about the origin,
// then moved by (x, y). Angles of exactly 0 and 360 only move it.
void TransformBoundingRectangle(const QelRect& local, QelRect& out, float x, float y, float angle);

} // namespace Collision2D
