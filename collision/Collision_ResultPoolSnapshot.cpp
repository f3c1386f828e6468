/*
 * Saves and restores a result pool. The five result lists go through the shared counted-entry
 * helpers in one fixed order, followed by the growth step and the initial tile-map room. Read must
 * take them back in exactly the order Write puts them.
 */
#include "collision/Collision_ResultPool.h"

#include "collision/Collision_Snapshot.h"

namespace Collision2D {

using Snapshot::ReadCountedEntries;
using Snapshot::WriteCountedEntries;

void CollisionResultPool::Write(Core::File& file) const
{
    WriteCountedEntries(file, rectangleResults, rectangleCapacity, rectangleCount);
    WriteCountedEntries(file, geometricResults, geometricCapacity, geometricCount);
    WriteCountedEntries(file, circleResults, circleCapacity, circleCount);
    WriteCountedEntries(file, lineSegmentResults, lineSegmentCapacity, lineSegmentCount);
    WriteCountedEntries(file, tileMapResults, tileMapCapacity, tileMapCount);
    file << growthStep << initialTileMapCapacity;
}

bool CollisionResultPool::Read(Core::File& file)
{
    // The && chain reads the lists in Write's order and stops at the first one that fails, so the
    // lists after it are not read.
    ReadCountedEntries(file, rectangleResults, rectangleCapacity, rectangleCount, BRECT_C::kSnapshotBytes,
                       kDefaultGrowthStep)
        && ReadCountedEntries(file, geometricResults, geometricCapacity, geometricCount, DGEO_C::kSnapshotBytes,
                              kDefaultGrowthStep)
        && ReadCountedEntries(file, circleResults, circleCapacity, circleCount, CIR_C::kSnapshotBytes, kDefaultGrowthStep)
        && ReadCountedEntries(file, lineSegmentResults, lineSegmentCapacity, lineSegmentCount, LNS_C::kSnapshotBytes,
                              kDefaultGrowthStep)
        && ReadCountedEntries(file, tileMapResults, tileMapCapacity, tileMapCount, TMAP_C::kSnapshotBytes,
                              kDefaultTileMapCapacity);
    file >> growthStep >> initialTileMapCapacity;
    // A step of 0 would leave a full list at its capacity, so the record at the count would lie
    // past the list's end.
    const auto inRange = [](std::int32_t value) { return value >= 1 && value <= Snapshot::kMaxGrowthStep; };
    return Snapshot::Require(file, inRange(growthStep) && inRange(initialTileMapCapacity));
}

} // namespace Collision2D
