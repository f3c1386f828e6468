/*
 * Builds a moving collision object from a collision actor's animation frames. Attaching an actor
 * picks the current frame, which sets all four bounding rectangles from its unflipped rectangle.
 * It also appends start, current and step working copies of the unflipped shapes from the first
 * frame with the most shapes of each kind. Copying takes the source's settings, attaches its actor
 * at animation 0 frame 0, and then records the source's frame indices and flips. The shape queries
 * read the current frame's lists, while GetCurrentHotSpot reads the working copy.
 */
#include "collision/Collision_DynamicObject.h"

#include "core/Core_ScriptObject.h"

#include <algorithm>

namespace Collision2D {

namespace {

// Room for candidates, so that a pass with more pairs than the list holds seldom allocates.
constexpr std::size_t kCandidateRoom = 32;
// Entries of the can-collide table that a copy takes over; the last group (255) is never
// stored by any object and stays false.
constexpr std::size_t kCopiedCanCollideEntries = 255;

// Counting functions passed to FirstFrameWithMost, one for each kind of shape.
std::size_t SegmentCount(const CollisionFrame& frame) { return frame.lineSegments.size(); }
std::size_t CircleCount(const CollisionFrame& frame) { return frame.circles.size(); }
std::size_t HotSpotCount(const CollisionFrame& frame) { return frame.hotSpots.size(); }

// The largest frame of a kind holds the first frame with the most shapes; its unflipped
// shapes seed the working copies.
const CollisionFrame* FirstFrameWithMost(const CollisionActor& actor, std::size_t (*countOf)(const CollisionFrame&))
{
    // The test is a strict greater-than, so ties keep the earlier frame: counts 2, 3, 3 pick the
    // second frame. A null result means no frame has a shape of that kind.
    const CollisionFrame* best = nullptr;
    std::size_t bestCount = 0;
    for (const CollisionAnimation* animation : actor.animations) {
        // Null animations and null frames are skipped without stopping the search.
        if (animation == nullptr) {
            continue;
        }
        for (const CollisionFrame* frame : animation->frames) {
            if (frame != nullptr && countOf(*frame) > bestCount) {
                best = frame;
                bestCount = countOf(*frame);
            }
        }
    }
    return best;
}

// The shapes are appended, not assigned, so the caller must empty the lists first; a null source
// leaves them unchanged.
template <class Shape, class FrameShape>
void SeedWorkingCopies(const std::vector<std::unique_ptr<FrameShape>>* source, std::vector<Shape>& start,
                       std::vector<Shape>& current, std::vector<Shape>& step)
{
    if (source == nullptr) {
        return;
    }
    for (const std::unique_ptr<FrameShape>& shape : *source) {
        const Shape& noFlip = shape->Variant(FlipVariant::NoFlip);
        start.push_back(noFlip);
        current.push_back(noFlip);
        step.push_back(noFlip);
    }
}

} // namespace

DynamicObject::DynamicObject() : candidates(kCandidateStep)
{
    kind = KindDynamicObject;
    // Reserving room up front keeps the first passes from growing the candidate list.
    candidates.reserve(kCandidateRoom);
}

DynamicObject::DynamicObject(ForReading)
    : stepCount(0), resultPool(CollisionResultPool::ForReading{}), boundingRectangleCheckingTileMap(false)
{
    kind = KindUnset;
    // A reading object starts with no kind and zeroed rectangles, leaving the state for a read to
    // fill.
    oldBoundingRectangle = currentBoundingRectangle = sweptBoundingRectangle = stepBoundingRectangle = QelRect();
}

DynamicObject::DynamicObject(const DynamicObject& other) : MainCollisionObject(other)
{
    // A copy is always a dynamic object, whatever kind the base copy brought.
    kind = KindDynamicObject;
    CopySettingsFrom(other);
    // The rectangles and currentFrame come from animation 0 frame 0. The indices and flips set
    // next come from other.
    AttachActor(other.collisionActor, 0, 0);
    SetCurrentCollisionFrame(other.currentAnimationIndex, other.currentFrameIndex, other.flipHorizontal,
                             other.flipVertical);
}

DynamicObject& DynamicObject::operator=(const DynamicObject& other)
{
    // Without this guard, ReleaseWorkingCopies would null collisionActor, which is also
    // other.collisionActor, before AttachActor reads it.
    if (this == &other) {
        return *this;
    }
    MainCollisionObject::operator=(other);
    // The working lists must be emptied first, because SeedWorkingCopies appends to them.
    ReleaseWorkingCopies();
    kind = other.kind;
    CopySettingsFrom(other);
    // A fresh pool replaces the old one; results are never carried over from other.
    resultPool = CollisionResultPool();
    AttachActor(other.collisionActor, 0, 0);
    SetCurrentCollisionFrame(other.currentAnimationIndex, other.currentFrameIndex, other.flipHorizontal,
                             other.flipVertical);
    return *this;
}

void DynamicObject::CopySettingsFrom(const DynamicObject& other)
{
    std::copy_n(other.canCollide.begin(), kCopiedCanCollideEntries, canCollide.begin());
    // Index 255 is cleared explicitly, so a copy never takes that group over from the source.
    canCollide[kCopiedCanCollideEntries] = 0;
    // A copy gets the room an object made anew has: taking only the source's size, a
    // clone's list would grow step by step during play.
    candidates.reserve(std::max(kCandidateRoom, other.candidates.size()));
    candidates = other.candidates;
    candidatesCount = other.candidatesCount;
    motion = other.motion;
    rotation = other.rotation;
    stepMotion = other.stepMotion;
    stepRotation = other.stepRotation;
    zCollision = other.zCollision;
    oldPosition = other.oldPosition;
    position = other.position;
    stepPosition = other.stepPosition;
    centerOffset = other.centerOffset;
    oldOrientation = other.oldOrientation;
    orientation = other.orientation;
    updateOnIdle = other.updateOnIdle;
    sparePosition = other.sparePosition;
    spareOrientation = other.spareOrientation;
    moved = other.moved;
    poseUsable = other.poseUsable;
    stepCount = other.stepCount;
    gridColumnMin = other.gridColumnMin;
    gridColumnMax = other.gridColumnMax;
    gridRowMin = other.gridRowMin;
    gridRowMax = other.gridRowMax;
    collisionType = other.collisionType;
    collisionThickness = other.collisionThickness;
    // The actor, current frame and working copies are not set here; callers attach the actor
    // afterwards.
    boundingRectangleCheckingTileMap = other.boundingRectangleCheckingTileMap;
}

void DynamicObject::ReleaseWorkingCopies()
{
    startLineSegments.clear();
    currentLineSegments.clear();
    stepLineSegments.clear();
    startCircles.clear();
    currentCircles.clear();
    stepCircles.clear();
    startHotSpots.clear();
    currentHotSpots.clear();
    stepHotSpots.clear();
    frameLineSegments.clear();
    frameCircles.clear();
    frameHotSpots.clear();
    currentFrame = nullptr;
    // After this call, the shape queries return null or 0 until an actor is attached again.
    collisionActor = nullptr;
}

void DynamicObject::AttachActor(CollisionActor* actor, std::uint32_t animation, std::uint32_t frame)
{
    collisionActor = actor;
    if (actor == nullptr) {
        // A null actor leaves currentFrame, the rectangles and the working lists as they were.
        return;
    }
    currentFrame = actor->GetFrame(animation, frame);
    // A missing frame leaves the rectangles unchanged, but the working copies are still seeded.
    if (currentFrame != nullptr) {
        const QelRect& rectangle = currentFrame->GetBoundingRectangle(FlipVariant::NoFlip);
        oldBoundingRectangle = currentBoundingRectangle = sweptBoundingRectangle = stepBoundingRectangle = rectangle;
    }
    const CollisionFrame* mostSegments = FirstFrameWithMost(*actor, SegmentCount);
    const CollisionFrame* mostCircles = FirstFrameWithMost(*actor, CircleCount);
    const CollisionFrame* mostHotSpots = FirstFrameWithMost(*actor, HotSpotCount);
    SeedWorkingCopies(mostSegments ? &mostSegments->lineSegments : nullptr, startLineSegments, currentLineSegments,
                      stepLineSegments);
    SeedWorkingCopies(mostCircles ? &mostCircles->circles : nullptr, startCircles, currentCircles, stepCircles);
    SeedWorkingCopies(mostHotSpots ? &mostHotSpots->hotSpots : nullptr, startHotSpots, currentHotSpots, stepHotSpots);
}

void DynamicObject::AddCollisionData(CollisionActor* actor, std::uint32_t animation, std::uint32_t frame)
{
    // Meant for an object without an actor; starting from empty working lists keeps a
    // repeated call from piling up copies.
    ReleaseWorkingCopies();
    AttachActor(actor, animation, frame);
}

void DynamicObject::SetCollisionActor(CollisionActor* actor, std::uint32_t animation, std::uint32_t frame)
{
    // Same path as AddCollisionData, so earlier working copies are always dropped.
    AddCollisionData(actor, animation, frame);
}

void DynamicObject::SetCurrentCollisionFrame(std::int32_t animation, std::int32_t frame, bool horizontal,
                                             bool vertical)
{
    // Only the indices and flip flags change; currentFrame and the rectangles stay as they were.
    currentAnimationIndex = animation;
    currentFrameIndex = frame;
    flipHorizontal = horizontal;
    flipVertical = vertical;
}

void DynamicObject::SetBoundingRectangle(const QelRect& rectangle, bool flip)
{
    if (currentFrame != nullptr) {
        // The frame is shared through the pointer, so every object on the same frame sees the new
        // rectangles.
        currentFrame->SetBoundingRectangle(rectangle, flip);
    }
}

void DynamicObject::SetCenter(const Math::Vector2D& offset)
{
    // The sum of position and centerOffset stays fixed. For example, position (10,0), offset (2,0)
    // and new offset (5,0) give position (7,0), and the sum stays 12.
    position = position + centerOffset - offset;
    centerOffset = offset;
}

void DynamicObject::ResetMotion()
{
    oldPosition = position;
    oldOrientation = orientation;
    if (currentFrame != nullptr) {
        // The rectangle is rebuilt from the unflipped frame rectangle at the current position and
        // orientation.
        TransformBoundingRectangle(currentFrame->GetBoundingRectangle(FlipVariant::NoFlip), currentBoundingRectangle,
                                   position.x, position.y, orientation);
    }
    motion = Math::Vector2D();
    rotation = 0.0f;
}

const std::vector<std::unique_ptr<DynamicCollisionLineSegment>>* DynamicObject::GetLineSegments() const
{
    // These are the frame's own shapes, not the working copies; the result is null when there is
    // no frame.
    return currentFrame != nullptr ? &currentFrame->lineSegments : nullptr;
}

const std::vector<std::unique_ptr<DynamicCollisionCircle>>* DynamicObject::GetCircles() const
{
    return currentFrame != nullptr ? &currentFrame->circles : nullptr;
}

const std::vector<std::unique_ptr<DynamicCollisionHotSpot>>* DynamicObject::GetHotSpots() const
{
    return currentFrame != nullptr ? &currentFrame->hotSpots : nullptr;
}

std::size_t DynamicObject::FrameLineSegmentCount() const
{
    return currentFrame != nullptr ? currentFrame->lineSegments.size() : 0;
}

std::size_t DynamicObject::FrameCircleCount() const
{
    return currentFrame != nullptr ? currentFrame->circles.size() : 0;
}

std::size_t DynamicObject::FrameHotSpotCount() const
{
    return currentFrame != nullptr ? currentFrame->hotSpots.size() : 0;
}

Math::Point2D DynamicObject::GetCurrentHotSpot(std::uint8_t index) const
{
    // An index past the working list gives a default point rather than failing.
    return index < currentHotSpots.size() ? currentHotSpots[index] : Math::Point2D();
}

int DynamicObject::PushToScript(lua_State* state)
{
    // The object is pushed as forgettable, so the script side can be emptied when it goes away.
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
