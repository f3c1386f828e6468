#pragma once

#include "collision/Collision_ResultRecords.h"

#include <cstdint>
#include <vector>

namespace Collision2D {

// The results one collision pass wrote for a dynamic object. Each list holds a stock of
// records that are overwritten in place: a writer fills the record at the count of its
// kind and commits it with the matching Next operation; a full list grows by growthStep.
// Records from the count on are leftovers, not results.
struct CollisionResultPool {
    static constexpr std::int32_t DefaultGrowthStep = 5;
    static constexpr std::int32_t DefaultTileMapCapacity = 20;

    CollisionResultPool();

    void NextRectangleResult();
    void NextDGEO_C();
    void NextCIR_C();
    void NextLNS_C();
    void NextTMAP_C();

    // The records the writers fill next.
    BRECT_C& CurrentRectangleResult() { return rectangleResults[static_cast<std::size_t>(rectangleCount)]; }
    DGEO_C& CurrentDGEO_C() { return geometricResults[static_cast<std::size_t>(geometricCount)]; }
    CIR_C& CurrentCIR_C() { return circleResults[static_cast<std::size_t>(circleCount)]; }
    LNS_C& CurrentLNS_C() { return lineSegmentResults[static_cast<std::size_t>(lineSegmentCount)]; }
    TMAP_C& CurrentTMAP_C() { return tileMapResults[static_cast<std::size_t>(tileMapCount)]; }

    // Empties the pool for a new step: counts to 0 and the own user ids of the static and
    // geometric contacts to NoUserId, so that scans over whole lists find no stale id.
    void Reset();

    // True when any of the five counts is non-zero.
    bool InCollision() const;

    std::vector<BRECT_C> rectangleResults;
    std::vector<DGEO_C> geometricResults;
    std::vector<CIR_C> circleResults;
    std::vector<LNS_C> lineSegmentResults;
    std::vector<TMAP_C> tileMapResults;
    std::int32_t rectangleCapacity = DefaultGrowthStep;
    std::int32_t geometricCapacity = DefaultGrowthStep;
    std::int32_t circleCapacity = DefaultGrowthStep;
    std::int32_t lineSegmentCapacity = DefaultGrowthStep;
    std::int32_t tileMapCapacity = DefaultTileMapCapacity;
    std::int32_t rectangleCount = 0;
    std::int32_t geometricCount = 0;
    std::int32_t circleCount = 0;
    std::int32_t lineSegmentCount = 0;
    std::int32_t tileMapCount = 0;
    std::int32_t growthStep = DefaultGrowthStep;
    std::int32_t initialTileMapCapacity = DefaultTileMapCapacity;
};

} // namespace Collision2D
