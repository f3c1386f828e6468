/*
 * Packs and unpacks the 32-bit ids of stored collision objects, and maps a 16-bit local number to
 * a kind and a slot. MakeSlotId adds the kind's base to the slot and packs the result with the
 * layer and z group. DecodeCollisionId unpacks an id, finds the kind whose range holds the local
 * number and subtracts that kind's base. For any slot inside a kind's range, the two functions
 * undo each other.
 */
#include "collision/Collision_CollisionId.h"

namespace Collision2D {

CollisionId PackCollisionId(std::uint32_t local, std::uint8_t layer, std::uint8_t z)
{
    // Example: local 540, z 1 and layer 2 give 540 + 65536 + 33554432 = 33620508. A layer of 128
    // or more sets the top bit, so the signed id is negative.
    const std::uint32_t packed = local | static_cast<std::uint32_t>(z) << 16 | static_cast<std::uint32_t>(layer) << 24;
    return static_cast<CollisionId>(packed);
}

void UnpackCollisionId(CollisionId id, std::uint32_t& local, std::uint8_t& layer, std::uint8_t& z)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(id);
    local = bits & 0xFFFFu;
    z = static_cast<std::uint8_t>(bits >> 16);
    layer = static_cast<std::uint8_t>(bits >> 24);
}

std::int32_t KindOfLocalNumber(std::uint32_t local)
{
    // The tests run from the highest base down, so the first base not above the number wins. For
    // example, 540 is a static circle and 9535 is a dynamic object in slot 0.
    if (local >= kDynamicObjectBase) {
        return KindDynamicObject;
    }
    if (local >= kTileMapBase) {
        return KindTileMap;
    }
    if (local >= kReserved5Base) {
        return KindReserved5;
    }
    if (local >= kReserved4Base) {
        return KindReserved4;
    }
    if (local >= kStaticLineSegmentBase) {
        return KindStaticLineSegment;
    }
    if (local >= kStaticCircleBase) {
        return KindStaticCircle;
    }
    return KindUnset;
}

std::uint32_t KindBase(std::int32_t kind)
{
    switch (kind) {
    case KindDynamicObject: return kDynamicObjectBase;
    case KindStaticCircle: return kStaticCircleBase;
    case KindStaticLineSegment: return kStaticLineSegmentBase;
    case KindReserved4: return kReserved4Base;
    case KindReserved5: return kReserved5Base;
    case KindTileMap: return kTileMapBase;
    default: return 0;
    }
}

// Reserved and unknown kinds get 0 here, so MakeSlotId returns 0 for them whatever the slot.
static std::int32_t MaxSlot(std::int32_t kind)
{
    switch (kind) {
    case KindDynamicObject: return kMaxDynamicObjectSlot;
    case KindStaticCircle: return kMaxStaticCircleSlot;
    case KindStaticLineSegment: return kMaxStaticLineSegmentSlot;
    case KindTileMap: return kMaxTileMapSlot;
    default: return 0;
    }
}

bool DecodedCollisionId::NamesObject() const
{
    const bool storedKind = kind == KindDynamicObject || kind == KindStaticCircle || kind == KindStaticLineSegment
                            || kind == KindTileMap;
    return storedKind && slot > 0;
}

DecodedCollisionId DecodeCollisionId(CollisionId id)
{
    DecodedCollisionId decoded;
    std::uint32_t local = 0;
    UnpackCollisionId(id, local, decoded.layer, decoded.z);
    decoded.kind = KindOfLocalNumber(local);
    if (decoded.kind != KindUnset) {
        // Reserved kinds get a slot here too; NamesObject is what rejects them.
        decoded.slot = static_cast<std::int32_t>(local - KindBase(decoded.kind));
    }
    return decoded;
}

CollisionId MakeSlotId(std::int32_t kind, std::int32_t slot, std::uint8_t layer, std::uint8_t z)
{
    // Example: a static circle allows slots 1 to 2999, so slot 3000 gives 0 instead of an id that
    // would fall in the line-segment range.
    if (slot <= 0 || slot > MaxSlot(kind)) {
        return 0;
    }
    return PackCollisionId(KindBase(kind) + static_cast<std::uint32_t>(slot), layer, z);
}

} // namespace Collision2D
