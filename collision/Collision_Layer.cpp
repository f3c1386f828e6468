/*
 * Stores a layer's collision objects in per-kind tables indexed by slot and returns ids built from
 * kind, slot, layer index and z. Each count starts at 1 and names the next new slot; a table grows
 * by a fixed step once its count reaches its length. Removing only empties a slot: freed dynamic
 * slots are reused oldest first, while static and tile-map slots are not, and a removed static
 * shape's grid entries stay, skipped by the pass through the null table slot. Static tables have
 * parallel entry arrays of equal length holding each shape's box and visit stamp.
 */
#include "collision/Collision_Layer.h"

#include "collision/Collision_StaticReach.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

namespace {

// Tables start at one growth step, 25 dynamic and 10 static entries, so a fresh count of 1 already
// has room.
constexpr std::size_t kInitialDynamicCapacity = CollisionLayer::kDynamicTableGrowth;
constexpr std::size_t kDynamicGrowth = CollisionLayer::kDynamicTableGrowth;
constexpr std::size_t kInitialStaticCapacity = CollisionLayer::kStaticTableGrowth;
constexpr std::size_t kStaticGrowth = CollisionLayer::kStaticTableGrowth;

// Keeps room for the slot the count names next.
template <class T>
void GrowWhenFull(std::vector<T>& table, std::int32_t count, std::size_t step)
{
    // A table of 25 with count 25 grows to 50, so slot 25 exists before it is handed out.
    if (static_cast<std::size_t>(count) >= table.size()) {
        table.resize(table.size() + step);
    }
}

template <class T>
T* SlotOf(const std::vector<std::unique_ptr<T>>& table, std::int32_t slot)
{
    // Slot 0 is never used, so it reads as empty like negatives and slots past the end; a cleared
    // slot gives null through get.
    if (slot <= 0 || static_cast<std::size_t>(slot) >= table.size()) {
        return nullptr;
    }
    return table[static_cast<std::size_t>(slot)].get();
}

template <class T>
bool EmptySlot(std::vector<std::unique_ptr<T>>& table, std::int32_t slot)
{
    // True only when the slot held an object, so removing the same slot twice has no further
    // effect.
    if (SlotOf(table, slot) == nullptr) {
        return false;
    }
    table[static_cast<std::size_t>(slot)].reset();
    return true;
}

template <class Entry>
void StartOver(std::vector<Entry>& table)
{
    // A static table and its entries both go back to 10 elements, keeping them the same length.
    table.clear();
    table.resize(kInitialStaticCapacity);
}

void EnterIntoGrid(CollisionGrid& grid, const Math::Circle2D& circle, std::int32_t slot)
{
    grid.InsertStaticCircle(circle, slot);
}

void EnterIntoGrid(CollisionGrid& grid, const Math::LineSegment2D& segment, std::int32_t slot)
{
    grid.InsertStaticLineSegment(segment, slot);
}

template <class Derived>
std::unique_ptr<Derived> TakeAs(std::unique_ptr<MainCollisionObject>& object)
{
    // Takes ownership from the caller's pointer, downcasting on the strength of the GetKind switch
    // that chose the type.
    return std::unique_ptr<Derived>(static_cast<Derived*>(object.release()));
}

} // namespace

CollisionLayer::CollisionLayer(std::uint8_t layerIndex)
    : dynamicObjects_(kInitialDynamicCapacity), staticCircles_(kInitialStaticCapacity),
      staticLineSegments_(kInitialStaticCapacity), tileMaps_(kInitialStaticCapacity),
      staticCircleEntries_(kInitialStaticCapacity), staticLineSegmentEntries_(kInitialStaticCapacity),
      index_(layerIndex)
{
    // Default grid until SetGrid: origin (0, 0), width 640, height 480, 4 rows, 6 columns, cell
    // size 100.
    grid_.Set(Math::Vector2D(0, 0), 640, 480, 4, 6, 100);
}

// Empties the userdata of scripts still holding the layer (the engine's Clear deletes
// every layer at a level switch).
CollisionLayer::~CollisionLayer()
{
    Core::ForgetScriptObject(*this);
}

