/*
 * Answers a game object's collision queries by reading its body's result pool: counts, records,
 * owners, and searches by name or user id. A pool list may hold more records than this pass
 * produced, so reads go through RecordAt or CurrentCount, which cut a list to the pass's count and
 * to the vector's size. Owners are found through the game's collision engine from the id in each
 * record, at the time of the call. Tile-map entry queries build an EntryCriteria and filter one
 * hit's new or static entry list into byte indices.
 */
#include "zorvex/Zorvex_CollisionResults.h"

#include "collision/Collision_Engine.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_GameObject.h"

#include <algorithm>
#include <limits>

namespace Zorvex {

namespace {

// Record index of this pass's results, or null: past the count lie leftovers of
// earlier passes.
template <class Record>
Record* RecordAt(std::vector<Record>& list, std::int32_t count, std::int32_t index)
{
    // Tests both the pass count and the vector size, so a count larger than the vector cannot
    // index past it; a negative index fails the first test.
    const bool current = index >= 0 && index < count && static_cast<std::size_t>(index) < list.size();
    return current ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// The first count records of the list (never more than it holds).
template <class Record>
std::size_t CurrentCount(const std::vector<Record>& list, std::int64_t count)
{
    // Clamps in 64 bits so both signed pool counts and unsigned 32-bit entry counts fit without
    // wrapping. A negative count gives 0, and a count of 7 on a 5-record list gives 5.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(list.size())));
}

GameObject* OwnerOfDynamicObject(Collision2D::CollisionId id)
{
    // Any step can come up empty: no collision engine, no dynamic object with that id, or no
    // owner. Each of these gives null.
    const Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    const Collision2D::DynamicObject* object = collision != nullptr ? collision->FindDynamicObject(id) : nullptr;
    return object != nullptr ? object->GetOwner() : nullptr;
}

GameObject* OwnerOfTileMap(Collision2D::CollisionId id)
{
    const Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    const Collision2D::TileMap* tileMap = collision != nullptr ? collision->FindTileMap(id) : nullptr;
    return tileMap != nullptr ? tileMap->GetOwner() : nullptr;
}

// A current record of the list whose other object's owner has the name.
template <class Record, class OwnerOf>
bool AnyOwnerNamed(const std::vector<Record>& list, std::int32_t count, const Core::String& name, OwnerOf ownerOf)
{
    const std::size_t current = CurrentCount(list, count);
    for (std::size_t i = 0; i < current; ++i) {
        // A hit whose owner cannot be found is skipped, and the search goes on to the next record.
        const GameObject* owner = ownerOf(list[i].id);
        if (owner != nullptr && owner->GetName() == name) {
            return true;
        }
    }
    return false;
}

// A current contact record whose other shape has the user id.
template <class Record>
bool AnyUserId(const std::vector<Record>& list, std::int32_t count, std::uint32_t userId)
{
    const std::size_t current = CurrentCount(list, count);
    // begin() + current stays inside the vector because CurrentCount never exceeds its size.
    return std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(current),
                       [userId](const Record& record) { return record.userId == userId; });
}

// A current geometric hit with a current contact (segments or circles) whose other
// shape has the user id.
template <class Record>
bool AnyGeometricContactWithUserId(const Collision2D::CollisionResultPool& pool,
                                   std::vector<Record> Collision2D::DGEO_C::*contacts,
                                   std::int32_t Collision2D::DGEO_C::*contactCount, std::uint32_t userId)
{
    // Each geometric hit carries its own contact lists and counts. The member pointers choose
    // segments or circles, so one routine serves both queries.
    const std::size_t current = CurrentCount(pool.geometricResults, pool.geometricCount);
    for (std::size_t i = 0; i < current; ++i) {
        const Collision2D::DGEO_C& hit = pool.geometricResults[i];
        // The hit's own contact count is clamped to its list as well.
        if (AnyUserId(hit.*contacts, hit.*contactCount, userId)) {
            return true;
        }
    }
    return false;
}

bool OtherMatches(const Collision2D::ShapeContactRecord& record, const std::uint32_t* otherId)
{
    // A null otherId leaves the other shape unchecked, so the one-argument overloads match any
    // other shape.
    return otherId == nullptr || record.userId == *otherId;
}

} // namespace

std::int32_t CollisionResults::GetNumberOfCollidedSprites(bool geometric) const
{
    if (pool_ == nullptr) {
        return 0;
    }
    return geometric ? pool_->geometricCount : pool_->rectangleCount;
}

std::int32_t CollisionResults::GetNumberOfCollidedCircles() const
{
    return pool_ != nullptr ? pool_->circleCount : 0;
}

std::int32_t CollisionResults::GetNumberOfCollidedLineSegments() const
{
    return pool_ != nullptr ? pool_->lineSegmentCount : 0;
}

std::int32_t CollisionResults::GetNumberOfCollidedTileMaps() const
{
    return pool_ != nullptr ? pool_->tileMapCount : 0;
}

Collision2D::BRECT_C* CollisionResults::GetCollidedSpriteData(std::int32_t index) const
{
    return pool_ != nullptr ? RecordAt(pool_->rectangleResults, pool_->rectangleCount, index) : nullptr;
}

Collision2D::DGEO_C* CollisionResults::GetCollidedSpriteGeometricData(std::int32_t index) const
{
    return pool_ != nullptr ? RecordAt(pool_->geometricResults, pool_->geometricCount, index) : nullptr;
}

Collision2D::CIR_C* CollisionResults::GetCollidedCircleData(std::int32_t index) const
{
    return pool_ != nullptr ? RecordAt(pool_->circleResults, pool_->circleCount, index) : nullptr;
}

Collision2D::LNS_C* CollisionResults::GetCollidedLineSegmentData(std::int32_t index) const
{
    return pool_ != nullptr ? RecordAt(pool_->lineSegmentResults, pool_->lineSegmentCount, index) : nullptr;
}

Collision2D::TMAP_C* CollisionResults::GetCollidedTileMapData(std::int32_t index) const
{
    return pool_ != nullptr ? RecordAt(pool_->tileMapResults, pool_->tileMapCount, index) : nullptr;
}

GameObject* CollisionResults::GetCollidedSprite(std::int32_t index, bool geometric) const
{
    // Both kinds of sprite hit name the other dynamic object by id; only the record type differs.
    if (geometric) {
        const Collision2D::DGEO_C* record = GetCollidedSpriteGeometricData(index);
        return record != nullptr ? OwnerOfDynamicObject(record->id) : nullptr;
    }
    const Collision2D::BRECT_C* record = GetCollidedSpriteData(index);
    return record != nullptr ? OwnerOfDynamicObject(record->id) : nullptr;
}

GameObject* CollisionResults::GetCollidedTileMap(std::int32_t index) const
{
    const Collision2D::TMAP_C* record = GetCollidedTileMapData(index);
    return record != nullptr ? OwnerOfTileMap(record->id) : nullptr;
}

bool CollisionResults::IsCollidedWithSprite(const Core::String& name, bool geometric) const
{
    if (pool_ == nullptr) {
        return false;
    }
    // The same name search runs over either list, because both record types give the other dynamic
    // object's id.
    return geometric ? AnyOwnerNamed(pool_->geometricResults, pool_->geometricCount, name, OwnerOfDynamicObject)
                     : AnyOwnerNamed(pool_->rectangleResults, pool_->rectangleCount, name, OwnerOfDynamicObject);
}

bool CollisionResults::IsCollidedWithTileMap(const Core::String& name) const
{
    return pool_ != nullptr && AnyOwnerNamed(pool_->tileMapResults, pool_->tileMapCount, name, OwnerOfTileMap);
}

bool CollisionResults::IsCollidedWithSpriteLineSegment(std::uint32_t userId) const
{
    // Looks only inside geometric hits; static segment hits are answered by
    // IsCollidedWithLineSegment.
    return pool_ != nullptr && AnyGeometricContactWithUserId(*pool_, &Collision2D::DGEO_C::lineSegments,
                                                             &Collision2D::DGEO_C::currentLineSegmentsNumber, userId);
}

bool CollisionResults::IsCollidedWithSpriteCircle(std::uint32_t userId) const
{
    return pool_ != nullptr && AnyGeometricContactWithUserId(*pool_, &Collision2D::DGEO_C::circles,
                                                             &Collision2D::DGEO_C::currentCirclesNumber, userId);
}

bool CollisionResults::IsCollidedWithLineSegment(std::uint32_t userId) const
{
    return pool_ != nullptr && AnyUserId(pool_->lineSegmentResults, pool_->lineSegmentCount, userId);
}

bool CollisionResults::IsCollidedWithCircle(std::uint32_t userId) const
{
    return pool_ != nullptr && AnyUserId(pool_->circleResults, pool_->circleCount, userId);
}

bool CollisionResults::IsMyLineSegmentCollided(std::int32_t myId) const
{
    return IsMyShapeCollided(&Collision2D::ShapeContactRecord::myLineSegmentUserId, myId, nullptr);
}

bool CollisionResults::IsMyLineSegmentCollided(std::int32_t myId, std::uint32_t otherId) const
{
    return IsMyShapeCollided(&Collision2D::ShapeContactRecord::myLineSegmentUserId, myId, &otherId);
}

bool CollisionResults::IsMyCircleCollided(std::int32_t myId) const
{
    return IsMyShapeCollided(&Collision2D::ShapeContactRecord::myCircleUserId, myId, nullptr);
}

bool CollisionResults::IsMyCircleCollided(std::int32_t myId, std::uint32_t otherId) const
{
    return IsMyShapeCollided(&Collision2D::ShapeContactRecord::myCircleUserId, myId, &otherId);
}

// Searches the static circle and segment hits first, then every current geometric hit's circle and
// segment contacts. The first match returns true.
bool CollisionResults::IsMyShapeCollided(OwnUserIds ownIds, std::int32_t myId, const std::uint32_t* otherId) const
{
    if (pool_ == nullptr) {
        return false;
    }
    // Static hits: the own shape at any of the record's contact points.
    const auto anyContactPoint = [&](const Collision2D::ShapeContactRecord& record) {
        // Limits the point count to 0..kMaxContacts so the scan stays inside the fixed id array. A
        // count of 0 or less scans nothing, and the record does not match.
        const auto points = static_cast<std::size_t>(
            std::clamp(record.numberOfIntersectedPoints, 0, Collision2D::ShapeContactRecord::kMaxContacts));
        const auto& ids = record.*ownIds;
        const auto end = ids.begin() + points;
        // The other-shape test runs first, so with otherId set, a record for a different shape is
        // rejected without scanning its ids.
        return OtherMatches(record, otherId) && std::find(ids.begin(), end, myId) != end;
    };
    // Geometric hits name their own shape at the first contact point only.
    const auto firstContactPoint = [&](const Collision2D::ShapeContactRecord& record) {
        return OtherMatches(record, otherId) && (record.*ownIds)[0] == myId;
    };
    // Clamps the count to the list and tests only the current prefix. The 64-bit count accepts
    // both the pool's counts and the per-hit contact counts.
    const auto anyOf = [](const auto& list, std::int64_t count, const auto& test) {
        const std::size_t current = CurrentCount(list, count);
        return std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(current), test);
    };
    if (anyOf(pool_->circleResults, pool_->circleCount, anyContactPoint) ||
        anyOf(pool_->lineSegmentResults, pool_->lineSegmentCount, anyContactPoint)) {
        return true;
    }
    // Reached only when no static hit matched.
    return anyOf(pool_->geometricResults, pool_->geometricCount, [&](const Collision2D::DGEO_C& hit) {
        return anyOf(hit.circles, hit.currentCirclesNumber, firstContactPoint) ||
               anyOf(hit.lineSegments, hit.currentLineSegmentsNumber, firstContactPoint);
    });
}

