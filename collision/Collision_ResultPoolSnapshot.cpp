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
    ReadCountedEntries(file, rectangleResults, rectangleCapacity, rectangleCount, BRECT_C::SnapshotBytes,
                       DefaultGrowthStep)
        && ReadCountedEntries(file, geometricResults, geometricCapacity, geometricCount, DGEO_C::SnapshotBytes,
                              DefaultGrowthStep)
        && ReadCountedEntries(file, circleResults, circleCapacity, circleCount, CIR_C::SnapshotBytes, DefaultGrowthStep)
        && ReadCountedEntries(file, lineSegmentResults, lineSegmentCapacity, lineSegmentCount, LNS_C::SnapshotBytes,
                              DefaultGrowthStep)
        && ReadCountedEntries(file, tileMapResults, tileMapCapacity, tileMapCount, TMAP_C::SnapshotBytes,
                              DefaultTileMapCapacity);
    file >> growthStep >> initialTileMapCapacity;
    const auto inRange = [](std::int32_t value) { return value >= 1 && value <= Snapshot::MaxGrowthStep; };
    return Snapshot::Require(file, inRange(growthStep) && inRange(initialTileMapCapacity));
}

} // namespace Collision2D
