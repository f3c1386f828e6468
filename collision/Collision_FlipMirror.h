#pragma once

#include "collision/Collision_FlipVariant.h"
#include "collision/Collision_QelRect.h"
#include "core/Math_Point2D.h"

namespace Collision2D {

// A frame-local point mirrored about the local origin for a flip variant.
inline Math::Point2D MirrorPoint(const Math::Point2D& point, FlipVariant variant)
{
    switch (variant) {
    case FlipVariant::BothFlips: return Math::Point2D(-point.x, -point.y);
    case FlipVariant::HorizontalFlip: return Math::Point2D(-point.x, point.y);
    case FlipVariant::VerticalFlip: return Math::Point2D(point.x, -point.y);
    default: return point;
    }
}

// A rectangle mirrored the same way, its edges exchanged so it keeps its orientation.
inline QelRect MirrorRectangle(const QelRect& r, FlipVariant variant)
{
    switch (variant) {
    case FlipVariant::BothFlips: return QelRect(-r.bottom, -r.right, -r.left, -r.top);
    case FlipVariant::HorizontalFlip: return QelRect(r.top, -r.right, -r.left, r.bottom);
    case FlipVariant::VerticalFlip: return QelRect(-r.bottom, r.left, r.right, -r.top);
    default: return r;
    }
}

} // namespace Collision2D
