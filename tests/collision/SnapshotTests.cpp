// The collision snapshot: record sizes, what a load brings back, and readers that refuse
// every truncated or damaged snapshot without crashing and without touching the engine.

#include "SnapshotScene.h"

#include "collision/Collision_Engine.h"
#include "collision/Collision_Interpolation.h"
#include "collision/Collision_Snapshot.h"
#include "core/Core_MemoryFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

using namespace Collision2D;
using CollisionTests::SnapshotOf;
using CollisionTests::SnapshotScene;
using CollisionTests::TestActor;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const Core::MemoryFile& file)
{
    // The copy covers the file's whole contents, from its start to its size.
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// Reads the whole snapshot into the engine.
bool ReadSnapshot(CollisionEngine& engine, const Bytes& bytes)
{
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // A read that succeeds but leaves bytes unread also counts as a failure, so trailing data is
    // caught.
    return engine.Read(file) && file.GetRemaining() == 0;
}

std::int32_t Int32At(const Bytes& bytes, std::size_t offset)
{
    // Bytes are taken least significant first: {4, 0, 0, 0} gives 4.
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        value |= static_cast<std::uint32_t>(bytes[offset + k]) << (8 * k);
    }
    return static_cast<std::int32_t>(value);
}

Bytes WithInt32At(Bytes bytes, std::size_t offset, std::int32_t value)
{
    for (std::size_t k = 0; k < 4; ++k) {
        bytes[offset + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * k));
    }
    return bytes;
}

Bytes WithInt32sInsteadOf(const Bytes& bytes, std::size_t offset, std::size_t replaced,
                          std::initializer_list<std::int32_t> values)
{
    // Exactly `replaced` bytes at `offset` are swapped for the values, so the result can grow.
    // Putting {1, 1} in place of a four-byte count adds four bytes.
    Bytes inserted(values.size() * 4);
    std::size_t at = 0;
    for (std::int32_t value : values) {
        inserted = WithInt32At(inserted, at, value);
        at += 4;
    }
    Bytes result(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    result.insert(result.end(), inserted.begin(), inserted.end());
    result.insert(result.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset + replaced), bytes.end());
    return result;
}

template <class Record>
void WriteRecords(Core::File& file, const std::vector<Record>& records, std::int32_t count)
{
    // Only the first `count` records are written, never the unused capacity beyond them, so
    // `records` must hold at least `count`.
    file << count;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        records[k].Write(file);
    }
}

// The results every dynamic object of the engine holds, record by record, owners aside.
Bytes ResultsOf(const CollisionEngine& engine)
{
    Core::MemoryFile file;
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(engine.GetLayerCount()); ++index) {
        const CollisionLayer& layer = *engine.GetLayer(index);
        // Slot 0 is never an object: three objects give a dynamic count of 4. Writing each slot
        // number before its pool means results moved to another slot change the bytes.
        for (std::int32_t slot = 1; slot < layer.GetDynamicObjectsNumber(); ++slot) {
            const DynamicObject* object = layer.GetDynamicObject(slot);
            if (object == nullptr) {
                continue;
            }
            const CollisionResultPool& pool = object->resultPool;
            file << slot;
            WriteRecords(file, pool.rectangleResults, pool.rectangleCount);
            WriteRecords(file, pool.geometricResults, pool.geometricCount);
            WriteRecords(file, pool.circleResults, pool.circleCount);
            WriteRecords(file, pool.lineSegmentResults, pool.lineSegmentCount);
            WriteRecords(file, pool.tileMapResults, pool.tileMapCount);
        }
    }
    return BytesOf(file);
}

// The process-wide values a snapshot sets.
struct ProcessWide {
    // Each field reads the current global when constructed, so `ProcessWide()` is a fresh reading
    // to compare with an earlier one.
    std::int32_t circleCounter = StaticCollisionCircle::GetIdCounter();
    std::int32_t segmentCounter = StaticCollisionLineSegment::GetIdCounter();
    std::int32_t tileMapCounter = TileMap::GetIdCounter();
    std::int32_t interpolation = GetMaximumInterpolationValue();

    bool operator==(const ProcessWide&) const = default;
};

