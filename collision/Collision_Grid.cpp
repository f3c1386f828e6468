/*
 * Builds and fills a layer's broad-phase grid. Set sizes the cells and gives every dynamic list a
 * starting room. In each pass, dynamic objects are cleared and appended cell by cell, and the room
 * is widened for all cells when one nears it. Static circles are entered by sampling their
 * perimeter one degree at a time. Static segments are tested against each cell of their end-cell
 * range. Float coordinates pass through TruncateClamped before any grid clamping, so huge or NaN
 * values become bounded integers.
 */
#include "collision/Collision_Grid.h"

#include "core/Math_Scalar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Collision2D {

namespace {

constexpr std::size_t kSlotListGrowth = CellSlotList::kGrowth;
// Room every dynamic list gets when the grid is set; refilling the grid every pass
// allocates nothing until a cell needs more (see AddDynamicObject).
constexpr std::size_t kDynamicSlotRoom = 32;
constexpr float kTwoPi = static_cast<float>(2.0 * std::numbers::pi);
// Far outside any grid, but well inside int32.
constexpr std::int32_t kFarOutside = 1 << 30;

// Inclusive at both ends, so touching at an end point counts.
bool InUnitRange(float t)
{
    return t >= 0.0f && t <= 1.0f;
}

// Both ends of inner lie on the stretch of outer (inner is collinear with outer).
bool LiesWithin(const Math::LineSegment2D& inner, const Math::LineSegment2D& outer)
{
    const Math::Vector2D d = outer.Direction();
    const float lengthSquared = Math::DotProduct(d, d);
    // A degenerate outer segment is a point, and inner lies within it only when inner is that same
    // point.
    if (lengthSquared == 0.0f) {
        return inner.a == outer.a && inner.b == outer.a;
    }
    // Each end of inner is projected onto outer. For outer (0,0)-(10,0) and inner (2,0)-(12,0),
    // the parameters are 0.2 and 1.2, so this gives false.
    return InUnitRange(Math::DotProduct(inner.a - outer.a, d) / lengthSquared)
           && InUnitRange(Math::DotProduct(inner.b - outer.a, d) / lengthSquared);
}

} // namespace

std::int32_t TruncateClamped(double value, std::int32_t low, std::int32_t high)
{
    // The negated test also catches NaN, since every comparison with NaN is false. The cast runs
    // only for values in [low, high), which fit int32.
    if (!(value >= static_cast<double>(low))) {
        return low;
    }
    if (value >= static_cast<double>(high)) {
        return high;
    }
    return static_cast<std::int32_t>(value);
}

bool SegmentCrossesOrContains(const Math::LineSegment2D& segment, const Math::LineSegment2D& edge)
{
    const Math::Vector2D d1 = segment.Direction();
    const Math::Vector2D d2 = edge.Direction();
    // The parameters along both segments come from cross products. For segment (0,0)-(2,0) and
    // edge (1,-1)-(1,1), cross is 4 and both parameters are 2/4 = 0.5, so they cross.
    const float cross = Math::CrossProduct(d1, d2);
    if (Math::Abs(cross) > Math::kTolerance) {
        const Math::Vector2D between = edge.a - segment.a;
        return InUnitRange(Math::CrossProduct(between, d2) / cross) && InUnitRange(Math::CrossProduct(between, d1) / cross);
    }
    // Parallel but on different lines gives false. Only exact collinearity goes on to the overlap
    // check.
    const bool sameLine = Math::CrossProduct(edge.a - segment.a, d1) == 0.0f
                          && Math::CrossProduct(edge.b - segment.a, d1) == 0.0f;
    return sameLine && (LiesWithin(segment, edge) || LiesWithin(edge, segment));
}

void CellSlotList::Append(std::int32_t slot)
{
    if (static_cast<std::size_t>(count_) == slots_.size()) {
        // The vector is resized, not only reserved, so its size is the list's capacity. When
        // capacity stays within the storage reserved by the grid, growing does not allocate.
        slots_.resize(slots_.size() + kSlotListGrowth);
    }
    slots_[static_cast<std::size_t>(count_)] = slot;
    ++count_;
}

void CellSlotList::AppendOnce(std::int32_t slot)
{
    // Scans only the counted slots.
    if (std::find(begin(), end(), slot) == end()) {
        Append(slot);
    }
}