CollisionId CollisionLayer::AddObject(std::unique_ptr<MainCollisionObject> object, const Math::Vector2D& position)
{
    if (!object) {
        return 0;
    }
    // Ownership moves to the matching table; an object of an unstored kind is destroyed with the
    // pointer.
    switch (object->GetKind()) {
    case KindDynamicObject: return StoreDynamicObject(TakeAs<DynamicObject>(object), position, nullptr, false);
    case KindStaticCircle:
        return StoreStaticShape(TakeAs<StaticCollisionCircle>(object), staticCircles_, staticCircleEntries_,
                                staticCirclesNumber_, 0);
    case KindStaticLineSegment:
        return StoreStaticShape(TakeAs<StaticCollisionLineSegment>(object), staticLineSegments_,
                                staticLineSegmentEntries_, staticLineSegmentsNumber_, 0);
    case KindTileMap: return StoreTileMap(TakeAs<TileMap>(object), position, false, nullptr);
    default: return 0;
    }
}

CollisionId CollisionLayer::AddObjectCopy(std::uint32_t local, const Math::Vector2D& position,
                                          Zorvex::GameObject* owner)
{
    const std::int32_t kind = KindOfLocalNumber(local);
    // The slot is the local number's offset from its kind's base.
    const std::int32_t slot = kind == KindUnset ? 0 : static_cast<std::int32_t>(local - KindBase(kind));
    switch (kind) {
    case KindDynamicObject: {
        const DynamicObject* source = GetDynamicObject(slot);
        return source != nullptr ? StoreDynamicObject(source->Clone(), position, owner, true) : 0;
    }
    case KindStaticCircle: return StoreStaticCopy(slot, staticCircles_, staticCircleEntries_, staticCirclesNumber_);
    case KindStaticLineSegment:
        return StoreStaticCopy(slot, staticLineSegments_, staticLineSegmentEntries_, staticLineSegmentsNumber_);
    case KindTileMap: {
        const TileMap* source = GetTileMap(slot);
        return source != nullptr ? StoreTileMap(source->Clone(), position, true, owner) : 0;
    }
    default: return 0;
    }
}

CollisionId CollisionLayer::StoreDynamicObject(std::unique_ptr<DynamicObject> object, const Math::Vector2D& position,
                                               Zorvex::GameObject* owner, bool isCopy)
{
    const bool reuse = !freeDynamicSlots_.empty();
    // Freed slots are reused oldest first; otherwise the slot is the count, the next never-used
    // slot.
    const std::int32_t slot = reuse ? freeDynamicSlots_.front() : dynamicObjectsNumber_;
    if (slot > kMaxDynamicObjectSlot) {
        return 0;
    }
    object->slotIndex = slot;
    object->resultPool.ShareGeometricRecords(geometricStock_);
    if (isCopy && !reuse) {
        object->SetCanCollid(object->zCollision, true);
    }
    object->SetPosition(position);
    if (isCopy) {
        object->SetOwner(owner);
    }
    // z is read before the move, since object is empty afterwards.
    const std::uint8_t z = object->zCollision;
    dynamicObjects_[static_cast<std::size_t>(slot)] = std::move(object);
    // The free slot is popped only once filled; a new slot advances the count and grows the table
    // for the next one.
    if (reuse) {
        freeDynamicSlots_.pop_front();
    } else {
        ++dynamicObjectsNumber_;
        GrowWhenFull(dynamicObjects_, dynamicObjectsNumber_, kDynamicGrowth);
    }
    return MakeSlotId(KindDynamicObject, slot, index_, z);
}

template <class Shape>
CollisionId CollisionLayer::StoreStaticShape(std::unique_ptr<Shape> shape, std::vector<std::unique_ptr<Shape>>& table,
                                             std::vector<StaticShapeEntry>& entries, std::int32_t& count,
                                             std::uint32_t visitStamp)
{
    // Static slots are never reused: the slot is always the count.
    const std::int32_t slot = count;
    const CollisionId id = MakeSlotId(shape->GetKind(), slot, index_, shape->GetZ_Collision());
    // Checked before anything is stored, so a failed shape enters neither grid nor table and is
    // destroyed on return.
    if (shape->GetShape() == nullptr || id == 0) {
        return 0;
    }
    shape->SetId(slot);
    // The grid entry and the box are taken from the shape before it is moved into the table.
    EnterIntoGrid(grid_, *shape->GetShape(), slot);
    entries[static_cast<std::size_t>(slot)] = StaticShapeEntry{StaticShapeBox(*shape->GetShape()), visitStamp};
    table[static_cast<std::size_t>(slot)] = std::move(shape);
    ++count;
    // Table and entries grow together so they stay the same length, which the pass asserts.
    GrowWhenFull(table, count, kStaticGrowth);
    GrowWhenFull(entries, count, kStaticGrowth);
    return id;
}