// Sets distinctive process-wide values for as long as it lives; the defaults afterwards.
class DistinctProcessWide {
public:
    DistinctProcessWide()
    {
        // These values differ from the defaults. A failed read that wrote any of them from the
        // snapshot would therefore show up.
        StaticCollisionCircle::SetIdCounter(71);
        StaticCollisionLineSegment::SetIdCounter(72);
        TileMap::SetIdCounter(73);
        SetMaximumInterpolationValue(17);
    }
    ~DistinctProcessWide()
    {
        StaticCollisionCircle::ResetIdCounter();
        StaticCollisionLineSegment::ResetIdCounter();
        TileMap::ResetIdCounter();
        // 20 is the interpolation value the tests treat as the default one.
        SetMaximumInterpolationValue(20);
    }
};

// A read that must fail: false, the engine still empty and the process-wide values kept.
void ExpectRefused(const Bytes& bytes, const std::string& what)
{
    // The distinct values are set before `before` is taken, so any change made by the read is
    // measured against them.
    const DistinctProcessWide distinct;
    const ProcessWide before;
    CollisionEngine engine;
    EXPECT_FALSE(ReadSnapshot(engine, bytes)) << what;
    // A layer count of 0 shows that nothing was partly loaded.
    EXPECT_EQ(engine.GetLayerCount(), 0u) << what;
    EXPECT_TRUE(ProcessWide() == before) << what;
    engine.AddLayer();
    engine.Update(1.0f / 60.0f); // still usable
}

// A scene run for five frames, the last of which made results of every kind.
class SnapshotSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scene's movers first touch at frames 3 and 5, so all five frames are run; frame
        // counting continues from 6 in the tests below.
        for (int frame = 0; frame < 5; ++frame) {
            scene.Frame();
        }
    }

    CollisionLayer& Layer() { return *scene.engine.GetLayer(0); }

    SnapshotScene scene;
};

} // namespace

TEST(CollisionSnapshot, AnEngineWithoutLayersWritesItsCountAloneAndAWorldWithoutActorsEightBytes)
{
    CollisionEngine engine;
    // An engine with no layers writes only its layer count of 0, four zero bytes. The empty actor
    // list adds four more.
    EXPECT_EQ(SnapshotOf(engine), Bytes(4, 0));

    Core::MemoryFile file;
    WriteCollisionActors(file, {});
    engine.Write(file);
    EXPECT_EQ(file.GetSize(), 8u);
    std::vector<CollisionActor*> actors;
    // The actors are written first, so they must be read first.
    EXPECT_TRUE(ReadCollisionActors(file, actors));
    EXPECT_TRUE(engine.Read(file));
    EXPECT_TRUE(actors.empty());
    EXPECT_EQ(engine.GetLayerCount(), 0u);
}

TEST(CollisionSnapshot, AFreedDynamicSlotIsListedWithoutARecordAndHandedOutFirstAfterReading)
{
    CollisionEngine engine;
    engine.AddLayer();
    CollisionId ids[3] = {};
    for (CollisionId& id : ids) {
        id = engine.AddObject(std::make_unique<DynamicObject>(), 0, Math::Vector2D());
    }
    engine.RemoveObject(ids[1]);
    const Bytes bytes = SnapshotOf(engine);

    // Engine count, then freeDynamicSlots = {2} and three empty lists, then the dynamic table.
    EXPECT_EQ(Int32At(bytes, 4), 1);
    // Bytes 4 and 8 are the free-slot count and the freed slot. The extra four bytes move the
    // dynamic count from 24, as in an engine with no free slot, to 28.
    EXPECT_EQ(Int32At(bytes, 8), 2);
    EXPECT_EQ(Int32At(bytes, 28), 4); // dynamicObjectsNumber
    // Records of slots 1 and 3 only, each 410 bytes and an empty pool; the static circles follow.
    const std::size_t staticCircles = 32 + 2 * (DynamicObject::kSnapshotBytes + CollisionResultPool::kEmptySnapshotBytes);
    // With no circles added the static circle table keeps its growth-sized capacity and a count of
    // 1.
    EXPECT_EQ(Int32At(bytes, staticCircles), CollisionLayer::kStaticTableGrowth);
    EXPECT_EQ(Int32At(bytes, staticCircles + 4), 1);

    CollisionEngine loaded;
    ASSERT_TRUE(ReadSnapshot(loaded, bytes));
    const CollisionLayer& layer = *loaded.GetLayer(0);
    EXPECT_NE(layer.GetDynamicObject(1), nullptr);
    EXPECT_EQ(layer.GetDynamicObject(2), nullptr);
    EXPECT_NE(layer.GetDynamicObject(3), nullptr);
    // A freed slot is handed out before a new one, so the next object takes the removed id again.
    EXPECT_EQ(loaded.AddObject(std::make_unique<DynamicObject>(), 0, Math::Vector2D()), ids[1]);
}

