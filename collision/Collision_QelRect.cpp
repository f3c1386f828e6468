/*
 * Rectangle helpers for a y-up world. Serialization uses field order top, left, right, bottom.
 * Intersection, containment and union compare edge by edge with min and max. The transformed
 * bounding box turns the four corners with a rotation matrix, takes their extreme coordinates,
 * then translates the result.
 */
#include "collision/Collision_QelRect.h"

#include "core/Core_File.h"
#include "core/Math_Matrix3x3.h"
#include "core/Math_Point2D.h"

#include <algorithm>

namespace Collision2D {

void QelRect::Write(Core::File& file) const
{
    file << top << left << right << bottom;
}

void QelRect::Read(Core::File& file)
{
    file >> top >> left >> right >> bottom;
}

bool RectangleIntersection(const QelRect& a, const QelRect& b, QelRect& out)
{
    // Because y grows upward, the overlap keeps the smaller right and top and the larger left and
    // bottom. For example, (top 10, left 0, right 10, bottom 0) and (top 15, left 5, right 15,
    // bottom 5) give (top 10, left 5, right 10, bottom 5), which is 5 by 5, so the result is true.
    out.right = std::min(a.right, b.right);
    out.bottom = std::max(a.bottom, b.bottom);
    out.left = std::max(a.left, b.left);
    out.top = std::min(a.top, b.top);
    // A width truncated toward zero is positive exactly when the float is at least 1;
    // comparing the floats avoids converting out-of-range values to int.
    return out.right - out.left >= 1.0f && out.top - out.bottom >= 1.0f;
}

bool IsRectangleInside(const QelRect& inner, const QelRect& outer)
{
    return outer.top >= inner.top && outer.bottom <= inner.bottom && outer.left <= inner.left
           && outer.right >= inner.right;
}

void RectangleUnion(const QelRect& a, const QelRect& b, QelRect& out)
{
    out.top = std::max(a.top, b.top);
    out.bottom = std::min(a.bottom, b.bottom);
    out.left = std::min(a.left, b.left);
    out.right = std::max(a.right, b.right);
}

static QelRect RotatedBox(const QelRect& local, float angle)
{
    const Math::Matrix3x3 rotation = Math::Matrix3x3::Rotation(angle);
    const Math::Point2D corners[4] = {
        Math::Point2D(local.right, local.top), Math::Point2D(local.left, local.top),
        Math::Point2D(local.left, local.bottom), Math::Point2D(local.right, local.bottom)};
    float minX = 99999.0f;
    float minY = 99999.0f;
    float maxX = -99999.0f;
    float maxY = -99999.0f;
    for (const Math::Point2D& corner : corners) {
        const Math::Point2D turned = Math::Matrix3x3::TransformPoint(rotation, corner);
        if (turned.x < minX) {
            minX = turned.x;
        }
        if (turned.y < minY) {
            minY = turned.y;
        }
        if (turned.x > maxX) {
            maxX = turned.x;
        }
        if (turned.y > maxY) {
            maxY = turned.y;
        }
    }
    // The constructor takes top, left, right, bottom, so the largest turned y becomes top and the
    // smallest becomes bottom.
    return QelRect(maxY, minX, maxX, minY);
}

void TransformBoundingRectangle(const QelRect& local, QelRect& out, float x, float y, float angle)
{
    // For example, a square of half-size 1 turned 45 degrees has a box of about ±1.414.
    out = (angle == 0.0f || angle == 360.0f) ? local : RotatedBox(local, angle);
    // The shift comes after the turn, so the rectangle turns about its local origin, not about (x,
    // y).
    out.top += y;
    out.bottom += y;
    out.left += x;
    out.right += x;
}

} // namespace Collision2D