// Tile-map entries.

bool CollisionResults::EntryCriteria::Matches(const Collision2D::TMAP_DATA_BASE& entry) const
{
    // Id -1 means any, and other ids compare by their low byte, so id 257 matches an entry whose
    // id is 1. Any negative hot-spot index or cell means any, but for the collision side only 0
    // does.
    return (id == -1 || static_cast<std::uint8_t>(id) == entry.id) &&
           (hotSpotIndex < 0 || hotSpotIndex == entry.hotSpotIndex) && (cellX < 0 || cellX == entry.cellX) &&
           (cellY < 0 || cellY == entry.cellY) &&
           (collisionSide == 0 || collisionSide == entry.collisionSide);
}

template <class Entry>
bool CollisionResults::ListMatchingEntries(const std::vector<Entry>& list, std::uint32_t count,
                                           const EntryCriteria& criteria, std::vector<std::uint8_t>& entries,
                                           std::int32_t start)
{
    // Entry indices travel as single bytes: entries past 255 cannot be named.
    constexpr std::size_t kLastNameable = std::numeric_limits<std::uint8_t>::max();
    // Stops at the current count or after index 255, whichever comes first. With 300 current
    // entries, only indices 0 to 255 are examined.
    const std::size_t end = std::min(CurrentCount(list, count), kLastNameable + 1);
    // A negative start begins at 0, and a start at or past the end lists nothing.
    for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < end; ++i) {
        if (criteria.Matches(list[i])) {
            // Matches are appended in ascending index order.
            entries.push_back(static_cast<std::uint8_t>(i));
        }
    }
    // The callers clear the list first, so true means this call found at least one match.
    return !entries.empty();
}

