/*
 * Writes and reads each result record's snapshot field by field, with derived records handling
 * their base part first. Reading clears the owner pointer, since it is never written. It also
 * checks each count and step that later indexing relies on, so a bad stream fails instead of
 * leaving a count past its list.
 */
#include "collision/Collision_ResultRecords.h"

#include "collision/Collision_Snapshot.h"

namespace Collision2D {

using Snapshot::Require;

void COLLISION_C::Write(Core::File& file) const
{
    file << id << contactPosition << contactOrientation << penetrationDistance;
}

bool COLLISION_C::Read(Core::File& file)
{
    file >> id >> contactPosition >> contactOrientation >> penetrationDistance;
    // Only the stream's error state tells whether any of the four fields failed.
    return !file.HasError();
}

void BRECT_C::Write(Core::File& file) const
{
    file << id;
    rectangleIntersection.Write(file);
    file << contactPosition << contactOrientation;
}

bool BRECT_C::Read(Core::File& file)
{
    // The owner pointer is not written, so a record that was read has none until it is given one
    // again.
    owner = nullptr;
    file >> id;
    rectangleIntersection.Read(file);
    file >> contactPosition >> contactOrientation;
    return !file.HasError();
}

void ShapeContactRecord::Write(Core::File& file) const
{
    COLLISION_C::Write(file);
    // For each contact, the point, normal, circle user id and segment user id are interleaved, and
    // Read walks the same order.
    for (std::size_t k = 0; k < kMaxContacts; ++k) {
        file << contactPoint[k] << normal[k] << myCircleUserId[k] << myLineSegmentUserId[k];
    }
    file << numberOfIntersectedPoints << userId;
}

bool ShapeContactRecord::Read(Core::File& file)
{
    owner = nullptr;
    COLLISION_C::Read(file);
    for (std::size_t k = 0; k < kMaxContacts; ++k) {
        file >> contactPoint[k] >> normal[k] >> myCircleUserId[k] >> myLineSegmentUserId[k];
    }
    file >> numberOfIntersectedPoints >> userId;
    // Readers of the record walk its points up to the count.
    return Require(file, numberOfIntersectedPoints >= 0 && numberOfIntersectedPoints <= kMaxContacts);
}

void DGEO_C::Write(Core::File& file) const
{
    COLLISION_C::Write(file);
    // Only the counted entries are written, together with the buffer; the step follows both lists.
    Snapshot::WriteCountedEntries(file, lineSegments, buffer_LineSegments, currentLineSegmentsNumber);
    Snapshot::WriteCountedEntries(file, circles, buffer_Circles, currentCirclesNumber);
    file << deltaBuffer;
}

bool DGEO_C::Read(Core::File& file)
{
    owner = nullptr;
    // The entries are read anew: none beyond the count holds an own user id.
    lineSegmentsReached = 0;
    circlesReached = 0;
    COLLISION_C::Read(file);
    // The circles are read only when the segment list was read successfully.
    Snapshot::ReadCountedEntries(file, lineSegments, buffer_LineSegments, currentLineSegmentsNumber,
                                 ShapeContactRecord::kSnapshotBytes, kInitialContactEntries)
        && Snapshot::ReadCountedEntries(file, circles, buffer_Circles, currentCirclesNumber,
                                        ShapeContactRecord::kSnapshotBytes, kInitialContactEntries);
    file >> deltaBuffer;
    // A step of 0 would stop CommitEntry from growing a full list: with buffer 5, the count goes
    // from 4 to 5, the buffer stays 5, and entry 5 lies past the end.
    return Require(file, deltaBuffer >= 1 && deltaBuffer <= Snapshot::kMaxGrowthStep);
}

void TMAP_DATA_BASE::Write(Core::File& file) const
{
    file << id << cellX << cellY << collisionSide << hotSpotIndex;
}

bool TMAP_DATA_BASE::Read(Core::File& file)
{
    file >> id >> cellX >> cellY >> collisionSide >> hotSpotIndex;
    return !file.HasError();
}

void TMAP_DATA::Write(Core::File& file) const
{
    TMAP_DATA_BASE::Write(file);
    file << position << normal << zAngle;
}

bool TMAP_DATA::Read(Core::File& file)
{
    TMAP_DATA_BASE::Read(file);
    file >> position >> normal >> zAngle;
    return !file.HasError();
}

namespace {

// Rebuilds an entry list of a tile-map record with the room RoomKept gives and reads the
// counted entries into it.
template <class Entry>
void ReadCellEntries(Core::File& file, std::vector<Entry>& entries, std::int32_t buffer, std::int32_t count,
                     std::uint32_t& keptBuffer)
{
    const std::int32_t room = Snapshot::RoomKept(buffer, count, static_cast<std::int32_t>(TMAP_C::kInitialCellEntries));
    // Clearing first makes every slot a fresh default entry rather than one left over from the
    // record's previous contents.
    entries.clear();
    entries.resize(static_cast<std::size_t>(room));
    // Stops at a stream error so a failed read goes no further.
    for (std::size_t k = 0; k < static_cast<std::size_t>(count) && !file.HasError(); ++k) {
        entries[k].Read(file);
    }
    // The buffer becomes the rebuilt list's length rather than the written buffer, so the buffer
    // and the list size agree.
    keptBuffer = static_cast<std::uint32_t>(room);
}

} // namespace

void TMAP_C::Write(Core::File& file) const
{
    COLLISION_C::Write(file);
    // The counts and buffers come before the entries so Read can check them before sizing any
    // list.
    file << deltaBuffer << currentNewIdsNumber << currentStaticIdsNumber << buffer_NewIds << buffer_StaticIds;
    for (std::size_t k = 0; k < currentNewIdsNumber; ++k) {
        newEntries[k].Write(file);
    }
    for (std::size_t k = 0; k < currentStaticIdsNumber; ++k) {
        staticEntries[k].Write(file);
    }
}

bool TMAP_C::Read(Core::File& file)
{
    owner = nullptr;
    COLLISION_C::Read(file);
    std::int32_t delta = 0;
    std::int32_t newCount = 0;
    std::int32_t staticCount = 0;
    std::int32_t newBuffer = 0;
    std::int32_t staticBuffer = 0;
    // Reads into locals, so a rejected stream leaves the record's counts, buffers and lists
    // untouched.
    file >> delta >> newCount >> staticCount >> newBuffer >> staticBuffer;
    // 64-bit arithmetic keeps a huge count from overflowing. Comparing with the bytes left
    // rejects, for example, a newCount of 100000000 (3700000000 bytes) before any list is sized
    // for it.
    const std::int64_t entryBytes = std::int64_t{newCount} * TMAP_DATA::kSnapshotBytes
                                    + std::int64_t{staticCount} * TMAP_DATA_BASE::kSnapshotBytes;
    // The entry at each count is where the next one goes, so the counts stay below the buffers.
    const bool valid = delta >= 1 && delta <= Snapshot::kMaxGrowthStep && newCount >= 0 && staticCount >= 0
                       && newCount < newBuffer && staticCount < staticBuffer && entryBytes <= file.GetRemaining();
    if (!Require(file, valid)) {
        return false;
    }
    deltaBuffer = static_cast<std::uint32_t>(delta);
    ReadCellEntries(file, newEntries, newBuffer, newCount, buffer_NewIds);
    ReadCellEntries(file, staticEntries, staticBuffer, staticCount, buffer_StaticIds);
    // The counts are set last, after both lists have room for them.
    currentNewIdsNumber = static_cast<std::uint32_t>(newCount);
    currentStaticIdsNumber = static_cast<std::uint32_t>(staticCount);
    return !file.HasError();
}

} // namespace Collision2D
