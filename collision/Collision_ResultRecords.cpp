/*
 * Implements the commit steps of the result records. Each Next operation advances a count through
 * CommitEntry, which grows the list by the record's step once the count reaches its buffer. This
 * way the entry at the count always exists for the next writer, and the Add operations copy into
 * the slot just committed.
 */
#include "collision/Collision_ResultRecords.h"

#include <algorithm>

namespace Collision2D {

namespace {

// Commits the entry at the current number; a full list grows by the step.
template <class Entry, class Count>
void CommitEntry(std::vector<Entry>& entries, Count& current, Count& buffer, Count step)
{
    // Example: with buffer 5, current goes from 4 to 5, the buffer becomes 10 and the list grows
    // to 10 entries, so index 5 is ready to be written.
    ++current;
    if (current >= buffer) {
        buffer += step;
        // A list already longer than the new buffer keeps its length, since lists here only grow.
        if (entries.size() < static_cast<std::size_t>(buffer)) {
            entries.resize(static_cast<std::size_t>(buffer));
        }
    }
}

} // namespace

void ShapeContactRecord::ClearOwnUserIds()
{
    myCircleUserId.fill(NoUserId);
    myLineSegmentUserId.fill(NoUserId);
    numberOfIntersectedPoints = 0;
}

DGEO_C::DGEO_C() : lineSegments(kInitialContactEntries), circles(kInitialContactEntries) {}

void DGEO_C::NextLineSegment()
{
    CommitEntry(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer);
    // Keeps the highest number reached since the last Reset, so later code can tell which entries
    // may still hold own user ids.
    lineSegmentsReached = std::max(lineSegmentsReached, currentLineSegmentsNumber);
}

void DGEO_C::NextCircle()
{
    CommitEntry(circles, currentCirclesNumber, buffer_Circles, deltaBuffer);
    circlesReached = std::max(circlesReached, currentCirclesNumber);
}

TMAP_C::TMAP_C() : newEntries(kInitialCellEntries), staticEntries(kInitialCellEntries) {}

void TMAP_C::NextNewEntry()
{
    CommitEntry(newEntries, currentNewIdsNumber, buffer_NewIds, deltaBuffer);
}

void TMAP_C::NextStaticEntry()
{
    CommitEntry(staticEntries, currentStaticIdsNumber, buffer_StaticIds, deltaBuffer);
}

void TMAP_C::AddNewEntry(const TMAP_DATA& entry)
{
    NextNewEntry();
    newEntries[currentNewIdsNumber - 1] = entry;
}

void TMAP_C::AddStaticEntry(const TMAP_DATA_BASE& entry)
{
    NextStaticEntry();
    staticEntries[currentStaticIdsNumber - 1] = entry;
}

} // namespace Collision2D
