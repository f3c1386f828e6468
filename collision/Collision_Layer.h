#pragma once

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_Base.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct luaL_Reg;

namespace Collision2D {

// The collision objects of one level layer: a table per kind (slot 0 never used), the
// broad-phase grid over them, and the per-frame collision pass. Objects meet only objects
// of the same layer. Only dynamic slots are reused once freed.
class CollisionLayer : public Core::Base {
public:
    // Entries a table starts with and grows by once its count reaches its length.
    static constexpr std::int32_t kDynamicTableGrowth = 25;
    static constexpr std::int32_t kStaticTableGrowth = 10;

    explicit CollisionLayer(std::uint8_t layerIndex);
    CollisionLayer(const CollisionLayer&) = delete;
    CollisionLayer& operator=(const CollisionLayer&) = delete;
    ~CollisionLayer() override;

    std::uint8_t GetIndex() const { return index_; }

    // Stores the object by its kind and returns its id. Gives 0, and deletes the object,
    // for a kind the layer does not store or a slot beyond the kind's id range.
    CollisionId AddObject(std::unique_ptr<MainCollisionObject> object, const Math::Vector2D& position);
    // Stores a copy of the object the local number names, for the new owner at the
    // position, and returns its id; 0 when the number names no stored object.
    CollisionId AddObjectCopy(std::uint32_t local, const Math::Vector2D& position, Zorvex::GameObject* owner);

    void RemoveDynamicObject(std::int32_t slot);
    void RemoveStaticCircle(std::int32_t slot);
    void RemoveStaticLineSegment(std::int32_t slot);
    void RemoveTileMap(std::int32_t slot);
    // Remove every static circle (segment) and their grid entries; the table starts over empty.
    void RemoveStaticCircles();
    void RemoveStaticLineSegments();

    // The stored objects by slot; null for an empty slot or a slot outside the table.
    DynamicObject* GetDynamicObject(std::int32_t slot) const;
    StaticCollisionCircle* GetStaticCircle(std::int32_t slot) const;
    StaticCollisionLineSegment* GetStaticLineSegment(std::int32_t slot) const;
    TileMap* GetTileMap(std::int32_t slot) const;
    // The object of a kind and slot, null when there is none.
    MainCollisionObject* GetObject(std::int32_t kind, std::int32_t slot) const;

    // The static tables (slot 0 holds nothing) and their slot counts: one more than the
    // highest slot handed out.
    const std::vector<std::unique_ptr<StaticCollisionCircle>>& GetCircles() const { return staticCircles_; }
    const std::vector<std::unique_ptr<StaticCollisionLineSegment>>& GetLineSegments() const
    {
        return staticLineSegments_;
    }
    std::int32_t GetCirclesNumber() const { return staticCirclesNumber_; }
    std::int32_t GetLineSegmentsNumber() const { return staticLineSegmentsNumber_; }
    std::int32_t GetDynamicObjectsNumber() const { return dynamicObjectsNumber_; }
    std::int32_t GetTileMapsNumber() const { return tileMapsNumber_; }
    std::size_t GetDynamicObjectsCapacity() const { return dynamicObjects_.size(); }

    // Rebuilds the grid; its static entries are lost.
    void SetGrid(const Math::Vector2D& origin, std::int32_t width, std::int32_t height, std::int32_t rows,
                 std::int32_t columns, std::int32_t cellSize);
    CollisionGrid& GetGrid() { return grid_; }
    const CollisionGrid& GetGrid() const { return grid_; }

    // The collision pass of the layer for a frame of dt seconds.
    void Update(float dt);

    // Snapshot record: the free dynamic slots, the empty static-circle, static-segment and
    // tile-map slots below their counts, each table (length, count, one record per stored
    // object in slot order), the engine's layer-index counter, the index, a spare rectangle
    // and point written as zeros, and the grid.
    void Write(Core::File& file, std::uint8_t layerIndexCounter) const;
    // Reads the record into a layer just constructed with the index the record must carry.
    // Every table's count lies in 1 to its kind's highest slot + 1, its length above the
    // count by at most one growth, every listed slot below the count and listed once, each
    // record names its own slot, the records fit the bytes left, and grid cells name only
    // slots below the counts; otherwise the stream fails and the layer is only fit to be
    // deleted. The objects come back without owners and the dynamic ones without actors.
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "CollisionLayer"; }
    static const luaL_Reg* ScriptMethods();

private:
    CollisionId StoreDynamicObject(std::unique_ptr<DynamicObject> object, const Math::Vector2D& position,
                                   Zorvex::GameObject* owner, bool isCopy);
    // What the pass reads of a stored static shape besides the shape itself, kept by slot
    // in one compact array so that walking a cell does not visit the shape objects: the
    // box of its shape, taken when it is stored (static shapes never move), and the stamp
    // of the last object whose walk marked it.
    struct StaticShapeEntry {
        QelRect box;
        std::uint32_t visitStamp = 0;
    };