void CollisionGrid::Set(const Math::Vector2D& gridOrigin, std::int32_t gridWidth, std::int32_t gridHeight,
                        std::int32_t gridRows, std::int32_t gridColumns, std::int32_t gridCellSize)
{
    origin_ = gridOrigin;
    width_ = gridWidth;
    height_ = gridHeight;
    rows_ = std::max(gridRows, 1);
    columns_ = std::max(gridColumns, 1);
    cellSize_ = static_cast<float>(std::max(gridCellSize, 1));
    // Replaces every cell with empty lists, which drops all dynamic and static slots. Width and
    // height are only stored.
    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), CollisionGridCell());
    StartDynamicRoom();
}

void CollisionGrid::StartDynamicRoom()
{
    // Resets the room to its first size even after earlier widening.
    dynamicSlotRoom_ = kDynamicSlotRoom;
    ReserveDynamicRoom();
}

void CollisionGrid::ReserveDynamicRoom()
{
    for (CollisionGridCell& cell : cells_) {
        cell.dynamicObjectSlots.Reserve(dynamicSlotRoom_);
    }
}

std::int32_t CollisionGrid::ClampColumn(std::int32_t column) const
{
    return std::max(std::min(column, columns_ - 1), 0);
}

std::int32_t CollisionGrid::ClampRow(std::int32_t row) const
{
    return std::max(std::min(row, rows_ - 1), 0);
}

void CollisionGrid::GetCell(float x, float y, std::int32_t& column, std::int32_t& row) const
{
    // For origin (0,0) and cell size 32: x = 100 gives 3.125, so column 3. x = -5 or NaN gives
    // column 0.
    column = TruncateClamped((x - origin_.x) / cellSize_, 0, std::max(columns_ - 1, 0));
    row = TruncateClamped((y - origin_.y) / cellSize_, 0, std::max(rows_ - 1, 0));
}

void CollisionGrid::ClearAllDynamicObjects()
{
    for (CollisionGridCell& cell : cells_) {
        cell.dynamicObjectSlots.Clear();
    }
}

void CollisionGrid::ClearAllStaticCircles()
{
    for (CollisionGridCell& cell : cells_) {
        cell.staticCircleSlots.Clear();
    }
}

void CollisionGrid::ClearAllStaticLineSegments()
{
    for (CollisionGridCell& cell : cells_) {
        cell.staticLineSegmentSlots.Clear();
    }
}

void CollisionGrid::AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t slot)
{
    CellSlotList& slots = Cell(column, row).dynamicObjectSlots;
    const std::size_t needed = static_cast<std::size_t>(slots.Count()) + kSlotListGrowth;
    // Keeps a growth step ahead of every resize. A list at count == size grows to count + 10 =
    // needed, which stays under the room after widening. For example, room 32 and count 22 give
    // needed 32, so the room becomes 64.
    if (needed >= dynamicSlotRoom_) {
        WidenDynamicRoom(needed);
    }
    slots.Append(slot);
}

void CollisionGrid::WidenDynamicRoom(std::size_t needed)
{
    // A cell about to outgrow the room widens it for every cell, so that once a scene has
    // run a while no cell reaching a new maximum of its own allocates.
    while (dynamicSlotRoom_ <= needed) {
        // Doubles until the room is strictly above needed.
        dynamicSlotRoom_ *= 2;
    }
    ReserveDynamicRoom();
}

void CollisionGrid::AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t slot)
{
    // Clamping maps off-grid cells onto border cells, and AppendOnce keeps a slot from being
    // listed twice in one cell.
    Cell(ClampColumn(column), ClampRow(row)).staticCircleSlots.AppendOnce(slot);
}

void CollisionGrid::AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t slot)
{
    Cell(ClampColumn(column), ClampRow(row)).staticLineSegmentSlots.AppendOnce(slot);
}

