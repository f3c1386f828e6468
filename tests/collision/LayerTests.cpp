/*
 * Exercises how a collision layer hands out slots and packed ids for dynamic objects, static line
 * segments and tile maps, how it reuses or retires freed slots, how it copies existing objects and
 * how it grows its tables. Each test works on a fresh layer numbered 2 and a test actor with one
 * circle frame. The fixture's Add helper builds a dynamic object from that actor, sets its z value
 * and places it at (3, 4). Ids are read back both as raw 32-bit values and through
 * DecodeCollisionId.
 */
#include "TestActors.h"

#include "collision/Collision_Layer.h"

#include <gtest/gtest.h>

using namespace Collision2D;
using CollisionTests::TestActor;

namespace {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { test.AddCircleFrame(5, 5); }

    CollisionId Add(std::uint8_t z = 0)
    {
        auto object = std::make_unique<DynamicObject>();
        object->AddCollisionData(&test.actor, 0, 0);
        object->SetZCollision(z);
        return layer.AddObject(std::move(object), Math::Vector2D(3, 4));
    }

    static std::int32_t SlotOf(CollisionId id) { return DecodeCollisionId(id).slot; }

    TestActor test;
    // The layer number 2 shows up in the top byte of every raw id these tests compare, as 2u <<
    // 24.
    CollisionLayer layer{2};
};

} // namespace

TEST_F(LayerTest, DynamicSlotsStartAtOneAndFreedSlotsAreReusedOldestFirst)
{
    const CollisionId first = Add(6);
    // The packed id holds the local id in the low 16 bits, the z value (6 here) in bits 16 to 23
    // and the layer in the top byte; the first dynamic object gets slot 1, not 0.
    EXPECT_EQ(static_cast<std::uint32_t>(first), 9536u | 6u << 16 | 2u << 24);
    EXPECT_EQ(layer.GetDynamicObject(1)->slotIndex, 1);
    EXPECT_FLOAT_EQ(layer.GetDynamicObject(1)->position.x, 3);
    for (int k = 2; k <= 6; ++k) {
        Add();
    }
    layer.RemoveDynamicObject(3);
    layer.RemoveDynamicObject(5);
    // Removing slot 5 a second time must not queue it twice, and slot 40 was never filled;
    // otherwise the adds below could hand out one slot twice or an empty one.
    layer.RemoveDynamicObject(5); // freed once
    layer.RemoveDynamicObject(40);
    // Freed slots come back in the order they were freed, 3 then 5, and only then does the table
    // append slot 7.
    EXPECT_EQ(SlotOf(Add()), 3);
    EXPECT_EQ(SlotOf(Add()), 5);
    EXPECT_EQ(SlotOf(Add()), 7);
}

TEST_F(LayerTest, TheTableGrowsOnThe24thAdd)
{
    for (int k = 1; k <= 23; ++k) {
        Add();
    }
    // With 23 objects the table already holds 25 entries; the 24th add takes slot 24 and doubles
    // the capacity to 50 while earlier objects stay reachable.
    EXPECT_EQ(layer.GetDynamicObjectsCapacity(), 25u);
    EXPECT_EQ(SlotOf(Add()), 24);
    EXPECT_EQ(layer.GetDynamicObjectsNumber(), 25);
    EXPECT_EQ(layer.GetDynamicObjectsCapacity(), 50u);
    EXPECT_NE(layer.GetDynamicObject(1), nullptr);
    EXPECT_EQ(layer.GetDynamicObject(24)->slotIndex, 24);
}

TEST_F(LayerTest, CopiesTakeTheirOwnerAndCanCollideTheirOwnGroupWhenAppended)
{
    const CollisionId source = Add(4);
    // The owner pointer is only stored and compared, never used as a game object by this test.
    auto* owner = reinterpret_cast<Zorvex::GameObject*>(&layer);
    // 9536 is the local id of dynamic slot 1, so this copies the object added just above into the
    // next free slot.
    const CollisionId appended = layer.AddObjectCopy(9536, Math::Vector2D(7, 7), owner);
    EXPECT_EQ(SlotOf(appended), 2);
    EXPECT_EQ(DecodeCollisionId(appended).z, 4);
    EXPECT_TRUE(layer.GetDynamicObject(2)->GetCanCollid(4));
    EXPECT_EQ(layer.GetDynamicObject(2)->GetOwner(), owner);
    EXPECT_FLOAT_EQ(layer.GetDynamicObject(2)->position.x, 7);

    layer.RemoveDynamicObject(2);
    // Masking with 0xFFFF drops the z and layer bytes, leaving the local id that AddObjectCopy
    // takes.
    const CollisionId reused = layer.AddObjectCopy(static_cast<std::uint32_t>(source) & 0xFFFF, Math::Vector2D(), owner);
    EXPECT_EQ(SlotOf(reused), 2);
    EXPECT_FALSE(layer.GetDynamicObject(2)->GetCanCollid(4)); // keeps the copied table
    // Zero, an id outside every range and a dynamic id with no live object all give 0 instead of a
    // copy.
    EXPECT_EQ(layer.AddObjectCopy(0, Math::Vector2D(), owner), 0);
    EXPECT_EQ(layer.AddObjectCopy(300, Math::Vector2D(), owner), 0);
    EXPECT_EQ(layer.AddObjectCopy(9540, Math::Vector2D(), owner), 0);
}