// 20 bytes of the common part, 20 of counters, 37 per new entry (it keeps its angle) and 17
// per static entry.
TEST(CollisionSnapshot, ATileMapResultWithTwoNewEntriesAndOneStaticEntryTakes131Bytes)
{
    TMAP_C record;
    record.id = 42;
    TMAP_DATA entry;
    entry.id = 7;
    entry.cellX = 3;
    entry.position = Math::Point2D(1.5f, -2.0f);
    entry.zAngle = 30.0f;
    record.AddNewEntry(entry);
    entry.cellY = 9;
    record.AddNewEntry(entry);
    TMAP_DATA_BASE side;
    side.collisionSide = TileSideTop;
    record.AddStaticEntry(side);
    Core::MemoryFile file;
    record.Write(file);
    // 131 = 20 + 20 + 2 × 37 + 17.
    ASSERT_EQ(file.GetSize(), 131u);

    TMAP_C read;
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(read.id, 42);
    ASSERT_EQ(read.currentNewIdsNumber, 2u);
    ASSERT_EQ(read.currentStaticIdsNumber, 1u);
    EXPECT_EQ(read.newEntries[1].cellY, 9);
    EXPECT_FLOAT_EQ(read.newEntries[1].position.x, 1.5f);
    EXPECT_FLOAT_EQ(read.newEntries[1].zAngle, 30.0f);
    EXPECT_EQ(read.staticEntries[0].collisionSide, TileSideTop);
    // The reader sets the buffer size back to its initial value, not to the number of entries
    // read.
    EXPECT_EQ(read.buffer_NewIds, TMAP_C::kInitialCellEntries);
}

TEST(CollisionSnapshot, ADynamicObjectWithoutCandidatesAndWithAnEmptyPoolTakes410And48Bytes)
{
    DynamicObject object;
    object.SetZCollision(3);
    object.SetCanCollid(7, true);
    object.SetCollisionThickness(2.5f);
    object.SetPosition(Math::Point2D(4, 5));
    object.slotIndex = 6;
    Core::MemoryFile file;
    object.Write(file);
    // 410 bytes for the object and 48 for its empty pool.
    ASSERT_EQ(file.GetSize(), 410u + 48u);

    // The ForReading tag builds an object meant to be filled by Read.
    DynamicObject read{DynamicObject::ForReading{}};
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(read.GetKind(), KindDynamicObject);
    EXPECT_EQ(read.slotIndex, 6);
    EXPECT_EQ(read.zCollision, 3);
    EXPECT_TRUE(read.GetCanCollid(7));
    EXPECT_FALSE(read.GetCanCollid(8));
    EXPECT_FLOAT_EQ(read.collisionThickness, 2.5f);
    EXPECT_FLOAT_EQ(read.position.y, 5);
    // Neither the owner nor the actor is stored, so both come back null until attached again.
    EXPECT_EQ(read.GetOwner(), nullptr);
    EXPECT_EQ(read.collisionActor, nullptr);
}

TEST_F(SnapshotSceneTest, TheSceneMeetsWithEveryKindOfResult)
{
    std::int32_t counts[5] = {};
    // Counts are added up over every live slot, one total per result kind, in pool order.
    for (std::int32_t slot = 1; slot < Layer().GetDynamicObjectsNumber(); ++slot) {
        if (const DynamicObject* object = Layer().GetDynamicObject(slot)) {
            const CollisionResultPool& pool = object->resultPool;
            counts[0] += pool.rectangleCount;
            counts[1] += pool.geometricCount;
            counts[2] += pool.circleCount;
            counts[3] += pool.lineSegmentCount;
            counts[4] += pool.tileMapCount;
        }
    }
    for (std::int32_t kind = 0; kind < 5; ++kind) {
        EXPECT_GT(counts[kind], 0) << "kind " << kind;
    }
}

