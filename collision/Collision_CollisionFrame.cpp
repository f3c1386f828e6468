/*
 * Collision shapes of one frame: a bounding rectangle for each flip variant, and owned lists of
 * line segments, circles and hot spots. Copying clones every shape, so two frames never share one.
 * Each Add method builds a shape, sets it with the flip flag and appends it. The snapshot record
 * holds the rectangles, then each list as a count followed by its shapes; reading appends to the
 * lists.
 */
#include "collision/Collision_CollisionFrame.h"

#include "collision/Collision_FlipMirror.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

namespace {

// Each shape is deep-copied through its Clone, so the copy owns its own shapes.
template <class Shape>
std::vector<std::unique_ptr<Shape>> CloneShapes(const std::vector<std::unique_ptr<Shape>>& shapes)
{
    std::vector<std::unique_ptr<Shape>> copies;
    copies.reserve(shapes.size());
    for (const std::unique_ptr<Shape>& shape : shapes) {
        copies.push_back(shape->Clone());
    }
    return copies;
}

template <class Shape>
void WriteShapes(Core::File& file, const std::vector<std::unique_ptr<Shape>>& shapes)
{
    // The count is written as 32 bits, before the shapes.
    file << static_cast<std::int32_t>(shapes.size());
    for (const std::unique_ptr<Shape>& shape : shapes) {
        shape->Write(file);
    }
}

template <class Shape>
bool ReadShapes(Core::File& file, std::vector<std::unique_ptr<Shape>>& shapes)
{
    std::int32_t count = 0;
    // The loop stops at the first error. A shape whose read failed is still appended, and the
    // return value reports the failure.
    file.ReadCount(count, Shape::kSnapshotBytes);
    for (std::int32_t k = 0; k < count && !file.HasError(); ++k) {
        auto shape = std::make_unique<Shape>();
        shape->Read(file);
        shapes.push_back(std::move(shape));
    }
    return !file.HasError();
}

} // namespace

CollisionFrame::CollisionFrame(const CollisionFrame& other)
    : Core::Base(other), boundingRectangles(other.boundingRectangles), lineSegments(CloneShapes(other.lineSegments)),
      circles(CloneShapes(other.circles)), hotSpots(CloneShapes(other.hotSpots))
{
}

CollisionFrame& CollisionFrame::operator=(const CollisionFrame& other)
{
    // Assigning a frame to itself leaves it unchanged.
    if (this != &other) {
        boundingRectangles = other.boundingRectangles;
        lineSegments = CloneShapes(other.lineSegments);
        circles = CloneShapes(other.circles);
        hotSpots = CloneShapes(other.hotSpots);
    }
    return *this;
}

void CollisionFrame::AddCollisionLineSegment(const Math::Point2D& start, const Math::Point2D& end, std::int32_t userId,
                                             bool flip)
{
    auto segment = std::make_unique<DynamicCollisionLineSegment>();
    segment->SetShape(Math::LineSegment2D(start, end), flip);
    segment->SetUserId(userId);
    lineSegments.push_back(std::move(segment));
}

void CollisionFrame::AddCollisionCircle(const Math::Point2D& centre, float radius, std::int32_t userId, bool flip)
{
    auto circle = std::make_unique<DynamicCollisionCircle>();
    circle->SetShape(Math::Circle2D(centre, radius), flip);
    circle->SetUserId(userId);
    circles.push_back(std::move(circle));
}

void CollisionFrame::AddCollisionHotSpot(const Math::Point2D& point, bool flip)
{
    auto hotSpot = std::make_unique<DynamicCollisionHotSpot>();
    hotSpot->SetShape(point, flip);
    hotSpots.push_back(std::move(hotSpot));
}

void CollisionFrame::SetBoundingRectangle(const QelRect& rectangle, bool flip)
{
    // With flip, each variant gets the rectangle mirrored for that variant; without it, every
    // variant holds the same rectangle.
    for (std::size_t k = 0; k < kFlipVariantCount; ++k) {
        boundingRectangles[k] = flip ? MirrorRectangle(rectangle, static_cast<FlipVariant>(k)) : rectangle;
    }
}

void CollisionFrame::Clear()
{
    // The bounding rectangles are left as they are.
    lineSegments.clear();
    circles.clear();
    hotSpots.clear();
}

void CollisionFrame::Write(Core::File& file) const
{
    for (const QelRect& rectangle : boundingRectangles) {
        rectangle.Write(file);
    }
    WriteShapes(file, lineSegments);
    WriteShapes(file, circles);
    WriteShapes(file, hotSpots);
}

bool CollisionFrame::Read(Core::File& file)
{
    for (QelRect& rectangle : boundingRectangles) {
        rectangle.Read(file);
    }
    // The rectangles are read without a check; any error there surfaces through HasError in the
    // first ReadShapes. The && stops reading at the first list that fails.
    return ReadShapes(file, lineSegments) && ReadShapes(file, circles) && ReadShapes(file, hotSpots);
}

CollisionFrame::~CollisionFrame()
{
    // Empties the userdata of scripts still holding the frame.
    Core::ForgetScriptObject(*this);
}

int CollisionFrame::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
