#pragma once

#include "collision/Collision_CollisionId.h"
#include "collision/Collision_QelRect.h"
#include "core/Math_Point2D.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Core {
class File;
}
namespace Zorvex {
class GameObject;
}

namespace Collision2D {

// Marks an own-shape user-id entry that holds no user id.
constexpr std::int32_t NoUserId = 192038273;

// The result records a collision pass leaves in a dynamic object's result pool. Records
// are reused from step to step: only the pool's counts say which are current, and lists
// inside records only grow.

// Every record writes itself into the collision snapshot field by field, without its
// owner; reading leaves the owner null, checks what the record's own users index by,
// and gives false once the stream has failed (see Collision_Snapshot.h). Records with
// lists of entries keep room for their counts plus their initial room.

// Common part of the static-shape, geometric and tile-map records.
struct COLLISION_C {
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    CollisionId id = 0;                    // the other collision object
    Math::Point2D contactPosition;         // pose of the record's holder at the meeting
    float contactOrientation = 0.0f;
    float penetrationDistance = 0.0f;
};

// Two dynamic objects met by their bounding rectangles.
struct BRECT_C {
    static constexpr std::uint32_t kSnapshotBytes = 32;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Zorvex::GameObject* owner = nullptr;
    CollisionId id = 0;
    QelRect rectangleIntersection;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
};

// A meeting with a shape: up to four contact points with their normals and the user ids
// of the shapes that took part. Shared body of CIR_C and LNS_C.
struct ShapeContactRecord : COLLISION_C {
    static constexpr int kMaxContacts = 4;
    static constexpr std::uint32_t kSnapshotBytes = 124;

    // A count of contact points beyond kMaxContacts fails the read.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Zorvex::GameObject* owner = nullptr;
    std::array<Math::Point2D, kMaxContacts> contactPoint{};
    std::array<Math::Vector2D, kMaxContacts> normal{};
    std::int32_t numberOfIntersectedPoints = 0;
    std::uint32_t userId = 0; // the other object's shape
    std::array<std::int32_t, kMaxContacts> myCircleUserId{NoUserId, NoUserId, NoUserId, NoUserId};
    std::array<std::int32_t, kMaxContacts> myLineSegmentUserId{NoUserId, NoUserId, NoUserId, NoUserId};

    // Forgets the own user ids and the contact count; the rest stays until overwritten.
    void ClearOwnUserIds();
};

// A meeting with a circle (static, or a circle contact inside a DGEO_C).
struct CIR_C : ShapeContactRecord {};
// A meeting with a line segment (static, or a segment contact inside a DGEO_C).
struct LNS_C : ShapeContactRecord {};

// Two dynamic objects met by their shapes: lists of segment and circle contacts. The
// entry at a current number always exists and is the one being written; the Next
// operations commit it.
struct DGEO_C : COLLISION_C {
    static constexpr std::int32_t kInitialContactEntries = 5;
    // The record without entries; each entry adds ShapeContactRecord::kSnapshotBytes.
    static constexpr std::uint32_t kSnapshotBytes = 40;

    DGEO_C();

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    void NextLineSegment();
    void NextCircle();

    Zorvex::GameObject* owner = nullptr;
    std::vector<LNS_C> lineSegments;
    std::vector<CIR_C> circles;
    std::int32_t currentLineSegmentsNumber = 0;
    std::int32_t currentCirclesNumber = 0;
    std::int32_t deltaBuffer = 5;
    std::int32_t buffer_LineSegments = kInitialContactEntries;
    std::int32_t buffer_Circles = kInitialContactEntries;
    // The highest current number a commit reached since the pool's last Reset: the entries
    // before it may hold own user ids, those from the current number + 1 on cannot (not in
    // snapshots; a record read back starts at 0).
    std::int32_t lineSegmentsReached = 0;
    std::int32_t circlesReached = 0;
};

// A used tile-map cell the object touches without having entered it in this step.
struct TMAP_DATA_BASE {
    static constexpr std::uint32_t kSnapshotBytes = 17;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    std::uint8_t id = 0; // id of the cell's tile frame
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t collisionSide = 0;
    std::int32_t hotSpotIndex = 0;
};

// A used tile-map cell the object entered in this step.
struct TMAP_DATA : TMAP_DATA_BASE {
    static constexpr std::uint32_t kSnapshotBytes = 37;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Math::Point2D position;
    Math::Vector2D normal;
    float zAngle = 0.0f;
};

// A meeting with a tile map: the new and the static cell entries.
struct TMAP_C : COLLISION_C {
    static constexpr std::uint32_t kInitialCellEntries = 20;
    // The record without entries.
    static constexpr std::uint32_t kSnapshotBytes = 40;

    TMAP_C();

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    void NextNewEntry();
    void NextStaticEntry();
    // Commit first, then copy the entry into the committed place.
    void AddNewEntry(const TMAP_DATA& entry);
    void AddStaticEntry(const TMAP_DATA_BASE& entry);

    Zorvex::GameObject* owner = nullptr;
    std::uint32_t deltaBuffer = 5;
    std::uint32_t currentNewIdsNumber = 0;
    std::uint32_t currentStaticIdsNumber = 0;
    std::uint32_t buffer_NewIds = kInitialCellEntries;
    std::uint32_t buffer_StaticIds = kInitialCellEntries;
    std::vector<TMAP_DATA> newEntries;
    std::vector<TMAP_DATA_BASE> staticEntries;
};

} // namespace Collision2D
