#pragma once

#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_FlipVariant.h"
#include "collision/Collision_QelRect.h"
#include "core/Core_Base.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct luaL_Reg;

namespace Collision2D {

// The collision shapes of one animation frame of a sprite: its bounding rectangle and its
// segments, circles and hot spots, each in the four flip variants. The frame owns its
// shapes; the list order is the order in which objects walk and test them.
class CollisionFrame : public Core::Base {
public:
    CollisionFrame() = default;
    // The script constructor: reads no argument.
    explicit CollisionFrame(lua_State*) {}
    CollisionFrame(const CollisionFrame& other);
    CollisionFrame& operator=(const CollisionFrame& other);
    // Scripts that hold the frame see an empty userdata from then on.
    ~CollisionFrame() override;

    void AddCollisionLineSegment(const Math::Point2D& start, const Math::Point2D& end, std::int32_t userId, bool flip);
    void AddCollisionCircle(const Math::Point2D& centre, float radius, std::int32_t userId, bool flip);
    void AddCollisionHotSpot(const Math::Point2D& point, bool flip);
    // Sets the four rectangle variants; flipped ones are mirrored so that each keeps
    // left <= right and bottom <= top when the given rectangle does.
    void SetBoundingRectangle(const QelRect& rectangle, bool flip);
    const QelRect& GetBoundingRectangle(FlipVariant variant) const
    {
        return boundingRectangles[static_cast<std::size_t>(variant)];
    }
    // Deletes every shape.
    void Clear();

    // The four rectangles (no flip, both flips, horizontal, vertical), then the segments,
    // the circles and the hot spots, each list as its count and its shapes. Reading
    // appends the shapes it reads; a count the bytes left cannot hold fails the stream.
    static constexpr std::uint32_t kMinimumSnapshotBytes = 76;
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "CollisionFrame"; }
    static const luaL_Reg* ScriptMethods();

    std::array<QelRect, kFlipVariantCount> boundingRectangles{};
    std::vector<std::unique_ptr<DynamicCollisionLineSegment>> lineSegments;
    std::vector<std::unique_ptr<DynamicCollisionCircle>> circles;
    std::vector<std::unique_ptr<DynamicCollisionHotSpot>> hotSpots;
};

} // namespace Collision2D
