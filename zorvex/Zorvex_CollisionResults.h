#pragma once

#include "collision/Collision_ResultPool.h"
#include "core/Core_String.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zorvex {

class GameObject;

// A game object's view of what its collision body touched in the latest collision
// pass: bounding-rectangle and geometric hits with other dynamic objects, and hits with
// static circles, static segments and tile maps. It reads the body's result pool and
// owns nothing; it is good until the next collision pass or the body's removal.
//
// Only the first "count" records of each list are this pass's results. Every query
// answers 0, false or null when the view has no pool (an object without a dynamic
// body) and for an index at or past the matching count. "geometric" picks the
// geometric hits, otherwise the bounding-rectangle hits.
class CollisionResults {
public:
    explicit CollisionResults(Collision2D::CollisionResultPool* pool = nullptr) : pool_(pool) {}

    Collision2D::CollisionResultPool* GetPool() const { return pool_; }

    std::int32_t GetNumberOfCollidedSprites(bool geometric) const;
    std::int32_t GetNumberOfCollidedCircles() const;
    std::int32_t GetNumberOfCollidedLineSegments() const;
    std::int32_t GetNumberOfCollidedTileMaps() const;

    // The game object owning the other dynamic object (or tile map) of a hit; null when
    // that object is gone.
    GameObject* GetCollidedSprite(std::int32_t index, bool geometric) const;
    GameObject* GetCollidedTileMap(std::int32_t index) const;

    // The result records themselves.
    Collision2D::BRECT_C* GetCollidedSpriteData(std::int32_t index) const;
    Collision2D::DGEO_C* GetCollidedSpriteGeometricData(std::int32_t index) const;
    Collision2D::CIR_C* GetCollidedCircleData(std::int32_t index) const;
    Collision2D::LNS_C* GetCollidedLineSegmentData(std::int32_t index) const;
    Collision2D::TMAP_C* GetCollidedTileMapData(std::int32_t index) const;

    // A hit whose other object's game object has exactly this name.
    bool IsCollidedWithSprite(const Core::String& name, bool geometric) const;
    bool IsCollidedWithTileMap(const Core::String& name) const;
    // A geometric hit with a segment (circle) contact whose other shape has the user id.
    bool IsCollidedWithSpriteLineSegment(std::uint32_t userId) const;
    bool IsCollidedWithSpriteCircle(std::uint32_t userId) const;
    // A static-segment (static-circle) hit whose shape has the user id.
    bool IsCollidedWithLineSegment(std::uint32_t userId) const;
    bool IsCollidedWithCircle(std::uint32_t userId) const;

    // One of this object's own segments (circles) with the user id took part in a hit:
    // any contact point of a static hit, the first own id of a geometric hit's contacts.
    // With otherId, the other shape's user id must match too.
    bool IsMyLineSegmentCollided(std::int32_t myId) const;
    bool IsMyLineSegmentCollided(std::int32_t myId, std::uint32_t otherId) const;
    bool IsMyCircleCollided(std::int32_t myId) const;
    bool IsMyCircleCollided(std::int32_t myId, std::uint32_t otherId) const;

    // Tile-map entry queries over tile-map hit hitIndex: the list receives the index of
    // every new (static) entry from start on that matches every criterion not at its
    // "any" value (id -1, a negative cell or hot-spot index, collision side 0). Entry
    // indices are single bytes, so entries past index 255 are not listed. True when
    // the list is not empty.
    bool GetTileMapNewEntries_UsingBoundingRectangle(std::int32_t id, std::int32_t cellX, std::int32_t cellY,
                                                     std::int32_t collisionSide, std::int32_t hitIndex,
                                                     std::vector<std::uint8_t>& entries, std::int32_t start) const;
    bool GetTileMapStaticEntries_UsingBoundingRectangle(std::int32_t id, std::int32_t cellX, std::int32_t cellY,
                                                        std::int32_t collisionSide, std::int32_t hitIndex,
                                                        std::vector<std::uint8_t>& entries,
                                                        std::int32_t start) const;
    bool GetTileMapNewEntries_UsingHotSpot(std::int32_t id, std::int32_t hotSpotIndex, std::int32_t cellX,
                                           std::int32_t cellY, std::int32_t collisionSide, std::int32_t hitIndex,
                                           std::vector<std::uint8_t>& entries, std::int32_t start) const;
    bool GetTileMapStaticEntries_UsingHotSpot(std::int32_t id, std::int32_t hotSpotIndex, std::int32_t cellX,
                                              std::int32_t cellY, std::int32_t hitIndex,
                                              std::vector<std::uint8_t>& entries, std::int32_t start) const;

private:
    // What a tile-map entry must match; a criterion at its "any" value matches all.
    struct EntryCriteria {
        std::int32_t id = -1;
        std::int32_t hotSpotIndex = -1;
        std::int32_t cellX = -1;
        std::int32_t cellY = -1;
        std::int32_t collisionSide = 0;

        bool Matches(const Collision2D::TMAP_DATA_BASE& entry) const;
    };
    template <class Entry>
    static bool ListMatchingEntries(const std::vector<Entry>& list, std::uint32_t count, const EntryCriteria& criteria,
                                    std::vector<std::uint8_t>& entries, std::int32_t start);
    bool ListNewEntries(const EntryCriteria& criteria, std::int32_t hitIndex, std::vector<std::uint8_t>& entries,
                        std::int32_t start) const;
    bool ListStaticEntries(const EntryCriteria& criteria, std::int32_t hitIndex, std::vector<std::uint8_t>& entries,
                           std::int32_t start) const;
    // The own user ids of a contact record: those of its segments or of its circles.
    using OwnUserIds = std::array<std::int32_t, Collision2D::ShapeContactRecord::kMaxContacts>
        Collision2D::ShapeContactRecord::*;
    bool IsMyShapeCollided(OwnUserIds ownIds, std::int32_t myId, const std::uint32_t* otherId) const;

    Collision2D::CollisionResultPool* pool_;
};

} // namespace Zorvex
