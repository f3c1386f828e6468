#pragma once

#include "collision/Collision_ResultRecords.h"

#include <cstdint>
#include <vector>

namespace Collision2D {

// Geometric records in their reset state, lent to the result pools of one layer's
// objects (see CollisionResultPool::ShareGeometricRecords). When it runs dry it makes
// as many records again as it has made so far (64 at least), so that once a scene has
// run a while, taking and giving back allocate nothing.
class GeometricRecordStock {
public:
    DGEO_C Take();
    void GiveBack(DGEO_C&& record) { records_.push_back(std::move(record)); }
    std::size_t Size() const { return records_.size(); }

private:
    std::vector<DGEO_C> records_;
    std::size_t made_ = 0; // records this stock made, lent out or not
};

// The results one collision pass wrote for a dynamic object. Each list holds a stock of
// records that are overwritten in place: a writer fills the record at the count of its
// kind and commits it with the matching Next operation; a full list grows by growthStep.
// Records from the count on are leftovers, not results.
//
// The capacities count as the lists' lengths everywhere (snapshots, copies), but a pool
// that shares its layer's geometric records holds only the geometric records up to its
// count: the rest wait in the layer's stock, so readers go by the count (or the list's
// size), never by geometricCapacity.
struct CollisionResultPool {
    static constexpr std::int32_t kDefaultGrowthStep = 5;
    static constexpr std::int32_t kDefaultTileMapCapacity = 20;

    CollisionResultPool();
    // Empty lists with the default counts and capacities: only for Read, which builds the
    // lists it reads (a default pool's records would be made only to be replaced).
    struct ForReading {};
    explicit CollisionResultPool(ForReading);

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

    // The five lists (capacity, count, the counted records) in the order rectangle,
    // geometric, circle, segment, tile map, then growthStep and initialTileMapCapacity.
    // Reading rebuilds each list with room for its count plus its initial room (the
    // capacities follow), and fails the stream for a count not below its capacity or a
    // growth value outside 1 to 1024. A pool read shares no stock until it is given one.
    static constexpr std::uint32_t kEmptySnapshotBytes = 48;
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    // From now on the geometric records beyond the count come from and go back to stock,
    // which must outlive the pool's use of it: a commit takes the next record from it
    // when the list has none, and Reset hands back the records the last step did not
    // reach, all but the first. A geometric record owns lists of contact entries, so
    // lending records is what keeps a new per-object maximum of geometric meetings from
    // allocating. Copies of the pool do not share the stock.
    void ShareGeometricRecords(GeometricRecordStock& stock);

    std::vector<BRECT_C> rectangleResults;
    std::vector<DGEO_C> geometricResults;
    std::vector<CIR_C> circleResults;
    std::vector<LNS_C> lineSegmentResults;
    std::vector<TMAP_C> tileMapResults;
    std::int32_t rectangleCapacity = kDefaultGrowthStep;
    std::int32_t geometricCapacity = kDefaultGrowthStep;
    std::int32_t circleCapacity = kDefaultGrowthStep;
    std::int32_t lineSegmentCapacity = kDefaultGrowthStep;
    std::int32_t tileMapCapacity = kDefaultTileMapCapacity;
    std::int32_t rectangleCount = 0;
    std::int32_t geometricCount = 0;
    std::int32_t circleCount = 0;
    std::int32_t lineSegmentCount = 0;
    std::int32_t tileMapCount = 0;
    std::int32_t growthStep = kDefaultGrowthStep;
    std::int32_t initialTileMapCapacity = kDefaultTileMapCapacity;

private:
    // The stock geometric records come from; not copied, not assigned.
    struct StockLink {
        StockLink() = default;
        StockLink(const StockLink&) {}
        StockLink& operator=(const StockLink&) { return *this; }
        GeometricRecordStock* records = nullptr;
    };

    void ReservePlainRecordRoom();
    // Gives the stock every geometric record beyond the first kept ones; only for a pool
    // that shares a stock.
    void HandBackGeometricRecords(std::size_t kept);

    StockLink geometricStock_;
};

} // namespace Collision2D