bool CollisionResults::ListNewEntries(const EntryCriteria& criteria, std::int32_t hitIndex,
                                      std::vector<std::uint8_t>& entries, std::int32_t start) const
{
    // The list is cleared before the hit is checked, so a false return always leaves it empty,
    // even for an invalid hit index.
    entries.clear();
    const Collision2D::TMAP_C* hit = GetCollidedTileMapData(hitIndex);
    return hit != nullptr && ListMatchingEntries(hit->newEntries, hit->currentNewIdsNumber, criteria, entries, start);
}

bool CollisionResults::ListStaticEntries(const EntryCriteria& criteria, std::int32_t hitIndex,
                                         std::vector<std::uint8_t>& entries, std::int32_t start) const
{
    entries.clear();
    const Collision2D::TMAP_C* hit = GetCollidedTileMapData(hitIndex);
    return hit != nullptr &&
           ListMatchingEntries(hit->staticEntries, hit->currentStaticIdsNumber, criteria, entries, start);
}

bool CollisionResults::GetTileMapNewEntries_UsingBoundingRectangle(std::int32_t id, std::int32_t cellX,
                                                                   std::int32_t cellY, std::int32_t collisionSide,
                                                                   std::int32_t hitIndex,
                                                                   std::vector<std::uint8_t>& entries,
                                                                   std::int32_t start) const
{
    // The hot-spot criterion stays at -1, so entries with any hot-spot index pass.
    return ListNewEntries({id, -1, cellX, cellY, collisionSide}, hitIndex, entries, start);
}