    // Stores a static shape in the next slot of its table, numbered by that slot, and
    // enters it into the grid; 0 when it has no shape or the slot lies beyond its id range.
    // visitStamp is the shape's mark: 0 for a new shape, the source's for a copy.
    template <class Shape>
    CollisionId StoreStaticShape(std::unique_ptr<Shape> shape, std::vector<std::unique_ptr<Shape>>& table,
                                 std::vector<StaticShapeEntry>& entries, std::int32_t& count,
                                 std::uint32_t visitStamp);
    // Stores a copy of the static shape of the slot; 0 for an empty slot.
    template <class Shape>
    CollisionId StoreStaticCopy(std::int32_t slot, std::vector<std::unique_ptr<Shape>>& table,
                                std::vector<StaticShapeEntry>& entries, std::int32_t& count);
    // The pass's entries of a static table read from a snapshot: each stored shape's box,
    // no marks.
    template <class Shape>
    static void RebuildStaticEntries(const std::vector<std::unique_ptr<Shape>>& table,
                                     std::vector<StaticShapeEntry>& entries);
    CollisionId StoreTileMap(std::unique_ptr<TileMap> map, const Math::Vector2D& position, bool withOwner,
                             Zorvex::GameObject* owner);

    // Phases of the pass.
    void FillGrid();
    void FormCandidatePairs();
    void AppendCandidate(std::int32_t ownerSlot, std::int32_t otherSlot);
    void TestCandidatePairs();
    void FindPairReaches();
    void TestGeometricPair(DynamicObject& owner, std::int32_t ownerSlot, DynamicObject& other,
                           std::int32_t otherSlot);
    void SkipGeometricPair(std::int32_t ownerSlot, std::int32_t otherSlot);
    void LeaveSkippedStepPosition(DynamicObject& object, std::int32_t slot);
    void TestStaticShapes(DynamicObject& object);
    void TestTileMaps(DynamicObject& object);
    std::uint32_t NextVisitStamp();

    // Geometric result records the stored dynamic objects' pools share; declared before
    // the objects, so it outlives them.
    GeometricRecordStock geometricStock_;
    std::vector<std::unique_ptr<DynamicObject>> dynamicObjects_;
    std::vector<std::unique_ptr<StaticCollisionCircle>> staticCircles_;
    std::vector<std::unique_ptr<StaticCollisionLineSegment>> staticLineSegments_;
    std::vector<std::unique_ptr<TileMap>> tileMaps_;
    // As long as the static tables, slot for slot.
    std::vector<StaticShapeEntry> staticCircleEntries_;
    std::vector<StaticShapeEntry> staticLineSegmentEntries_;
    // What the broad phase's cell walk and the pair tests read of a dynamic object, kept by
    // slot in one compact array, so that they visit an object only for a pair they test:
    // set for the active objects when they are entered into the grid.
    struct PairingEntry {
        QelRect swept;
        std::int32_t gridColumnMin = 0;
        std::int32_t gridRowMin = 0;
        std::int32_t stepCount = 0;
        // Sub-steps of the last skipped sweep whose step position the object has not been
        // given yet (0: none); see TestCandidatePairs.
        std::int32_t skippedSubSteps = 0;
        std::uint8_t zCollision = 0;
        std::uint8_t collisionType = 0;
        bool moved = false;
        bool updateOnIdle = false;
    };
    std::vector<PairingEntry> pairingEntries_;
    // Per dynamic slot, where the object's tests against other dynamic objects can find
    // anything in this pass (PairReach); set for the active geometric objects before the
    // pair tests.
    std::vector<QelRect> pairReaches_;
    std::int32_t dynamicObjectsNumber_ = 1;
    std::int32_t staticCirclesNumber_ = 1;
    std::int32_t staticLineSegmentsNumber_ = 1;
    std::int32_t tileMapsNumber_ = 1;
    std::uint8_t index_;
    std::deque<std::int32_t> freeDynamicSlots_;
    std::uint32_t visitStamp_ = 0;
    // Storage of the largest candidate list of the layer's objects so far, in slots.
    std::size_t candidateRoom_ = 0;
    CollisionGrid grid_;
};

} // namespace Collision2D
