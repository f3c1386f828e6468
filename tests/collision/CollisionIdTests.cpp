/*
 * Checks how a CollisionId packs a local value, a layer and a z into 32 bits, and how decoding
 * maps the local value onto a kind and a slot. Each kind owns a range of local values that starts
 * one below its first slot: static circles from 535, line segments from 3535, tile maps from 8535
 * and dynamic objects from 9535. MakeSlotId turns a kind and slot back into a local value, or 0
 * when out of range. It also checks that MainCollisionObject keeps its kind through cloning and
 * reading, while reading drops the owner.
 */
#include "collision/Collision_CollisionId.h"
#include "collision/Collision_MainObject.h"
#include "core/Core_MemoryFile.h"

#include <gtest/gtest.h>

using namespace Collision2D;

TEST(CollisionId, PacksLocalZAndLayerIntoTheirBits)
{
    const CollisionId id = PackCollisionId(9536, 2, 7);
    // Traced from the inputs: layer 2 is the top byte, z 7 the next byte, and local 9536 = 0x2540
    // the low 16 bits.
    EXPECT_EQ(static_cast<std::uint32_t>(id), 0x02072540u);

    std::uint32_t local = 0;
    std::uint8_t layer = 0;
    std::uint8_t z = 0;
    UnpackCollisionId(id, local, layer, z);
    EXPECT_EQ(local, 9536u);
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(z, 7);
}

TEST(CollisionId, HighLayerIndexesSurviveTheRoundTrip)
{
    const CollisionId id = PackCollisionId(65535, 255, 255);
    EXPECT_EQ(static_cast<std::uint32_t>(id), 0xFFFFFFFFu);
    const DecodedCollisionId decoded = DecodeCollisionId(id);
    EXPECT_EQ(decoded.layer, 255);
    EXPECT_EQ(decoded.z, 255);
    EXPECT_EQ(decoded.kind, KindDynamicObject);
    // A local value of 65535 decodes as dynamic-object slot 65535 - 9535 = 56000.
    EXPECT_EQ(decoded.slot, 56000);
}

TEST(CollisionId, DecodingFollowsTheKindRanges)
{
    struct Case {
        std::uint32_t local;
        std::int32_t kind;
        std::int32_t slot;
        bool namesObject;
    };
    // Slot 0 of each range never names an object, and neither does any slot of the reserved kinds,
    // for example local 6600, which gives slot 65.
    const Case cases[] = {
        {0, KindUnset, 0, false},
        {534, KindUnset, 0, false},
        {535, KindStaticCircle, 0, false},
        {536, KindStaticCircle, 1, true},
        {3534, KindStaticCircle, 2999, true},
        {3535, KindStaticLineSegment, 0, false},
        {3536, KindStaticLineSegment, 1, true},
        {6535, KindReserved4, 0, false},
        {6600, KindReserved4, 65, false},
        {7535, KindReserved5, 0, false},
        {7600, KindReserved5, 65, false},
        {8535, KindTileMap, 0, false},
        {9534, KindTileMap, 999, true},
        {9535, KindDynamicObject, 0, false},
        {9536, KindDynamicObject, 1, true},
    };
    for (const Case& c : cases) {
        const DecodedCollisionId decoded = DecodeCollisionId(PackCollisionId(c.local, 3, 9));
        EXPECT_EQ(decoded.kind, c.kind) << c.local;
        EXPECT_EQ(decoded.slot, c.slot) << c.local;
        EXPECT_EQ(decoded.NamesObject(), c.namesObject) << c.local;
        EXPECT_EQ(decoded.layer, 3);
        EXPECT_EQ(decoded.z, 9);
    }
}

TEST(CollisionId, SlotIdsRefuseSlotsBeyondTheirKindsRange)
{
    // The accepted maxima follow from these results: static circles stop at 2999, giving local
    // 3534, and tile maps stop at 999, giving 9534.
    EXPECT_EQ(MakeSlotId(KindStaticCircle, 1, 0, 0), 536);
    EXPECT_EQ(MakeSlotId(KindStaticCircle, kMaxStaticCircleSlot, 0, 0), 3534);
    EXPECT_EQ(MakeSlotId(KindStaticCircle, kMaxStaticCircleSlot + 1, 0, 0), 0);
    EXPECT_EQ(MakeSlotId(KindStaticLineSegment, kMaxStaticLineSegmentSlot + 1, 0, 0), 0);
    EXPECT_EQ(MakeSlotId(KindTileMap, kMaxTileMapSlot, 0, 0), 9534);
    EXPECT_EQ(MakeSlotId(KindTileMap, kMaxTileMapSlot + 1, 0, 0), 0);
    EXPECT_EQ(MakeSlotId(KindDynamicObject, kMaxDynamicObjectSlot, 0, 0), 65535);
    EXPECT_EQ(MakeSlotId(KindDynamicObject, kMaxDynamicObjectSlot + 1, 0, 0), 0);
    EXPECT_EQ(MakeSlotId(KindDynamicObject, 0, 0, 0), 0);
    // A reserved kind has no slot ids at all.
    EXPECT_EQ(MakeSlotId(KindReserved4, 1, 0, 0), 0);
}

TEST(MainCollisionObject, ReadingRestoresTheKindWithoutOwner)
{
    MainCollisionObject written;
    written.kind = KindTileMap;
    written.SetOwner(reinterpret_cast<Zorvex::GameObject*>(&written));
    Core::MemoryFile file;
    written.Write(file);

    MainCollisionObject read;
    read.SetOwner(reinterpret_cast<Zorvex::GameObject*>(&written));
    read.Read(file);
    EXPECT_EQ(read.GetKind(), KindTileMap);
    // Read restores the kind but leaves the owner null, even though the reader had an owner before
    // reading.
    EXPECT_EQ(read.GetOwner(), nullptr);
}

TEST(MainCollisionObject, DefaultAndCloneKeepKindAndOwner)
{
    MainCollisionObject object;
    EXPECT_EQ(object.GetKind(), KindUnset);
    EXPECT_EQ(object.GetOwner(), nullptr);
    object.kind = KindStaticCircle;
    object.SetOwner(reinterpret_cast<Zorvex::GameObject*>(&object));
    const auto copy = object.Clone();
    EXPECT_EQ(copy->GetKind(), KindStaticCircle);
    // Clone keeps the same owner pointer, unlike Read.
    EXPECT_EQ(copy->GetOwner(), object.GetOwner());
}