TEST_F(LayerTest, StaticShapesTakeSlotsThatAreNeverReused)
{
    for (int k = 0; k < 3; ++k) {
        auto segment = std::make_unique<StaticCollisionLineSegment>();
        segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(10, 0)));
        segment->SetZCollision(255);
        const CollisionId id = layer.AddObject(std::move(segment), Math::Vector2D(99, 99));
        // Static segments number from 3536 upward, one per slot starting at slot 1, and carry
        // their z of 255 in bits 16 to 23.
        EXPECT_EQ(static_cast<std::uint32_t>(id), (3536u + static_cast<std::uint32_t>(k)) | 255u << 16 | 2u << 24);
    }
    layer.RemoveStaticLineSegment(2);
    EXPECT_EQ(layer.GetStaticLineSegment(2), nullptr);
    auto next = std::make_unique<StaticCollisionLineSegment>();
    next->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(1, 0)));
    // Slot 2 was removed, yet the next segment takes slot 4: static slots are only appended, and
    // the reported count of 5 is one more than the highest slot.
    EXPECT_EQ(SlotOf(layer.AddObject(std::move(next), Math::Vector2D())), 4);
    EXPECT_EQ(layer.GetLineSegmentsNumber(), 5);
    const CollisionId copy = layer.AddObjectCopy(3536, Math::Vector2D(), nullptr);
    EXPECT_EQ(SlotOf(copy), 5);
    // A copied segment records its slot as its own id.
    EXPECT_EQ(layer.GetStaticLineSegment(5)->GetId(), 5);
}

TEST_F(LayerTest, TileMapsArePlacedAndCopiedWithFreshCells)
{
    auto map = std::make_unique<TileMap>();
    map->SetZCollision(3);
    const CollisionId id = layer.AddObject(std::move(map), Math::Vector2D(50, 60));
    EXPECT_EQ(static_cast<std::uint32_t>(id), 8536u | 3u << 16 | 2u << 24);
    EXPECT_FLOAT_EQ(layer.GetTileMap(1)->position.x, 50);
    const CollisionId copy = layer.AddObjectCopy(8536, Math::Vector2D(1, 1), nullptr);
    EXPECT_EQ(SlotOf(copy), 2);
    // The copy gets a map id equal to its own slot, not the source's.
    EXPECT_EQ(layer.GetTileMap(2)->mapId, 2);
    layer.RemoveTileMap(1);
    EXPECT_EQ(layer.GetTileMap(1), nullptr);
}

// A table whose kind has used up its local numbers refuses further shapes: ids never
// spill into the next kind's range.
TEST_F(LayerTest, StaticTablesStopWhereTheirIdRangeEnds)
{
    const auto addSegment = [&] {
        auto segment = std::make_unique<StaticCollisionLineSegment>();
        segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(1, 0)));
        return layer.AddObject(std::move(segment), Math::Vector2D());
    };
    for (std::int32_t slot = 1; slot < kMaxStaticLineSegmentSlot; ++slot) {
        ASSERT_EQ(SlotOf(addSegment()), slot);
    }
    const CollisionId last = addSegment();
    EXPECT_EQ(static_cast<std::uint32_t>(last) & 0xFFFF, 6534u);
    EXPECT_EQ(addSegment(), 0);
    // The refused add leaves the count at the range size plus one, and copying fails too once the
    // range is full.
    EXPECT_EQ(layer.GetLineSegmentsNumber(), kMaxStaticLineSegmentSlot + 1);
    EXPECT_EQ(layer.AddObjectCopy(3536, Math::Vector2D(), nullptr), 0);

    for (std::int32_t slot = 1; slot <= kMaxTileMapSlot; ++slot) {
        ASSERT_EQ(SlotOf(layer.AddObject(std::make_unique<TileMap>(), Math::Vector2D())), slot);
    }
    EXPECT_EQ(layer.AddObject(std::make_unique<TileMap>(), Math::Vector2D()), 0);
    EXPECT_EQ(layer.GetTileMapsNumber(), kMaxTileMapSlot + 1);
}