bool CollisionResults::GetTileMapStaticEntries_UsingBoundingRectangle(std::int32_t id, std::int32_t cellX,
                                                                      std::int32_t cellY, std::int32_t collisionSide,
                                                                      std::int32_t hitIndex,
                                                                      std::vector<std::uint8_t>& entries,
                                                                      std::int32_t start) const
{
    return ListStaticEntries({id, -1, cellX, cellY, collisionSide}, hitIndex, entries, start);
}

bool CollisionResults::GetTileMapNewEntries_UsingHotSpot(std::int32_t id, std::int32_t hotSpotIndex,
                                                         std::int32_t cellX, std::int32_t cellY,
                                                         std::int32_t collisionSide, std::int32_t hitIndex,
                                                         std::vector<std::uint8_t>& entries, std::int32_t start) const
{
    return ListNewEntries({id, hotSpotIndex, cellX, cellY, collisionSide}, hitIndex, entries, start);
}

bool CollisionResults::GetTileMapStaticEntries_UsingHotSpot(std::int32_t id, std::int32_t hotSpotIndex,
                                                            std::int32_t cellX, std::int32_t cellY,
                                                            std::int32_t hitIndex, std::vector<std::uint8_t>& entries,
                                                            std::int32_t start) const
{
    // This query takes no collision side, so side 0 is passed and every side matches.
    return ListStaticEntries({id, hotSpotIndex, cellX, cellY, 0}, hitIndex, entries, start);
}

} // namespace Zorvex
