/*
 * Saves and restores the broad-phase grid in a snapshot stream. Write emits the grid's shape and
 * then, columns outer and rows inner, each cell's three slot lists and four edges computed from
 * its column, row and size. Read checks the shape against the bytes left before allocating
 * anything, reads all cells into a fresh vector, and replaces the members only once every cell has
 * read without a stream error.
 */
#include "collision/Collision_Grid.h"

#include "collision/Collision_Snapshot.h"

#include <array>
#include <cmath>

namespace Collision2D {

namespace {

// Capacity and count of each of the three lists, and the four edges.
constexpr std::uint32_t kCellSnapshotBytes = 3 * 8 + 4 * 16;

// The edges of cell (column, row) relative to the origin, in the order top, left, right,
// bottom, each running clockwise around the cell.
std::array<Math::LineSegment2D, 4> CellEdges(std::int32_t column, std::int32_t row, float size)
{
    // Column 2, row 1, size 100 gives left 200, right 300, bottom 100, top 200.
    const float left = static_cast<float>(column) * size;
    const float right = static_cast<float>(column + 1) * size;
    const float bottom = static_cast<float>(row) * size;
    const float top = static_cast<float>(row + 1) * size;
    return {Math::LineSegment2D(Math::Point2D(left, top), Math::Point2D(right, top)),
            Math::LineSegment2D(Math::Point2D(left, bottom), Math::Point2D(left, top)),
            Math::LineSegment2D(Math::Point2D(right, top), Math::Point2D(right, bottom)),
            Math::LineSegment2D(Math::Point2D(right, bottom), Math::Point2D(left, bottom))};
}

} // namespace

void CellSlotList::Write(Core::File& file) const
{
    file << static_cast<std::int32_t>(slots_.size()) << count_;
    for (std::int32_t slot : *this) {
        file << slot;
    }
}

bool CellSlotList::Read(Core::File& file, std::int32_t slotLimit)
{
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    file >> capacity;
    if (!file.ReadCount(count, sizeof(std::int32_t)) || !Snapshot::Require(file, count <= capacity)) {
        return false;
    }
    // The storage length comes from RoomKept on the saved capacity and count; it is zero-filled
    // before the count slots are read over its front.
    slots_.assign(static_cast<std::size_t>(Snapshot::RoomKept(capacity, count, kGrowth)), 0);
    count_ = count;
    bool slotsValid = true;
    for (std::int32_t k = 0; k < count; ++k) {
        std::int32_t& slot = slots_[static_cast<std::size_t>(k)];
        file >> slot;
        // Slot 0 holds nothing, so each slot must lie in 1 to slotLimit - 1; reading goes on after
        // a bad slot so the stream stays aligned.
        slotsValid = slotsValid && slot > 0 && slot < slotLimit;
    }
    return Snapshot::Require(file, slotsValid);
}

void CollisionGrid::Write(Core::File& file) const
{
    file << origin_ << width_ << height_ << rows_ << columns_ << cellSize_;
    for (std::int32_t column = 0; column < columns_; ++column) {
        for (std::int32_t row = 0; row < rows_; ++row) {
            const CollisionGridCell& cell = Cell(column, row);
            cell.dynamicObjectSlots.Write(file);
            cell.staticCircleSlots.Write(file);
            cell.staticLineSegmentSlots.Write(file);
            for (const Math::LineSegment2D& edge : CellEdges(column, row, cellSize_)) {
                edge.Save(file);
            }
        }
    }
}

bool CollisionGrid::Read(Core::File& file, const GridSlotLimits& limits)
{
    Math::Vector2D origin;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    float cellSize = 0.0f;
    file >> origin >> width >> height >> rows >> columns >> cellSize;
    // Taken in 64 bits so rows times columns cannot overflow.
    const std::int64_t cellCount = std::int64_t{rows} * columns;
    // A cell takes at least 88 bytes, so 100 cells need 8800 bytes left, which bounds the
    // allocation by the stream's size.
    const bool shape = rows >= 1 && columns >= 1 && cellCount <= kMaxCells && std::isfinite(cellSize) && cellSize >= 1.0f
                       && cellCount * kCellSnapshotBytes <= file.GetRemaining();
    if (!Snapshot::Require(file, shape)) {
        return false;
    }
    std::vector<CollisionGridCell> cells(static_cast<std::size_t>(cellCount));
    for (CollisionGridCell& cell : cells) {
        // The chain stops at the first failing list; its result is unused, and the HasError check
        // below is what ends the read.
        cell.dynamicObjectSlots.Read(file, limits.dynamicObjects)
            && cell.staticCircleSlots.Read(file, limits.staticCircles)
            && cell.staticLineSegmentSlots.Read(file, limits.staticLineSegments);
        Math::LineSegment2D edge;
        // The saved edges are read past and dropped.
        for (int k = 0; k < 4; ++k) {
            edge.Load(file);
        }
        if (file.HasError()) {
            return false;
        }
    }
    // Reached only after all cells have read, so a failed read leaves the previous grid untouched.
    origin_ = origin;
    width_ = width;
    height_ = height;
    rows_ = rows;
    columns_ = columns;
    cellSize_ = cellSize;
    cells_ = std::move(cells);
    StartDynamicRoom();
    return true;
}

} // namespace Collision2D
