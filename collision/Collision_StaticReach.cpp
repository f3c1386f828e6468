#include "collision/Collision_StaticReach.h"

#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SubStep.h"
#include "core/Math_Scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Collision2D {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// A segment shorter than this has no dependable direction: normalising leaves vectors
// within the tolerance of zero as they are, and the tests then follow no geometry.
constexpr float ShortestSegment = 4.0f * Math::Tolerance;
// A turn per sub-step (radians) beyond which the way a point travels is not bounded here.
constexpr float LargestTurn = 0.5f;
// Room for rounding in the tests and for the tolerances of their classifications: one
// unit plus a ten-thousandth of the size of the coordinates involved.
constexpr float RoundingUnits = 1.0f;
constexpr float RoundingScale = 1.0e-4f;

QelRect Everywhere()
{
    return QelRect(Infinity, -Infinity, Infinity, -Infinity);
}

bool IsFinite(const QelRect& box)
{
    return std::isfinite(box.top) && std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.bottom);
}

// The smallest box holding the discs added to it.
class BoxOfDiscs {
public:
    void Add(const Math::Point2D& centre, float radius = 0.0f)
    {
        const float r = std::abs(radius);
        box_.left = std::min(box_.left, centre.x - r);
        box_.right = std::max(box_.right, centre.x + r);
        box_.bottom = std::min(box_.bottom, centre.y - r);
        box_.top = std::max(box_.top, centre.y + r);
    }

    // A NaN widening makes the box not finite.
    void Widen(float by)
    {
        box_.left -= by;
        box_.right += by;
        box_.bottom -= by;
        box_.top += by;
    }

    void WidenForRounding()
    {
        const float size = std::max({std::abs(box_.left), std::abs(box_.right), std::abs(box_.bottom),
                                     std::abs(box_.top)});
        Widen(RoundingUnits + RoundingScale * size);
    }

    // Everywhere when a value added was not finite or nothing was added.
    QelRect Box() const { return IsFinite(box_) ? box_ : Everywhere(); }

private:
    QelRect box_{-Infinity, Infinity, -Infinity, Infinity};
};

bool HasShortSegment(const DynamicObject& object)
{
    for (std::size_t k = 0; k < object.FrameLineSegmentCount(); ++k) {
        const Math::LineSegment2D& local = *object.frameLineSegments[k];
        if (!((local.b - local.a).Length() >= ShortestSegment)) {
            return true;
        }
    }
    return false;
}

// The farthest a frame point of the object's shapes lies from the frame's origin.
float FarthestShapePoint(const DynamicObject& object)
{
    float farthest = 0.0f;
    for (std::size_t k = 0; k < object.FrameLineSegmentCount(); ++k) {
        const Math::LineSegment2D& local = *object.frameLineSegments[k];
        farthest = std::max({farthest, local.a.Length(), local.b.Length()});
    }
    for (std::size_t k = 0; k < object.FrameCircleCount(); ++k) {
        const Math::Circle2D& local = *object.frameCircles[k];
        farthest = std::max(farthest, local.center.Length() + std::abs(local.radius));
    }
    return farthest;
}

// How far a point that the tests relate to the object's shapes travels relative to the
// object within one sub-step: the sub-step's motion plus its turn about the object's
// position, applied to points as far out as the shapes (the copies at the old pose turn
// about the centre offset, hence twice its length) and as that travel itself. Infinite
// for a larger turn.
float TravelWithinSubStep(const DynamicObject& object)
{
    const float h = 1.0f / static_cast<float>(object.stepCount);
    const float moved = object.motion.Length() * h;
    const float turned = std::abs(object.rotation * h) * Math::DegreesToRadians;
    if (!(turned < LargestTurn)) {
        return Infinity;
    }
    const float lever = FarthestShapePoint(object) + 2.0f * object.centerOffset.Length() + moved;
    return (moved + turned * lever) / (1.0f - turned);
}

void AddShapesAtOldPose(const DynamicObject& object, BoxOfDiscs& box)
{
    for (std::size_t k = 0; k < object.FrameLineSegmentCount(); ++k) {
        box.Add(object.startLineSegments[k].a);
        box.Add(object.startLineSegments[k].b);
    }
    for (std::size_t k = 0; k < object.FrameCircleCount(); ++k) {
        box.Add(object.startCircles[k].center, object.frameCircles[k]->radius);
    }
}

void AddShapesAtSubStepEnds(const DynamicObject& object, BoxOfDiscs& box)
{
    const StepMotion motion(object.oldPosition, object.motion, object.oldOrientation, object.rotation);
    for (std::int32_t i = 1; i <= object.stepCount; ++i) {
        const float t = SubStep::Of(i, object.stepCount).End();
        for (std::size_t k = 0; k < object.FrameLineSegmentCount(); ++k) {
            box.Add(motion.TransformAt(object.frameLineSegments[k]->a, t));
            box.Add(motion.TransformAt(object.frameLineSegments[k]->b, t));
        }
        for (std::size_t k = 0; k < object.FrameCircleCount(); ++k) {
            box.Add(motion.TransformAt(object.frameCircles[k]->center, t), object.frameCircles[k]->radius);
        }
    }
}

} // namespace

QelRect StaticReach(const DynamicObject& object)
{
    if (HasShortSegment(object)) {
        return Everywhere();
    }
    BoxOfDiscs box;
    AddShapesAtOldPose(object, box);
    if (object.moved) {
        AddShapesAtSubStepEnds(object, box);
        // Touching contacts reach as far as the thickness; the static end points are
        // followed along their travel relative to the object.
        box.Widen(std::max(object.collisionThickness, 0.0f) + TravelWithinSubStep(object));
    }
    box.WidenForRounding();
    return box.Box();
}

QelRect StaticShapeBox(const Math::Circle2D& circle)
{
    BoxOfDiscs box;
    box.Add(circle.center, circle.radius);
    return box.Box();
}

QelRect StaticShapeBox(const Math::LineSegment2D& segment)
{
    if (!((segment.b - segment.a).Length() >= ShortestSegment)) {
        return Everywhere();
    }
    BoxOfDiscs box;
    box.Add(segment.a);
    box.Add(segment.b);
    return box.Box();
}

} // namespace Collision2D
