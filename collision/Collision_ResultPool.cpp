#include "collision/Collision_ResultPool.h"

#include <algorithm>

namespace Collision2D {

namespace {

// Room for the lists of plain records: a step with more meetings than the lists hold
// grows them without allocating, up to this many records. Geometric and tile-map
// records own entry lists of their own and are built only when their list grows.
constexpr std::size_t kPlainRecordRoom = 20;
// Room for the geometric records of a pool that shares its layer's stock: more meetings
// than this in one step make the list itself grow.
constexpr std::size_t kSharedGeometricRoom = 32;
// Fewest records a geometric record stock makes when it runs dry.
constexpr std::size_t kMinimumRefill = 64;
// A pool sharing the stock keeps the record at its count; all others circulate, so that
// the stock serves many pools from the first steps on and its size settles early.
constexpr std::size_t kKeptGeometricRecords = 1;

template <class Record>
void Commit(std::vector<Record>& records, std::int32_t& count, std::int32_t& capacity, std::int32_t step)
{
    ++count;
    if (count >= capacity) {
        capacity += step;
        records.resize(static_cast<std::size_t>(capacity));
    }
}

// Records a step may have written: those below the count and the one at the count,
// which a writer may have filled without committing. Records above were left in their
// reset state by the previous Reset and nobody wrote them since.
std::size_t WrittenRecords(std::int32_t count, std::int32_t capacity)
{
    return static_cast<std::size_t>(std::min(count + 1, capacity));
}

// Entries a step may have written: those before the highest current number a commit
// reached, and the one at the current number, which a writer may have filled without
// committing; never beyond the buffer. The rest are in their reset state.
template <class Entry>
void ClearFirstOwnUserIds(std::vector<Entry>& entries, std::int32_t reached, std::int32_t current, std::int32_t buffer)
{
    const std::int32_t written = std::min(std::max(reached, current + 1), buffer);
    const std::size_t end = std::min(entries.size(), static_cast<std::size_t>(std::max(written, 0)));
    for (std::size_t k = 0; k < end; ++k) {
        entries[k].myLineSegmentUserId[0] = NoUserId;
        entries[k].myCircleUserId[0] = NoUserId;
    }
}

void ResetGeometric(DGEO_C& record)
{
    ClearFirstOwnUserIds(record.circles, record.circlesReached, record.currentCirclesNumber, record.buffer_Circles);
    ClearFirstOwnUserIds(record.lineSegments, record.lineSegmentsReached, record.currentLineSegmentsNumber,
                         record.buffer_LineSegments);
    record.currentCirclesNumber = 0;
    record.currentLineSegmentsNumber = 0;
    record.circlesReached = 0;
    record.lineSegmentsReached = 0;
}

template <class Record>
void ResetShapeContacts(std::vector<Record>& records, std::int32_t count, std::int32_t capacity)
{
    const std::size_t end = WrittenRecords(count, capacity);
    for (std::size_t k = 0; k < end; ++k) {
        records[k].ClearOwnUserIds();
    }
}

} // namespace

DGEO_C GeometricRecordStock::Take()
{
    if (records_.empty()) {
        const std::size_t added = std::max(kMinimumRefill, made_);
        made_ += added;
        // Room for every record made, so that giving them all back allocates nothing.
        records_.reserve(made_);
        records_.resize(added);
    }
    DGEO_C record = std::move(records_.back());
    records_.pop_back();
    return record;
}

CollisionResultPool::CollisionResultPool()
    : rectangleResults(kDefaultGrowthStep), geometricResults(kDefaultGrowthStep), circleResults(kDefaultGrowthStep),
      lineSegmentResults(kDefaultGrowthStep), tileMapResults(kDefaultTileMapCapacity)
{
    ReservePlainRecordRoom();
}

CollisionResultPool::CollisionResultPool(ForReading)
{
    ReservePlainRecordRoom();
}

void CollisionResultPool::ReservePlainRecordRoom()
{
    rectangleResults.reserve(kPlainRecordRoom);
    circleResults.reserve(kPlainRecordRoom);
    lineSegmentResults.reserve(kPlainRecordRoom);
}

void CollisionResultPool::NextRectangleResult()
{
    Commit(rectangleResults, rectangleCount, rectangleCapacity, growthStep);
}

void CollisionResultPool::NextDGEO_C()
{
    GeometricRecordStock* stock = geometricStock_.records;
    if (stock == nullptr) {
        Commit(geometricResults, geometricCount, geometricCapacity, growthStep);
        return;
    }
    ++geometricCount;
    if (geometricCount >= geometricCapacity) {
        geometricCapacity += growthStep;
    }
    // The record at the count must exist: the stock lends one.
    if (geometricResults.size() <= static_cast<std::size_t>(geometricCount)) {
        geometricResults.push_back(stock->Take());
    }
}

void CollisionResultPool::NextCIR_C()
{
    Commit(circleResults, circleCount, circleCapacity, growthStep);
}

void CollisionResultPool::NextLNS_C()
{
    Commit(lineSegmentResults, lineSegmentCount, lineSegmentCapacity, growthStep);
}

void CollisionResultPool::NextTMAP_C()
{
    Commit(tileMapResults, tileMapCount, tileMapCapacity, growthStep);
}

void CollisionResultPool::Reset()
{
    rectangleCount = 0;
    const std::size_t geometricEnd = WrittenRecords(geometricCount, geometricCapacity);
    for (std::size_t k = 0; k < geometricEnd; ++k) {
        ResetGeometric(geometricResults[k]);
    }
    const std::size_t kept = std::max(geometricEnd, kKeptGeometricRecords);
    if (geometricStock_.records != nullptr && geometricResults.size() > kept) {
        HandBackGeometricRecords(kept);
    }
    geometricCount = 0;
    ResetShapeContacts(circleResults, circleCount, circleCapacity);
    circleCount = 0;
    ResetShapeContacts(lineSegmentResults, lineSegmentCount, lineSegmentCapacity);
    lineSegmentCount = 0;
    const std::size_t tileMapEnd = WrittenRecords(tileMapCount, tileMapCapacity);
    for (std::size_t k = 0; k < tileMapEnd; ++k) {
        tileMapResults[k].currentStaticIdsNumber = 0;
        tileMapResults[k].currentNewIdsNumber = 0;
    }
    tileMapCount = 0;
}

void CollisionResultPool::ShareGeometricRecords(GeometricRecordStock& stock)
{
    geometricStock_.records = &stock;
    geometricResults.reserve(kSharedGeometricRoom);
    const std::size_t kept = std::max(WrittenRecords(geometricCount, geometricCapacity), kKeptGeometricRecords);
    if (geometricResults.size() > kept) {
        HandBackGeometricRecords(kept);
    }
}

void CollisionResultPool::HandBackGeometricRecords(std::size_t kept)
{
    // Records from the kept ones on are in their reset state: no step wrote them since
    // the last Reset.
    while (geometricResults.size() > kept) {
        geometricStock_.records->GiveBack(std::move(geometricResults.back()));
        geometricResults.pop_back();
    }
}

bool CollisionResultPool::InCollision() const
{
    return rectangleCount != 0 || geometricCount != 0 || circleCount != 0 || lineSegmentCount != 0
           || tileMapCount != 0;
}

} // namespace Collision2D