TEST_F(SnapshotSceneTest, ALoadBringsBackTheResultsOfThePassBeforeTheSaveAndLaterPassesAgree)
{
    const Bytes bytes = SnapshotOf(scene.engine);
    CollisionEngine loaded;
    ASSERT_TRUE(ReadSnapshot(loaded, bytes));
    // Right after the load the results must already match those of the last pass before the save.
    EXPECT_EQ(ResultsOf(loaded), ResultsOf(scene.engine));

    // The actor must be attached again before the loaded engine runs passes.
    scene.AttachActor(loaded);
    for (int frame = 6; frame <= 10; ++frame) {
        scene.Frame();
        scene.Place(loaded, frame);
        loaded.Update(1.0f / 60.0f);
        EXPECT_EQ(ResultsOf(loaded), ResultsOf(scene.engine)) << "frame " << frame;
    }
    // After five more frames the loaded engine writes the same bytes as the scene, so its whole
    // state matches, not just the results.
    EXPECT_EQ(SnapshotOf(loaded), SnapshotOf(scene.engine));
}

TEST_F(SnapshotSceneTest, RemovedStaticShapesAndTileMapsBelowTheirCountsComeBackEmpty)
{
    CollisionEngine loaded;
    ASSERT_TRUE(ReadSnapshot(loaded, SnapshotOf(scene.engine)));
    const CollisionLayer& layer = *loaded.GetLayer(0);
    EXPECT_EQ(layer.GetCirclesNumber(), 3);
    EXPECT_EQ(layer.GetStaticCircle(1), nullptr);
    ASSERT_NE(layer.GetStaticCircle(2), nullptr);
    EXPECT_FLOAT_EQ(layer.GetStaticCircle(2)->GetCircle()->radius, 10);
    EXPECT_EQ(layer.GetStaticCircle(2)->GetUserId(), 11);
    EXPECT_EQ(layer.GetLineSegmentsNumber(), 3);
    EXPECT_EQ(layer.GetStaticLineSegment(1), nullptr);
    EXPECT_NE(layer.GetStaticLineSegment(2), nullptr);
    EXPECT_EQ(layer.GetTileMapsNumber(), 3);
    EXPECT_EQ(layer.GetTileMap(1), nullptr);
    ASSERT_NE(layer.GetTileMap(2), nullptr);
    const TileMap& map = *layer.GetTileMap(2);
    EXPECT_EQ(map.GetCell(2, 2).Id(), 9);
    EXPECT_TRUE(map.GetCellUsed(7, 5));
    EXPECT_EQ(map.GetCell(7, 5).MyTile, &map.tiles[0]);
    EXPECT_FALSE(map.GetCellUsed(7, 4));
    // The next static shape takes the next new slot, as before the save.
    auto circle = std::make_unique<StaticCollisionCircle>();
    circle->SetCircle(new Math::Circle2D(Math::Point2D(), 1));
    // The next static slot comes from the count (3); the empty slot 1 is not reused, unlike freed
    // dynamic slots.
    EXPECT_EQ(loaded.AddObject(std::move(circle), 0, Math::Vector2D()), PackCollisionId(kStaticCircleBase + 3, 0, 0));
}

TEST(CollisionSnapshot, ActorsComeBackWithTheirAnimationsFramesAndShapes)
{
    TestActor test;
    test.AddCircleFrame(5, 4);
    CollisionFrame& frame = test.AddFrame(1);
    frame.AddCollisionLineSegment(Math::Point2D(-3, 1), Math::Point2D(3, 2), 5, true);
    frame.AddCollisionHotSpot(Math::Point2D(1, 2), true);
    Core::MemoryFile file;
    // The same actor is written twice, and both copies must read back.
    WriteCollisionActors(file, {&test.actor, &test.actor});

    std::vector<CollisionActor*> actors;
    ASSERT_TRUE(ReadCollisionActors(file, actors));
    ASSERT_EQ(actors.size(), 2u);
    const CollisionFrame* read = actors[1]->GetFrame(1, 0);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->lineSegments.size(), 1u);
    EXPECT_EQ(read->lineSegments[0]->GetUserId(), 5);
    EXPECT_FLOAT_EQ(read->lineSegments[0]->Variant(FlipVariant::HorizontalFlip).a.x,
                    frame.lineSegments[0]->Variant(FlipVariant::HorizontalFlip).a.x);
    Core::MemoryFile again;
    WriteCollisionActors(again, actors);
    // Writing the read actors again must give the same bytes.
    EXPECT_EQ(BytesOf(again), BytesOf(file));
    for (CollisionActor* actor : actors) {
        // Actors read from a snapshot are freed with DeleteCollisionActor.
        DeleteCollisionActor(actor);
    }
}

