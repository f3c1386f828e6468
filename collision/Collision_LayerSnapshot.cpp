#include "collision/Collision_Layer.h"
#include "collision/Collision_Snapshot.h"
#include "collision/Collision_StaticReach.h"

namespace Collision2D {

namespace {

using Snapshot::Require;

// The fixed part of a static circle's, a static segment's and a tile map's record.
constexpr std::uint32_t kStaticCircleBytes = 30;
constexpr std::uint32_t kStaticLineSegmentBytes = 34;

// What a table of one kind may hold: its growth step, the highest slot its ids can
// address, and the fewest bytes one record takes.
struct TableRule {
    std::int32_t growth;
    std::int32_t maxSlot;
    std::uint32_t recordBytes;
};

constexpr TableRule kDynamicObjectTable{CollisionLayer::kDynamicTableGrowth, kMaxDynamicObjectSlot,
                                       DynamicObject::kSnapshotBytes + CollisionResultPool::kEmptySnapshotBytes};
constexpr TableRule kStaticCircleTable{CollisionLayer::kStaticTableGrowth, kMaxStaticCircleSlot, kStaticCircleBytes};
constexpr TableRule kStaticLineSegmentTable{CollisionLayer::kStaticTableGrowth, kMaxStaticLineSegmentSlot,
                                           kStaticLineSegmentBytes};
constexpr TableRule kTileMapTable{CollisionLayer::kStaticTableGrowth, kMaxTileMapSlot, TileMap::kMinimumSnapshotBytes};

// The empty slots below the count of a table whose slots are never handed out again: the
// record lists them so that the reader leaves them empty instead of reading a record.
template <class T>
std::vector<std::int32_t> EmptySlots(const std::vector<std::unique_ptr<T>>& table, std::int32_t count)
{
    std::vector<std::int32_t> empty;
    for (std::int32_t slot = 1; slot < count; ++slot) {
        if (!table[static_cast<std::size_t>(slot)]) {
            empty.push_back(slot);
        }
    }
    return empty;
}

// Length, count, then the record of every stored object from slot 1 on.
template <class T>
void WriteTable(Core::File& file, const std::vector<std::unique_ptr<T>>& table, std::int32_t count)
{
    file << static_cast<std::int32_t>(table.size()) << count;
    for (std::int32_t slot = 1; slot < count; ++slot) {
        if (const T* object = table[static_cast<std::size_t>(slot)].get()) {
            object->Write(file);
        }
    }
}

// Marks the listed slots; false for a slot outside 1 to count - 1 or listed twice.
bool MarkEmptySlots(const std::vector<std::int32_t>& slots, std::int32_t count, std::vector<bool>& empty)
{
    empty.assign(static_cast<std::size_t>(count), false);
    for (std::int32_t slot : slots) {
        if (slot < 1 || slot >= count || empty[static_cast<std::size_t>(slot)]) {
            return false;
        }
        empty[static_cast<std::size_t>(slot)] = true;
    }
    return true;
}

// Reads a table's length and count and the records of its occupied slots into a table of
// that length. make gives a new object to read into; slotOf tells the slot its record names.
template <class T, class Make, class SlotOf>
bool ReadTable(Core::File& file, const TableRule& rule, const std::vector<std::int32_t>& emptySlots,
               std::vector<std::unique_ptr<T>>& table, std::int32_t& count, Make make, SlotOf slotOf)
{
    std::int32_t length = 0;
    file >> length >> count;
    // A table always has room for the slot its count names and grows by one step at a time.
    const bool sizes = count >= 1 && count <= rule.maxSlot + 1 && length > count && length - count <= rule.growth;
    std::vector<bool> empty;
    if (!Require(file, sizes && MarkEmptySlots(emptySlots, count, empty))) {
        return false;
    }
    const std::uint64_t records = static_cast<std::uint64_t>(count) - 1 - emptySlots.size();
    if (!Require(file, records * rule.recordBytes <= file.GetRemaining())) {
        return false;
    }
    table.clear();
    table.resize(static_cast<std::size_t>(length));
    for (std::int32_t slot = 1; slot < count; ++slot) {
        if (empty[static_cast<std::size_t>(slot)]) {
            continue;
        }
        std::unique_ptr<T> object = make();
        if (!object->Read(file) || !Require(file, slotOf(*object) == slot)) {
            return false;
        }
        table[static_cast<std::size_t>(slot)] = std::move(object);
    }
    return true;
}

template <class Shape>
std::unique_ptr<Shape> MakeDefault()
{
    return std::make_unique<Shape>();
}

template <class Shape>
std::int32_t StaticSlot(const Shape& shape)
{
    return shape.GetId();
}

} // namespace

void CollisionLayer::Write(Core::File& file, std::uint8_t layerIndexCounter) const
{
    Snapshot::WriteIntList(file, freeDynamicSlots_);
    Snapshot::WriteIntList(file, EmptySlots(staticCircles_, staticCirclesNumber_));
    Snapshot::WriteIntList(file, EmptySlots(staticLineSegments_, staticLineSegmentsNumber_));
    Snapshot::WriteIntList(file, EmptySlots(tileMaps_, tileMapsNumber_));
    WriteTable(file, dynamicObjects_, dynamicObjectsNumber_);
    WriteTable(file, staticCircles_, staticCirclesNumber_);
    WriteTable(file, staticLineSegments_, staticLineSegmentsNumber_);
    WriteTable(file, tileMaps_, tileMapsNumber_);
    file << layerIndexCounter << index_;
    // The layer keeps no spare rectangle or point; the record has room for them.
    QelRect().Write(file);
    file << Math::Vector2D();
    grid_.Write(file);
}

bool CollisionLayer::Read(Core::File& file)
{
    std::vector<std::int32_t> freeDynamic;
    std::vector<std::int32_t> emptyCircles;
    std::vector<std::int32_t> emptySegments;
    std::vector<std::int32_t> emptyMaps;
    const bool lists = Snapshot::ReadIntList(file, freeDynamic) && Snapshot::ReadIntList(file, emptyCircles)
                       && Snapshot::ReadIntList(file, emptySegments) && Snapshot::ReadIntList(file, emptyMaps);
    const bool tables =
        lists
        && ReadTable(
            file, kDynamicObjectTable, freeDynamic, dynamicObjects_, dynamicObjectsNumber_,
            [] { return std::make_unique<DynamicObject>(DynamicObject::ForReading{}); },
            [](const DynamicObject& object) { return object.slotIndex; })
        && ReadTable(file, kStaticCircleTable, emptyCircles, staticCircles_, staticCirclesNumber_,
                     MakeDefault<StaticCollisionCircle>, StaticSlot<StaticCollisionCircle>)
        && ReadTable(file, kStaticLineSegmentTable, emptySegments, staticLineSegments_, staticLineSegmentsNumber_,
                     MakeDefault<StaticCollisionLineSegment>, StaticSlot<StaticCollisionLineSegment>)
        && ReadTable(file, kTileMapTable, emptyMaps, tileMaps_, tileMapsNumber_, MakeDefault<TileMap>,
                     [](const TileMap& map) { return map.mapId; });
    std::uint8_t layerIndexCounter = 0; // the engine numbers its layers by position
    std::uint8_t index = 0;
    QelRect spareRectangle;
    Math::Vector2D sparePoint;
    file >> layerIndexCounter >> index;
    spareRectangle.Read(file);
    file >> sparePoint;
    if (!tables || !Require(file, index == index_)
        || !grid_.Read(file, GridSlotLimits{dynamicObjectsNumber_, staticCirclesNumber_, staticLineSegmentsNumber_})) {
        return false;
    }
    freeDynamicSlots_.assign(freeDynamic.begin(), freeDynamic.end());
    for (const std::unique_ptr<DynamicObject>& object : dynamicObjects_) {
        if (object) {
            object->resultPool.ShareGeometricRecords(geometricStock_);
        }
    }
    RebuildStaticEntries(staticCircles_, staticCircleEntries_);
    RebuildStaticEntries(staticLineSegments_, staticLineSegmentEntries_);
    visitStamp_ = 0;
    return true;
}

template <class Shape>
void CollisionLayer::RebuildStaticEntries(const std::vector<std::unique_ptr<Shape>>& table,
                                          std::vector<StaticShapeEntry>& entries)
{
    entries.assign(table.size(), StaticShapeEntry());
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
        if (table[slot]) {
            entries[slot].box = StaticShapeBox(*table[slot]->GetShape());
        }
    }
}

} // namespace Collision2D
