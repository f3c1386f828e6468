#include "collision/Collision_StaticReach.h"

#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SubStep.h"
#include "core/Math_Scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Collision2D {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A segment shorter than this has no dependable direction: normalising leaves vectors
// within the tolerance of zero as they are, and the tests then follow no geometry.
constexpr float kShortestSegment = 4.0f * Math::kTolerance;
// A turn per sub-step (radians) beyond which the way a point travels is not bounded here.
constexpr float kLargestTurn = 0.5f;
// Room for rounding in the tests and for the tolerances of their classifications: one
// unit plus a part of the size of the coordinates involved. The pair tests take a larger
// part: a ray cast at a circle finds its crossing through the difference of squared
// lengths, whose rounding moves the crossing by a few ten-thousandths of the distance
// from the ray's origin to the circle's centre.
constexpr float kRoundingUnits = 1.0f;
constexpr float kStaticRoundingScale = 1.0e-4f;
constexpr float kPairRoundingScale = 1.0e-3f;

QelRect Everywhere()
{
    return QelRect(kInfinity, -kInfinity, kInfinity, -kInfinity);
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

    void WidenForRounding(float scale)
    {
        const float size = std::max({std::abs(box_.left), std::abs(box_.right), std::abs(box_.bottom),
                                     std::abs(box_.top)});
        Widen(kRoundingUnits + scale * size);
    }

    // Everywhere when a value added was not finite or nothing was added.
    QelRect Box() const { return IsFinite(box_) ? box_ : Everywhere(); }

private:
    QelRect box_{-kInfinity, kInfinity, -kInfinity, kInfinity};
};

bool HasShortSegment(const DynamicObject& object)
{
    for (std::size_t k = 0; k < object.FrameLineSegmentCount(); ++k) {
        const Math::LineSegment2D& local = *object.frameLineSegments[k];
        if (!((local.b - local.a).Length() >= kShortestSegment)) {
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
    const float turned = std::abs(object.rotation * h) * Math::kDegreesToRadians;
    if (!(turned < kLargestTurn)) {
        return kInfinity;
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

// The object's shapes at its old pose and, when it moved, at the end of every sub-step,
// widened by the thickness and by the given number of sub-step travels, then for rounding.
QelRect ShapesOverStep(const DynamicObject& object, float travels, float roundingScale)
{
    if (HasShortSegment(object)) {
        return Everywhere();
    }
    BoxOfDiscs box;
    AddShapesAtOldPose(object, box);
    if (object.moved) {
        AddShapesAtSubStepEnds(object, box);
        box.Widen(std::max(object.collisionThickness, 0.0f) + travels * TravelWithinSubStep(object));
    }
    box.WidenForRounding(roundingScale);
    return box.Box();
}

} // namespace

// Touching contacts reach as far as the thickness; the static end points are followed
// along their travel relative to the object.
QelRect StaticReach(const DynamicObject& object)
{
    return ShapesOverStep(object, 1.0f, kStaticRoundingScale);
}

// Why two moving objects whose boxes lie apart cannot meet. Let the core of an object be
// its shapes at its old pose and at the ends of its own sub-steps (circles as discs), and
// T its travel within one of its own sub-steps (TravelWithinSubStep). The pair's tests cut
// the step into the larger of the two sub-step counts, so every sub-step of theirs is no
// longer than one of the object's own, and place the object's shapes:
// - at its old pose (the copies) or at a time t of the step: within T of the core, since
//   from t to the end of the own sub-step holding t a point moves by at most the motion
//   over h plus the turn over h times its lever;
// - along straight ways between two such placements (a moving end point, a moving circle):
//   within T of the core as well, the widened box being convex.
// A test records a contact only where these meet the other object's placements: a way
// crossing the other's shape, shapes that intersect, or an own point already behind the
// other's segment within the own thickness. Besides, end points of the other's segments
// are carried back along the object's motion within a sub-step, turning about its position
// at the sub-step's end, and meet the object's shape X at the sub-step's start within the
// length l of that way. With m the motion and a the turn (radians) over the sub-step and
// L = farthest shape point + 2 |centre offset| + |m| the greatest distance from X to that
// pivot, l <= |m| + a (l + L), so l <= (|m| + a L) / (1 - a) = T. In every case a contact
// lies within T + max(T, thickness) of one core and within T of the other: boxes widened by
// thickness + 2 T each cannot lie apart. Tests at rest are left out: they intersect the
// copies at the old pose, but count parallel segments within a tolerance over their length
// as touching.
QelRect PairReach(const DynamicObject& object)
{
    return ShapesOverStep(object, 2.0f, kPairRoundingScale);
}

QelRect StaticShapeBox(const Math::Circle2D& circle)
{
    BoxOfDiscs box;
    box.Add(circle.center, circle.radius);
    return box.Box();
}

QelRect StaticShapeBox(const Math::LineSegment2D& segment)
{
    if (!((segment.b - segment.a).Length() >= kShortestSegment)) {
        return Everywhere();
    }
    BoxOfDiscs box;
    box.Add(segment.a);
    box.Add(segment.b);
    return box.Box();
}

} // namespace Collision2D