// Over a grid of large cells, so that the sweep stays quick under the sanitizers.
TEST(CollisionSnapshot, EveryTruncationFailsCleanlyAndLeavesTheEngineAsItWas)
{
    SnapshotScene scene(400);
    for (int frame = 0; frame < 5; ++frame) {
        scene.Frame();
    }
    Core::MemoryFile file;
    WriteCollisionActors(file, {&scene.test.actor});
    const Bytes actorBytes = BytesOf(file);
    for (std::size_t size = 0; size < actorBytes.size(); ++size) {
        Core::MemoryFile truncated(actorBytes.data(), static_cast<std::uint32_t>(size));
        std::vector<CollisionActor*> actors;
        // Every shorter prefix must fail and add no actor to the list.
        EXPECT_FALSE(ReadCollisionActors(truncated, actors)) << size;
        EXPECT_TRUE(actors.empty());
    }

    const Bytes bytes = SnapshotOf(scene.engine);
    const DistinctProcessWide distinct;
    const ProcessWide before;
    CollisionEngine engine; // its Clear when destroyed would reset the counters
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // ASSERT stops at the first failing size instead of repeating it for every longer one.
        ASSERT_FALSE(ReadSnapshot(engine, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))))
            << size;
        ASSERT_EQ(engine.GetLayerCount(), 0u) << size;
        ASSERT_TRUE(ProcessWide() == before) << size;
    }
    // The full bytes then read into the same engine, so all the failed reads left it usable.
    EXPECT_TRUE(ReadSnapshot(engine, bytes));
}

TEST(CollisionSnapshot, HostileHeadersFailCleanly)
{
    CollisionEngine engine;
    engine.AddLayer();
    const Bytes empty = SnapshotOf(engine);
    // Offsets in the snapshot of one empty layer.
    constexpr std::size_t kFreeSlots = 4;
    constexpr std::size_t kDynamicCapacity = 20;
    constexpr std::size_t kDynamicNumber = 24;
    constexpr std::size_t kCircleCapacity = 28;
    // This byte holds the layer's own index, 0 for the first layer. Setting it to 3 puts the layer
    // out of its place.
    constexpr std::size_t kIndexByte = 53;
    constexpr std::size_t kRows = 94;
    constexpr std::size_t kColumns = 98;
    constexpr std::size_t kCellSize = 102;
    constexpr std::size_t kFirstCell = 106;
    // The offsets name the fields they patch.
    ASSERT_EQ(Int32At(empty, kDynamicCapacity), CollisionLayer::kDynamicTableGrowth);
    ASSERT_EQ(Int32At(empty, kDynamicNumber), 1);
    ASSERT_EQ(Int32At(empty, kCircleCapacity), CollisionLayer::kStaticTableGrowth);
    ASSERT_EQ(empty[kIndexByte], 0);
    ASSERT_EQ(Int32At(empty, kRows), 4);
    ASSERT_EQ(Int32At(empty, kColumns), 6);
    // The cell size is stored as the bits of a float.
    ASSERT_EQ(std::bit_cast<float>(Int32At(empty, kCellSize)), 100.0f);
    CollisionEngine fresh;
    // The unpatched bytes must read, so each refusal below comes from its patch alone.
    ASSERT_TRUE(ReadSnapshot(fresh, empty));
    Bytes wrongIndex = empty;
    wrongIndex[kIndexByte] = 3;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a negative layer count", WithInt32At(empty, 0, -1)},
        {"more layers than an engine holds", WithInt32At(empty, 0, 257)},
        {"a layer out of its place", wrongIndex},
        {"a table without room for its count", WithInt32At(empty, kDynamicCapacity, 1)},
        {"a table grown past one step", WithInt32At(empty, kDynamicCapacity, 1 + 2 * CollisionLayer::kDynamicTableGrowth)},
        {"a table count of zero", WithInt32At(empty, kDynamicNumber, 0)},
        {"a static table beyond its id range", WithInt32At(WithInt32At(empty, kCircleCapacity, 4000), kCircleCapacity + 4,
                                                           3999)},
        {"a free slot at the count", WithInt32sInsteadOf(empty, kFreeSlots, 4, {1, 1})},
        {"a free slot listed twice",
         WithInt32sInsteadOf(WithInt32At(empty, kDynamicNumber, 3), kFreeSlots, 4, {2, 1, 1})},
        {"a free list longer than the bytes", WithInt32At(empty, kFreeSlots, 1 << 28)},
        {"a grid without rows", WithInt32At(empty, kRows, 0)},
        {"a grid of too many cells", WithInt32At(WithInt32At(empty, kRows, 1 << 10), kColumns, 1 << 10)},
        {"a grid cell size that is no number",
         WithInt32At(empty, kCellSize, std::bit_cast<std::int32_t>(std::numeric_limits<float>::quiet_NaN()))},
        {"a cell list above its capacity", WithInt32At(empty, kFirstCell + 4, 1)},
        {"a cell naming a slot past the count", WithInt32sInsteadOf(empty, kFirstCell, 8, {1, 1, 1})},
    };
    for (const auto& hostile : cases) {
        // As "a table without room for its count" shows, a capacity equal to the count is refused.
        ExpectRefused(hostile.bytes, hostile.what);
    }
}