template <class Shape>
CollisionId CollisionLayer::StoreStaticCopy(std::int32_t slot, std::vector<std::unique_ptr<Shape>>& table,
                                            std::vector<StaticShapeEntry>& entries, std::int32_t& count)
{
    const Shape* source = SlotOf(table, slot);
    if (source == nullptr) {
        return 0;
    }
    // The source's mark is read as an argument before StoreStaticShape can resize entries, so the
    // copy starts with the same visit stamp.
    return StoreStaticShape(source->Clone(), table, entries, count, entries[static_cast<std::size_t>(slot)].visitStamp);
}

CollisionId CollisionLayer::StoreTileMap(std::unique_ptr<TileMap> map, const Math::Vector2D& position, bool withOwner,
                                         Zorvex::GameObject* owner)
{
    // Tile-map slots are never reused; mapId records the slot.
    const std::int32_t slot = tileMapsNumber_;
    if (slot > kMaxTileMapSlot) {
        return 0;
    }
    map->mapId = slot;
    map->SetPosition(position);
    if (withOwner) {
        map->SetOwner(owner);
    }
    const std::uint8_t z = map->zGroup;
    tileMaps_[static_cast<std::size_t>(slot)] = std::move(map);
    ++tileMapsNumber_;
    GrowWhenFull(tileMaps_, tileMapsNumber_, kStaticGrowth);
    return MakeSlotId(KindTileMap, slot, index_, z);
}

void CollisionLayer::RemoveDynamicObject(std::int32_t slot)
{
    // Only a slot that held an object joins the free list, so no slot is listed twice.
    if (EmptySlot(dynamicObjects_, slot)) {
        freeDynamicSlots_.push_back(slot);
    }
}

void CollisionLayer::RemoveStaticCircle(std::int32_t slot)
{
    // The slot stays unused and its grid entries remain; the pass skips them because the table
    // holds null.
    EmptySlot(staticCircles_, slot);
}

void CollisionLayer::RemoveStaticLineSegment(std::int32_t slot)
{
    EmptySlot(staticLineSegments_, slot);
}

void CollisionLayer::RemoveTileMap(std::int32_t slot)
{
    EmptySlot(tileMaps_, slot);
}

void CollisionLayer::RemoveStaticCircles()
{
    StartOver(staticCircles_);
    StartOver(staticCircleEntries_);
    // Counts restart at 1, so the next shape takes slot 1 again.
    staticCirclesNumber_ = 1;
    grid_.ClearAllStaticCircles();
}

void CollisionLayer::RemoveStaticLineSegments()
{
    StartOver(staticLineSegments_);
    StartOver(staticLineSegmentEntries_);
    staticLineSegmentsNumber_ = 1;
    grid_.ClearAllStaticLineSegments();
}

DynamicObject* CollisionLayer::GetDynamicObject(std::int32_t slot) const
{
    return SlotOf(dynamicObjects_, slot);
}

StaticCollisionCircle* CollisionLayer::GetStaticCircle(std::int32_t slot) const
{
    return SlotOf(staticCircles_, slot);
}

StaticCollisionLineSegment* CollisionLayer::GetStaticLineSegment(std::int32_t slot) const
{
    return SlotOf(staticLineSegments_, slot);
}

TileMap* CollisionLayer::GetTileMap(std::int32_t slot) const
{
    return SlotOf(tileMaps_, slot);
}

MainCollisionObject* CollisionLayer::GetObject(std::int32_t kind, std::int32_t slot) const
{
    switch (kind) {
    case KindDynamicObject: return GetDynamicObject(slot);
    case KindStaticCircle: return GetStaticCircle(slot);
    case KindStaticLineSegment: return GetStaticLineSegment(slot);
    case KindTileMap: return GetTileMap(slot);
    default: return nullptr;
    }
}

void CollisionLayer::SetGrid(const Math::Vector2D& origin, std::int32_t width, std::int32_t height, std::int32_t rows,
                             std::int32_t columns, std::int32_t cellSize)
{
    grid_.Set(origin, width, height, rows, columns, cellSize);
}

} // namespace Collision2D
