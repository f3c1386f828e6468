#pragma once

#include <cstdint>

namespace Collision2D {

// A stored collision object is named by a 32-bit id:
// bits 0-15 local number (kind base + slot), bits 16-23 z group, bits 24-31 layer index.
using CollisionId = std::int32_t;

// Kinds of the objects a layer stores (MainCollisionObject::kind).
enum CollisionKind : std::int32_t {
    KindUnset = -1,
    KindDynamicObject = 0,
    KindReserved1 = 1,
    KindStaticCircle = 2,
    KindStaticLineSegment = 3,
    KindReserved4 = 4,
    KindReserved5 = 5,
    KindTileMap = 6,
};

// Kind bases of the local number; a local number equal to a base (slot 0) names nothing.
constexpr std::uint32_t kStaticCircleBase = 535;
constexpr std::uint32_t kStaticLineSegmentBase = 3535;
constexpr std::uint32_t kReserved4Base = 6535;
constexpr std::uint32_t kReserved5Base = 7535;
constexpr std::uint32_t kTileMapBase = 8535;
constexpr std::uint32_t kDynamicObjectBase = 9535;
constexpr std::uint32_t kLocalNumberLimit = 65536;

// Highest slot each kind's local-number range can address.
constexpr std::int32_t kMaxStaticCircleSlot = static_cast<std::int32_t>(kStaticLineSegmentBase - kStaticCircleBase - 1);
constexpr std::int32_t kMaxStaticLineSegmentSlot = static_cast<std::int32_t>(kReserved4Base - kStaticLineSegmentBase - 1);
constexpr std::int32_t kMaxTileMapSlot = static_cast<std::int32_t>(kDynamicObjectBase - kTileMapBase - 1);
constexpr std::int32_t kMaxDynamicObjectSlot = static_cast<std::int32_t>(kLocalNumberLimit - kDynamicObjectBase - 1);

// local | z << 16 | layer << 24, computed without overflow.
CollisionId PackCollisionId(std::uint32_t local, std::uint8_t layer, std::uint8_t z);
void UnpackCollisionId(CollisionId id, std::uint32_t& local, std::uint8_t& layer, std::uint8_t& z);

// An id decoded by the rule every by-id operation follows.
struct DecodedCollisionId {
    std::int32_t kind = KindUnset; // KindUnset when the local number names no kind
    std::int32_t slot = 0;
    std::uint8_t layer = 0;
    std::uint8_t z = 0;

    // True when the id can name a stored object: a stored kind and a slot above 0.
    bool NamesObject() const;
};

DecodedCollisionId DecodeCollisionId(CollisionId id);
// The kind whose local-number range holds the number, KindUnset below 535.
std::int32_t KindOfLocalNumber(std::uint32_t local);
// The base of a kind's local numbers; 0 for kinds without one.
std::uint32_t KindBase(std::int32_t kind);
// The id of an object in a slot, or 0 when the slot lies outside the kind's range.
CollisionId MakeSlotId(std::int32_t kind, std::int32_t slot, std::uint8_t layer, std::uint8_t z);

} // namespace Collision2D
