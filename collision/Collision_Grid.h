#pragma once

#include "core/Math_Circle2D.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_Point2D.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

// Slot numbers kept in a grid cell. Clearing only resets the count, so storage is reused
// from pass to pass; a full list grows by ten.
class CellSlotList {
public:
    static constexpr std::int32_t kGrowth = 10;

    void Append(std::int32_t slot);
    // Appends unless the slot is already there.
    void AppendOnce(std::int32_t slot);
    void Clear() { count_ = 0; }
    // Room for that many slots without changing the list's capacity.
    void Reserve(std::size_t slots) { slots_.reserve(slots); }

    const std::int32_t* begin() const { return slots_.data(); }
    const std::int32_t* end() const { return slots_.data() + count_; }
    std::int32_t Count() const { return count_; }
    std::size_t Capacity() const { return slots_.size(); }
    std::int32_t operator[](std::int32_t index) const { return slots_[static_cast<std::size_t>(index)]; }

    // Snapshot: capacity, count, then the counted slots. Reading keeps room for the count
    // plus one growth step at most, and fails the stream for a count above the capacity or
    // the bytes left, or a slot outside 1 to slotLimit - 1.
    void Write(Core::File& file) const;
    bool Read(Core::File& file, std::int32_t slotLimit);

private:
    std::vector<std::int32_t> slots_;
    std::int32_t count_ = 0;
};

// One cell: the dynamic objects whose swept rectangle covers it in this pass, and the
// static circles and segments that touch it.
struct CollisionGridCell {
    CellSlotList dynamicObjectSlots;
    CellSlotList staticCircleSlots;
    CellSlotList staticLineSegmentSlots;
};

// The slot counts of the layer a grid is read for: cells may only name slots below them.
struct GridSlotLimits {
    std::int32_t dynamicObjects = 1;
    std::int32_t staticCircles = 1;
    std::int32_t staticLineSegments = 1;
};

// The broad-phase grid of a layer: square cells laid over the playing field from origin
// (the lower-left corner of cell (0, 0)), y growing upward. Points outside map to the
// border cells.
class CollisionGrid {
public:
    // Most cells a grid may have.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 16;

    CollisionGrid() = default;

    // Rebuilds the grid with empty cells. Rows and columns are at least 1 and the cell
    // size at least 1 unit.
    void Set(const Math::Vector2D& gridOrigin, std::int32_t gridWidth, std::int32_t gridHeight, std::int32_t gridRows,
             std::int32_t gridColumns, std::int32_t gridCellSize);

    // The cell of a world point, clamped to the grid.
    void GetCell(float x, float y, std::int32_t& column, std::int32_t& row) const;
    CollisionGridCell& Cell(std::int32_t column, std::int32_t row)
    {
        return cells_[static_cast<std::size_t>(column * rows_ + row)];
    }
    const CollisionGridCell& Cell(std::int32_t column, std::int32_t row) const
    {
        return cells_[static_cast<std::size_t>(column * rows_ + row)];
    }

    void ClearDynamicObjects(std::int32_t column, std::int32_t row) { Cell(column, row).dynamicObjectSlots.Clear(); }
    void ClearAllDynamicObjects();
    void ClearAllStaticCircles();
    void ClearAllStaticLineSegments();
    // Appends without clamping or duplicate check; callers pass cells from GetCell.
    void AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t slot);
    // Clamp the cell to the grid and skip a slot already in it.
    void AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t slot);
    void AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t slot);

    // Enters a static circle into the cells under its perimeter (never the interior).
    void InsertStaticCircle(const Math::Circle2D& circle, std::int32_t slot);
    // Enters a static segment into the cells of its cell range that hold an end point or
    // whose edges it crosses or lies along.
    void InsertStaticLineSegment(const Math::LineSegment2D& segment, std::int32_t slot);

    const Math::Vector2D& GetOrigin() const { return origin_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    std::int32_t GetRows() const { return rows_; }
    std::int32_t GetColumns() const { return columns_; }
    float GetCellSize() const { return cellSize_; }

    // Snapshot: origin, width, height, rows, columns, cell size, then every cell column by
    // column: its dynamic, static-circle and static-segment lists and its four edges
    // (relative to the origin: top, left, right, bottom). Reading fails the stream, and
    // leaves the grid as it was, for fewer than one row or column, more than kMaxCells
    // cells, a cell size below 1 or not finite, cells the bytes left cannot hold, or a list
    // the limits refuse; the edges read are not kept, as they follow from the cell size.
    void Write(Core::File& file) const;
    bool Read(Core::File& file, const GridSlotLimits& limits);

private:
    std::int32_t ClampColumn(std::int32_t column) const;
    std::int32_t ClampRow(std::int32_t row) const;
    bool SegmentEntersCell(const Math::LineSegment2D& relative, std::int32_t column, std::int32_t row) const;
    // Gives every cell's dynamic list storage for dynamicSlotRoom_ slots; widening first
    // doubles the room until it exceeds needed, starting over sets the first room.
    void ReserveDynamicRoom();
    void StartDynamicRoom();
    [[gnu::noinline]] void WidenDynamicRoom(std::size_t needed);

    Math::Vector2D origin_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    float cellSize_ = 0.0f;
    std::vector<CollisionGridCell> cells_; // column-major: column * rows + row
    // Slots every cell's dynamic list has storage for; it only grows, for all cells at once.
    std::size_t dynamicSlotRoom_ = 0;
};

// Segment against segment for the grid: true when they cross at a point of both, or lie
// on one line with one of them within the other.
bool SegmentCrossesOrContains(const Math::LineSegment2D& segment, const Math::LineSegment2D& edge);

// Truncates toward zero into [low, high]; NaN gives low. Safe for any float.
std::int32_t TruncateClamped(double value, std::int32_t low, std::int32_t high);

} // namespace Collision2D
