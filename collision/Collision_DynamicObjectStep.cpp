/*
 * Turns a dynamic object's pose into the per-step data that the collision tests read, and keeps
 * its candidate list. PrepareStep looks up the current frame, resets the result pool and the
 * candidates, and derives the motion, the rotation and the sub-step count. It then picks each
 * frame shape's flip variant and places world copies of the shapes at the old and current poses.
 * AddCandidate and AppendCandidate fill the candidate list during the broad phase, and FinishStep
 * afterwards makes the current pose the old one.
 */
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Interpolation.h"
#include "core/Math_Matrix3x3.h"

#include <algorithm>
#include <cmath>

namespace Collision2D {

namespace {

bool IsFinite(const Math::Vector2D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The larger of the degrees turned and the units moved, plus one half and truncated,
// at least 1 and at most the cap. Clamped as a float before it becomes an integer.
std::int32_t SubStepCount(const Math::Vector2D& motion, float rotation)
{
    // Example: rotation 2 and motion length 7.3 give turned 2.5 and travelled 7.8, so the count is
    // 7. With no motion the value is 0.5, which truncates to 0 and is raised to 1.
    const float turned = static_cast<float>(std::abs(rotation) + 0.5);
    const float travelled = static_cast<float>(motion.Length() + 0.5);
    const float larger = turned > travelled ? turned : travelled;
    const std::int32_t cap = GetMaximumInterpolationValue();
    // The negated less-than also sends a NaN to the cap, and the float is never converted from
    // outside the int32 range.
    if (!(larger < static_cast<float>(cap))) {
        return cap;
    }
    const std::int32_t count = static_cast<std::int32_t>(larger);
    return count < 1 ? 1 : count;
}

// Places a frame-local point at a pose: the frame's point centerOffset lands on the
// game's point (position + centerOffset) and the shape turns about it.
Math::Matrix3x3 PoseMatrix(const Math::Point2D& position, float orientation, const Math::Vector2D& centerOffset)
{
    // Example: with offset (2, 0), position (10, 5) and angle 0, the frame point (2, 0) lands at
    // (12, 5), which is the game's point.
    return Math::Matrix3x3::Translation(position + centerOffset) * Math::Matrix3x3::Rotation(orientation)
           * Math::Matrix3x3::Translation(-centerOffset);
}

Math::Point2D Place(const Math::Matrix3x3& pose, const Math::Point2D& point)
{
    return Math::Matrix3x3::TransformPoint(pose, point);
}

Math::LineSegment2D Place(const Math::Matrix3x3& pose, const Math::LineSegment2D& segment)
{
    return Math::LineSegment2D(Place(pose, segment.a), Place(pose, segment.b));
}

Math::Circle2D Place(const Math::Matrix3x3& pose, const Math::Circle2D& circle)
{
    return Math::Circle2D(Place(pose, circle.center), circle.radius);
}

template <class Pointer, class FrameShape>
void SelectVariants(const std::vector<std::unique_ptr<FrameShape>>& shapes, FlipVariant variant,
                    std::vector<Pointer>& selected)
{
    if (selected.size() < shapes.size()) {
        selected.resize(shapes.size());
    }
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        // Each pointer refers into the frame's own shape object, so it stays valid only while that
        // frame and its shapes live.
        selected[k] = &shapes[k]->Variant(variant);
    }
}

// Working copies are sized when the actor is attached; a frame edited since then gets
// room here rather than a write past the end.
template <class Shape>
void EnsureRoom(std::size_t count, std::vector<Shape>& start, std::vector<Shape>& current, std::vector<Shape>& step)
{
    // Only start is checked, because this function always resizes all three lists together.
    if (start.size() < count) {
        start.resize(count);
        current.resize(count);
        step.resize(count);
    }
}

template <class Shape>
void PlaceCopies(const std::vector<const Shape*>& frameShapes, std::size_t count, const Math::Matrix3x3& startPose,
                 const Math::Matrix3x3& currentPose, std::vector<Shape>& start, std::vector<Shape>& current)
{
    for (std::size_t k = 0; k < count; ++k) {
        start[k] = Place(startPose, *frameShapes[k]);
        current[k] = Place(currentPose, *frameShapes[k]);
    }
}

} // namespace

void DynamicObject::PrepareStep()
{
    currentFrame = collisionActor != nullptr ? collisionActor->GetFrame(currentAnimationIndex, currentFrameIndex)
                                             : nullptr;
    if (currentFrame == nullptr) {
        return;
    }
    resultPool.Reset();
    candidatesCount = 0;
    // Checked before any motion is derived, so a non-finite pose never reaches the sub-step count
    // or the shape copies.
    poseUsable = IsFinite(position) && IsFinite(oldPosition) && IsFinite(centerOffset) && std::isfinite(orientation)
                 && std::isfinite(oldOrientation);
    if (!poseUsable) {
        // With one sub-step and IsActive false, the object is left out of the tests, and its shape
        // copies keep their previous values.
        moved = false;
        stepCount = 1;
        return;
    }
    moved = !(oldPosition == position) || !(oldOrientation == orientation);
    motion = position - oldPosition;
    rotation = orientation - oldOrientation;
    stepCount = SubStepCount(motion, rotation);
    // stepCount is at least 1, so this never divides by zero. Example: motion (6, 0) over 3
    // sub-steps gives a step motion of (2, 0).
    const float fraction = 1.0f / static_cast<float>(stepCount);
    stepMotion = motion * fraction;
    stepRotation = rotation * fraction;
    // Must come before the rectangle transforms, because it replaces boundingRectangle with the
    // selected flip variant's rectangle.
    SelectFrameShapes(*currentFrame);
    TransformBoundingRectangle(boundingRectangle, oldBoundingRectangle, oldPosition.x, oldPosition.y, oldOrientation);
    TransformBoundingRectangle(boundingRectangle, currentBoundingRectangle, position.x, position.y, orientation);
    RectangleUnion(oldBoundingRectangle, currentBoundingRectangle, sweptBoundingRectangle);
    // Runs last because it reads the shape pointers that SelectFrameShapes has just filled.
    PlaceShapeCopies(*currentFrame);
}

void DynamicObject::SelectFrameShapes(const CollisionFrame& frame)
{
    const FlipVariant variant = SelectFlipVariant(flipHorizontal, flipVertical);
    SelectVariants(frame.lineSegments, variant, frameLineSegments);
    SelectVariants(frame.circles, variant, frameCircles);
    SelectVariants(frame.hotSpots, variant, frameHotSpots);
    boundingRectangle = frame.GetBoundingRectangle(variant);
}

void DynamicObject::PlaceShapeCopies(const CollisionFrame& frame)
{
    const Math::Matrix3x3 startPose = PoseMatrix(oldPosition, oldOrientation, centerOffset);
    const Math::Matrix3x3 currentPose = PoseMatrix(position, orientation, centerOffset);
    // Hot spots take the new pose rebuilt from the old pose and the motion.
    const Math::Matrix3x3 hotSpotPose = PoseMatrix(oldPosition + motion, oldOrientation + rotation, centerOffset);
    EnsureRoom(frame.lineSegments.size(), startLineSegments, currentLineSegments, stepLineSegments);
    EnsureRoom(frame.circles.size(), startCircles, currentCircles, stepCircles);
    EnsureRoom(frame.hotSpots.size(), startHotSpots, currentHotSpots, stepHotSpots);
    PlaceCopies(frameLineSegments, frame.lineSegments.size(), startPose, currentPose, startLineSegments,
                currentLineSegments);
    PlaceCopies(frameCircles, frame.circles.size(), startPose, currentPose, startCircles, currentCircles);
    PlaceCopies(frameHotSpots, frame.hotSpots.size(), startPose, hotSpotPose, startHotSpots, currentHotSpots);
}

void DynamicObject::AddCandidate(std::int32_t slot)
{
    const auto used = candidates.begin() + candidatesCount;
    // A linear search over the used entries only, so a slot that is already listed is ignored.
    if (std::find(candidates.begin(), used, slot) == used) {
        AppendCandidate(slot);
    }
}

void DynamicObject::AppendCandidate(std::int32_t slot, std::size_t room)
{
    // Example: with capacity 5 and count 4, the slot goes to entry 4, the count becomes 5, and the
    // list grows to 10. A free entry therefore always follows the used ones.
    if (static_cast<std::size_t>(candidatesCount) >= candidates.size()) {
        GrowCandidates(static_cast<std::size_t>(candidatesCount) + kCandidateStep, room);
    }
    candidates[static_cast<std::size_t>(candidatesCount)] = slot;
    ++candidatesCount;
    if (static_cast<std::size_t>(candidatesCount) >= candidates.size()) {
        GrowCandidates(candidates.size() + kCandidateStep, room);
    }
}

// The list's length is its capacity as the snapshot counts it and grows by kCandidateStep;
// the storage under it grows at least twofold, to room when that is more.
void DynamicObject::GrowCandidates(std::size_t length, std::size_t room)
{
    if (candidates.capacity() < length) {
        // Reserving at least twice the length avoids a reallocation on every growth by five. The
        // resize then sets the visible length, and the new entries are zero.
        candidates.reserve(std::max(2 * length, room));
    }
    candidates.resize(length);
}

void DynamicObject::FinishStep()
{
    oldPosition = position;
    oldOrientation = orientation;
}

} // namespace Collision2D