void CollisionGrid::InsertStaticCircle(const Math::Circle2D& circle, std::int32_t slot)
{
    const Math::Point2D centre = circle.center - origin_;
    std::int32_t lastColumn = -1;
    std::int32_t lastRow = -1;
    // The angle accumulates in single precision: 361 samples, the last just below 2 pi.
    for (float angle = 0.0f; static_cast<double>(angle) < static_cast<double>(kTwoPi); angle += Math::kDegreesToRadians) {
        const double dx = static_cast<double>(std::cos(angle)) * circle.radius;
        const double dy = static_cast<double>(std::sin(angle)) * circle.radius;
        // Each sample is snapped to whole units, adding half and truncating toward zero, before
        // being divided into cells.
        const std::int32_t sampleX = TruncateClamped(centre.x + dx + 0.5, -kFarOutside, kFarOutside);
        const std::int32_t sampleY = TruncateClamped(centre.y + dy + 0.5, -kFarOutside, kFarOutside);
        // For centre (40,40), radius 10 and cell size 32, angle 0 gives x = 50 and y = 40, so
        // column 1 and row 1. Out-of-grid cells are clamped later.
        const std::int32_t column = TruncateClamped(static_cast<float>(sampleX) / cellSize_, -kFarOutside, kFarOutside);
        const std::int32_t row = TruncateClamped(static_cast<float>(sampleY) / cellSize_, -kFarOutside, kFarOutside);
        // Consecutive samples in the same cell add the slot once. A return to an earlier cell is
        // caught by AppendOnce.
        if (column != lastColumn || row != lastRow) {
            lastColumn = column;
            lastRow = row;
            AddStaticCircle(column, row, slot);
        }
    }
}

bool CollisionGrid::SegmentEntersCell(const Math::LineSegment2D& relative, std::int32_t column, std::int32_t row) const
{
    const float s = cellSize_;
    // The cell's square is relative to the origin, with inclusive borders, so a segment on a
    // shared border enters both cells.
    const float left = static_cast<float>(column) * s;
    const float right = static_cast<float>(column + 1) * s;
    const float bottom = static_cast<float>(row) * s;
    const float top = static_cast<float>(row + 1) * s;
    const auto inside = [&](const Math::Point2D& p) {
        return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
    };
    if (inside(relative.a) || inside(relative.b)) {
        return true;
    }
    // The edge tests catch a segment that passes through the cell with both ends outside it.
    const Math::LineSegment2D edges[4] = {
        Math::LineSegment2D(Math::Point2D(left, top), Math::Point2D(right, top)),
        Math::LineSegment2D(Math::Point2D(left, bottom), Math::Point2D(left, top)),
        Math::LineSegment2D(Math::Point2D(right, top), Math::Point2D(right, bottom)),
        Math::LineSegment2D(Math::Point2D(right, bottom), Math::Point2D(left, bottom)),
    };
    return std::any_of(std::begin(edges), std::end(edges),
                       [&](const Math::LineSegment2D& edge) { return SegmentCrossesOrContains(relative, edge); });
}

void CollisionGrid::InsertStaticLineSegment(const Math::LineSegment2D& segment, std::int32_t slot)
{
    const Math::LineSegment2D relative(segment.a - origin_, segment.b - origin_);
    std::int32_t c1 = TruncateClamped(relative.a.x / cellSize_, -kFarOutside, kFarOutside);
    std::int32_t r1 = TruncateClamped(relative.a.y / cellSize_, -kFarOutside, kFarOutside);
    std::int32_t c2 = TruncateClamped(relative.b.x / cellSize_, -kFarOutside, kFarOutside);
    std::int32_t r2 = TruncateClamped(relative.b.y / cellSize_, -kFarOutside, kFarOutside);
    // Ordered so that the range loops run upward.
    if (c1 > c2) {
        std::swap(c1, c2);
    }
    if (r1 > r2) {
        std::swap(r1, r2);
    }
    // The range is cut to the grid. Because each cell's true square is then tested, a segment
    // wholly off the grid enters no cell, unlike a circle's off-grid samples.
    c1 = std::max(c1, 0);
    r1 = std::max(r1, 0);
    c2 = std::min(c2, columns_ - 1);
    r2 = std::min(r2, rows_ - 1);
    for (std::int32_t column = c1; column <= c2; ++column) {
        for (std::int32_t row = r1; row <= r2; ++row) {
            // Cells of the range that the segment misses are skipped, such as the corner cells of
            // a diagonal's range.
            if (SegmentEntersCell(relative, column, row)) {
                AddStaticLineSegment(column, row, slot);
            }
        }
    }
}

} // namespace Collision2D