TEST_F(SnapshotSceneTest, HostileObjectsFailCleanly)
{
    // This is the packed id of dynamic slot 1 in layer 0, the first mover.
    const CollisionId first = PackCollisionId(kDynamicObjectBase + 1, 0, 0);
    const struct {
        const char* what;
        std::function<void(SnapshotScene&)> damage;
        std::function<void()> undo;
    } cases[] = {
        {"a dynamic object naming another slot",
         [&](SnapshotScene& s) { s.engine.FindDynamicObject(first)->slotIndex = 7; }, [] {}},
        {"a result count at its capacity",
         [&](SnapshotScene& s) {
             CollisionResultPool& pool = s.engine.FindDynamicObject(first)->resultPool;
             pool.circleCount = pool.circleCapacity;
         },
         [] {}},
        {"five contact points",
         [&](SnapshotScene& s) {
             CollisionResultPool& pool = s.engine.FindDynamicObject(first)->resultPool;
             pool.circleCount = 1;
             pool.circleResults[0].numberOfIntersectedPoints = 5;
         },
         [] {}},
        {"a growth step of zero",
         [&](SnapshotScene& s) { s.engine.FindDynamicObject(first)->resultPool.growthStep = 0; }, [] {}},
        {"a tile-map record growing by nothing",
         [&](SnapshotScene& s) {
             CollisionResultPool& pool = s.engine.FindDynamicObject(first)->resultPool;
             pool.tileMapCount = 1;
             pool.tileMapResults[0].deltaBuffer = 0;
         },
         [] {}},
        {"a candidate that names no slot",
         [&](SnapshotScene& s) {
             DynamicObject& object = *s.engine.FindDynamicObject(first);
             object.candidatesCount = 1;
             object.candidates[0] = 0;
         },
         [] {}},
        {"a tile showing a frame it has not", [](SnapshotScene& s) { s.engine.GetLayer(0)->GetTileMap(2)->tiles[1].currentFrame = 1; },
         [] {}},
        {"a tile map numbered apart from its slot", [](SnapshotScene& s) { s.engine.GetLayer(0)->GetTileMap(2)->mapId = 5; },
         [] {}},
        {"a static segment numbered apart from its slot",
         [](SnapshotScene& s) { s.engine.GetLayer(0)->GetStaticLineSegment(2)->SetId(9); }, [] {}},
        {"a grid cell naming a static circle past the count",
         [](SnapshotScene& s) { s.engine.GetGrid(0)->AddStaticCircle(0, 0, 50); }, [] {}},
        {"an id counter past its limit", [](SnapshotScene&) { TileMap::SetIdCounter(Snapshot::kMaxIdCounter + 1); },
         [] { TileMap::ResetIdCounter(); }},
        {"an interpolation value past the engine's limit",
         [](SnapshotScene&) { SetMaximumInterpolationValue(kMaximumInterpolationLimit + 1); },
         [] { SetMaximumInterpolationValue(20); }},
    };
    for (const auto& hostile : cases) {
        // Each case gets a fresh scene run for one frame, so no damage carries into the next case.
        SnapshotScene damaged;
        damaged.Frame();
        hostile.damage(damaged);
        // The damage is made in a live engine and written out. The writer takes it, and only the
        // reader must refuse it.
        const Bytes bytes = SnapshotOf(damaged.engine);
        // The undo runs before the read, so the process-wide values are back to normal for
        // ExpectRefused and the next scene.
        hostile.undo();
        ExpectRefused(bytes, hostile.what);
    }
}
