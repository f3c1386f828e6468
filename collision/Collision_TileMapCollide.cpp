/*
 * Runs the tile-map tests for one dynamic object and answers neighbour-cell queries. Collide picks
 * either the bounding-rectangle test or the per-hot-spot test. Both turn the object's old and
 * current placements into cell indices with CellOfPoint and walk straight runs of cells with
 * ForUsedCells. Used cells the object lies against go into its current TMAP_C as static entries.
 * Used cells it moved into go in as new entries, each with a placement position, a side normal and
 * an angle. Collide stamps the record and advances it only when some entry was added.
 * CollideBoundingRectangleSubStepped samples the step at several times instead of comparing only
 * its two ends.
 */
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_TileMap.h"

#include <cmath>

namespace Collision2D {

// A straight run of cells: one column over a range of rows, or one row over a range of columns.
struct TileMap::Run {
    // When alongColumn is true, fixed is a column and from..to are rows; otherwise fixed is a row
    // and from..to are columns. Both bounds are included.
    bool alongColumn;
    std::int32_t fixed;
    std::int32_t from;
    std::int32_t to;
};

namespace {

// Steps smaller than 1 / kMaxSubSteps are refused, which bounds the loop of the sub-stepped test.
constexpr std::int32_t kMaxSubSteps = 100000;

// The horizontal part of a motion code: 1 towards greater indices, 2 towards smaller ones.
std::int32_t HorizontalCode(std::int32_t from, std::int32_t to)
{
    return from < to ? TileSideRight : (to < from ? TileSideLeft : 0);
}

std::int32_t VerticalCode(std::int32_t from, std::int32_t to)
{
    // Codes 3 for rising rows and 6 for falling rows. Added to the horizontal code, they give the
    // corner sides: 1 + 3 = 4 (right-top) and 2 + 6 = 8 (left-bottom).
    return from < to ? TileSideTop : (to < from ? TileSideBottom : 0);
}

} // namespace

Math::Vector2D TileSideNormal(std::int32_t side)
{
    // Each normal points from the cell back toward the object. An object whose right side meets a
    // cell gets (-1, 0). TileSideNone and unknown codes give the zero vector.
    switch (side) {
    case TileSideRight: return Math::Vector2D(-1, 0);
    case TileSideLeft: return Math::Vector2D(1, 0);
    case TileSideTop: return Math::Vector2D(0, -1);
    case TileSideBottom: return Math::Vector2D(0, 1);
    case TileSideRightTop: return Math::Vector2D(-1, -1);
    case TileSideLeftTop: return Math::Vector2D(1, -1);
    case TileSideRightBottom: return Math::Vector2D(-1, 1);
    case TileSideLeftBottom: return Math::Vector2D(1, 1);
    default: return Math::Vector2D();
    }
}

void TileMap::CellOfRectangle(const QelRect& rectangle, std::int32_t& left, std::int32_t& right, std::int32_t& top,
                              std::int32_t& bottom) const
{
    // Rows grow with y, so "top" is simply the row of rectangle.top and "bottom" the row of
    // rectangle.bottom.
    CellOfPoint(Math::Point2D(rectangle.left, rectangle.top), left, top);
    CellOfPoint(Math::Point2D(rectangle.right, rectangle.bottom), right, bottom);
}

void TileMap::ClampedCellOfPoint(const Math::Point2D& point, std::int32_t& column, std::int32_t& row) const
{
    CellOfPoint(point, column, row);
    // This pulls points outside the grid onto the nearest border cell. On an empty grid the result
    // is index 0, which names no cell, so callers check the grid size first.
    column = std::max(std::min(column, columns - 1), 0);
    row = std::max(std::min(row, rows - 1), 0);
}

template <class Visit>
void TileMap::ForUsedCells(const Run& run, Visit visit) const
{
    // A run with from > to visits nothing. GetCellUsed skips indices outside the grid, so runs may
    // reach into CellOfPoint's margin.
    for (std::int32_t k = run.from; k <= run.to; ++k) {
        const std::int32_t column = run.alongColumn ? run.fixed : k;
        const std::int32_t row = run.alongColumn ? k : run.fixed;
        if (GetCellUsed(column, row)) {
            visit(column, row);
        }
    }
}

TMAP_DATA_BASE TileMap::CellEntry(std::int32_t column, std::int32_t row, std::int32_t side,
                                  std::int32_t hotSpotIndex) const
{
    TMAP_DATA_BASE entry;
    entry.id = GetCell(column, row).Id();
    entry.cellX = column;
    entry.cellY = row;
    entry.collisionSide = side;
    entry.hotSpotIndex = hotSpotIndex;
    return entry;
}

void TileMap::AddStaticEntry(TMAP_C& record, std::int32_t column, std::int32_t row, std::int32_t side,
                             std::int32_t hotSpotIndex) const
{
    record.AddStaticEntry(CellEntry(column, row, side, hotSpotIndex));
}

void TileMap::AddNewEntry(TMAP_C& record, std::int32_t column, std::int32_t row, std::int32_t side,
                          const Math::Point2D& where, std::int32_t hotSpotIndex, float zAngle) const
{
    TMAP_DATA entry;
    // The base fields come from CellEntry; the normal comes from TileSideNormal for the given
    // side.
    static_cast<TMAP_DATA_BASE&>(entry) = CellEntry(column, row, side, hotSpotIndex);
    entry.position = where;
    entry.normal = TileSideNormal(side);
    entry.zAngle = zAngle;
    record.AddNewEntry(entry);
}

void TileMap::Collide(DynamicObject& object, std::uint8_t layerIndex)
{
    const bool found = object.boundingRectangleCheckingTileMap ? CollideBoundingRectangle(object)
                                                               : CollideHotSpots(object);
    if (found) {
        // The record is stamped and the pool advanced only when entries were found. A record left
        // empty is reused by the next test.
        object.resultPool.CurrentTMAP_C().id =
            PackCollisionId(kTileMapBase + static_cast<std::uint32_t>(mapId), layerIndex, zGroup);
        object.resultPool.NextTMAP_C();
    }
}

void TileMap::CollectSideCells(DynamicObject& object, std::int32_t side, bool& found)
{
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    // The run lies along one side of the current rectangle and spans its full extent across. Each
    // used cell becomes a static entry with hot spot 0.
    CellOfRectangle(object.currentBoundingRectangle, left, right, top, bottom);
    Run run{};
    switch (side) {
    case TileSideRight: run = {true, right, bottom, top}; break;
    case TileSideLeft: run = {true, left, bottom, top}; break;
    case TileSideTop: run = {false, top, left, right}; break;
    case TileSideBottom: run = {false, bottom, left, right}; break;
    default: return;
    }
    TMAP_C& record = object.resultPool.CurrentTMAP_C();
    ForUsedCells(run, [&](std::int32_t column, std::int32_t row) {
        AddStaticEntry(record, column, row, side, 0);
        found = true;
    });
}

bool TileMap::CollideBoundingRectangle(DynamicObject& object)
{
    TMAP_C& record = object.resultPool.CurrentTMAP_C();
    record.owner = owner;
    bool found = false;
    // Names starting with a come from the old rectangle; names starting with e come from the
    // current one.
    std::int32_t al = 0, ar = 0, at = 0, ab = 0, el = 0, er = 0, et = 0, eb = 0;
    CellOfRectangle(object.oldBoundingRectangle, al, ar, at, ab);
    CellOfRectangle(object.currentBoundingRectangle, el, er, et, eb);
    const QelRect& end = object.currentBoundingRectangle;
    const Math::Point2D& p1 = object.position;
    const float size = static_cast<float>(cellSize);
    // An edge that reached a new column or row sets the code. The horizontal and vertical codes
    // add up to a side code, so right (1) and top (3) make 4, the right-top case.
    const std::int32_t horizontal = ar < er ? TileSideRight : (el < al ? TileSideLeft : 0);
    const std::int32_t vertical = at < et ? TileSideTop : (eb < ab ? TileSideBottom : 0);
    const std::int32_t motion = horizontal + vertical;

    const auto rightColumn = [&](std::int32_t fromRow, std::int32_t toRow) {
        ForUsedCells({true, er, fromRow, toRow}, [&](std::int32_t c, std::int32_t r) {
            AddNewEntry(record, c, r, TileSideRight,
                        Math::Point2D(position.x + static_cast<float>(c) * size - (end.right - p1.x), p1.y), 0, 0.0f);
            found = true;
        });
    };
    const auto leftColumn = [&](std::int32_t fromRow, std::int32_t toRow) {
        ForUsedCells({true, el, fromRow, toRow}, [&](std::int32_t c, std::int32_t r) {
            AddNewEntry(record, c, r, TileSideLeft,
                        Math::Point2D(position.x + static_cast<float>(c + 1) * size - (end.left - p1.x), p1.y), 0,
                        0.0f);
            found = true;
        });
    };
    const auto topRow = [&](std::int32_t fromColumn, std::int32_t toColumn) {
        ForUsedCells({false, et, fromColumn, toColumn}, [&](std::int32_t c, std::int32_t r) {
            AddNewEntry(record, c, r, TileSideTop,
                        Math::Point2D(p1.x, position.y + static_cast<float>(r) * size - (end.top - p1.y)), 0, 0.0f);
            found = true;
        });
    };
    const auto bottomRow = [&](std::int32_t fromColumn, std::int32_t toColumn) {
        ForUsedCells({false, eb, fromColumn, toColumn}, [&](std::int32_t c, std::int32_t r) {
            AddNewEntry(record, c, r, TileSideBottom,
                        Math::Point2D(p1.x, position.y + static_cast<float>(r + 1) * size - (end.bottom - p1.y)), 0,
                        0.0f);
            found = true;
        });
    };
    const auto sides = [&](std::initializer_list<std::int32_t> list) {
        for (std::int32_t side : list) {
            CollectSideCells(object, side, found);
        }
    };

    // Sides the object moved toward are scanned with placed new entries; the remaining sides get
    // static entries. The straight cases scan the end column or row over the end rectangle's
    // extent. The diagonal cases scan it over the old rectangle's extent.
    switch (motion) {
    case 0: sides({TileSideBottom, TileSideTop, TileSideLeft, TileSideRight}); break;
    case TileSideRight: rightColumn(eb, et); sides({TileSideTop, TileSideLeft, TileSideBottom}); break;
    case TileSideLeft: leftColumn(eb, et); sides({TileSideTop, TileSideRight, TileSideBottom}); break;
    case TileSideTop: topRow(el, er); sides({TileSideRight, TileSideLeft, TileSideBottom}); break;
    case TileSideBottom: bottomRow(el, er); sides({TileSideTop, TileSideLeft, TileSideRight}); break;
    case TileSideRightTop: rightColumn(ab, at); topRow(al, ar); sides({TileSideLeft, TileSideBottom}); break;
    case TileSideLeftTop: leftColumn(ab, at); topRow(al, ar); sides({TileSideRight, TileSideBottom}); break;
    case TileSideRightBottom: rightColumn(ab, at); bottomRow(al, ar); sides({TileSideTop, TileSideLeft}); break;
    case TileSideLeftBottom: leftColumn(ab, at); bottomRow(al, ar); sides({TileSideTop, TileSideRight}); break;
    default: break;
    }
    return found;
}

void TileMap::GetHotSpotCell(DynamicObject& object, std::int32_t hotSpotIndex, bool& found)
{
    // A hot spot outside the grid is clamped onto the nearest border cell, so it can still report
    // that cell.
    if (hotSpotIndex < 0 || static_cast<std::size_t>(hotSpotIndex) >= object.FrameHotSpotCount() || columns <= 0
        || rows <= 0) {
        return;
    }
    std::int32_t column = 0;
    std::int32_t row = 0;
    ClampedCellOfPoint(object.currentHotSpots[static_cast<std::size_t>(hotSpotIndex)], column, row);
    if (GetCellUsed(column, row)) {
        AddStaticEntry(object.resultPool.CurrentTMAP_C(), column, row, TileSideNone, hotSpotIndex);
        found = true;
    }
}

bool TileMap::CollideHotSpots(DynamicObject& object)
{
    object.resultPool.CurrentTMAP_C().owner = owner;
    bool found = false;
    if (columns <= 0 || rows <= 0) {
        return false; // the clamping of hot spots needs at least one cell
    }
    // Taking the smaller count keeps the loop within both the frame's hot-spot count and the
    // vector of current hot spots.
    const std::size_t count = std::min(object.FrameHotSpotCount(), object.currentHotSpots.size());
    for (std::size_t i = 0; i < count; ++i) {
        CollideHotSpot(object, static_cast<std::int32_t>(i), found);
    }
    return found;
}

void TileMap::CollideHotSpot(DynamicObject& object, std::int32_t index, bool& found)
{
    const std::size_t i = static_cast<std::size_t>(index);
    std::int32_t cells[4] = {}; // start column, start row, end column, end row
    ClampedCellOfPoint(object.startHotSpots[i], cells[0], cells[1]);
    ClampedCellOfPoint(object.currentHotSpots[i], cells[2], cells[3]);
    // The code comes from the clamped start and end cells of the hot spot. A hot spot that stays
    // in one cell only tests that cell, with static entries.
    const std::int32_t motion = HorizontalCode(cells[0], cells[2]) + VerticalCode(cells[1], cells[3]);
    if (motion == 0) {
        GetHotSpotCell(object, index, found);
        return;
    }
    if (motion == TileSideRightTop || motion == TileSideLeftTop || motion == TileSideRightBottom
        || motion == TileSideLeftBottom) {
        CollideHotSpotDiagonally(object, index, motion, cells, found);
        return;
    }
    const std::int32_t endColumn = cells[2];
    const std::int32_t endRow = cells[3];
    // In a straight move, only the end cell is tested; cells passed between the start and the end
    // are not.
    if (!GetCellUsed(endColumn, endRow)) {
        return;
    }
    const Math::Point2D& p1 = object.position;
    const Math::Vector2D offset = object.currentHotSpots[i] - p1;
    const float size = static_cast<float>(cellSize);
    Math::Point2D where;
    // Moving right, the hot spot meets the end cell's face at column × size. Moving left, it meets
    // the face at (column + 1) × size; rows work the same way. Subtracting the hot-spot offset
    // turns that face into an object position.
    switch (motion) {
    case TileSideRight: where = Math::Point2D(position.x + static_cast<float>(endColumn) * size - offset.x, p1.y); break;
    case TileSideLeft:
        where = Math::Point2D(position.x + static_cast<float>(endColumn + 1) * size - offset.x, p1.y + position.y);
        break;
    case TileSideTop:
        where = Math::Point2D(p1.x + position.x, position.y + static_cast<float>(endRow) * size - offset.y);
        break;
    default:
        where = Math::Point2D(p1.x + position.x, position.y + static_cast<float>(endRow + 1) * size - offset.y);
        break;
    }
    // The new entry keeps the orientation the object had at the start of the step.
    AddNewEntry(object.resultPool.CurrentTMAP_C(), endColumn, endRow, motion, where, index, object.oldOrientation);
    found = true;
}

void TileMap::CollideHotSpotDiagonally(DynamicObject& object, std::int32_t index, std::int32_t motionCode,
                                       const std::int32_t cells[4], bool& found)
{
    const std::int32_t cs = cells[0];
    const std::int32_t rs = cells[1];
    const std::int32_t ce = cells[2];
    const std::int32_t re = cells[3];
    const float size = static_cast<float>(cellSize);
    const bool rightward = motionCode == TileSideRightTop || motionCode == TileSideRightBottom;
    const bool upward = motionCode == TileSideRightTop || motionCode == TileSideLeftTop;
    // The corner of the end cell that faces the start cell, in grid coordinates.
    const Math::Point2D corner(static_cast<float>(rightward ? ce : ce + 1) * size,
                               static_cast<float>(upward ? re : re + 1) * size);
    const Math::Point2D& p0 = object.oldPosition;
    const Math::Point2D& p1 = object.position;
    const Math::Vector2D offset = object.currentHotSpots[static_cast<std::size_t>(index)] - p1;
    // This is the cross product of (corner − p0) and (p1 − p0). Its sign tells which side of the
    // path line the corner lies on.
    const float cross = (corner.x - p0.x) * (p1.y - p0.y) - (p1.x - p0.x) * (corner.y - p0.y);
    TMAP_C& record = object.resultPool.CurrentTMAP_C();
    const float angle = object.oldOrientation;
    // A zero product means the path runs through the corner. NaN also takes this branch, since it
    // is neither above nor below 0. The end cell then gets one entry under the diagonal side code.
    if (!(cross > 0.0f) && !(cross < 0.0f)) {
        if (GetCellUsed(ce, re)) {
            AddNewEntry(record, ce, re, motionCode,
                        Math::Point2D(position.x + corner.x - offset.x, position.y + corner.y - offset.y), index, angle);
            found = true;
        }
        return;
    }
    const float slope = (p1.y - p0.y) / (p1.x - p0.x);
    const std::int32_t horizontalSide = rightward ? TileSideRight : TileSideLeft;
    const std::int32_t verticalSide = upward ? TileSideTop : TileSideBottom;
    const auto sideEntry = [&](std::int32_t column, std::int32_t row, std::int32_t side) {
        if (!GetCellUsed(column, row)) {
            return;
        }
        Math::Point2D where;
        // The placement puts the hot spot on the face named by the side, then follows the path
        // line from p0 by the slope to find the other coordinate.
        if (side == TileSideRight || side == TileSideLeft) {
            const float face = static_cast<float>(side == TileSideRight ? ce : ce + 1) * size;
            where.x = position.x + face - offset.x;
            where.y = p0.y + slope * (where.x - p0.x) + position.y;
        } else {
            const float face = static_cast<float>(side == TileSideTop ? re : re + 1) * size;
            where.y = position.y + face - offset.y;
            where.x = p0.x + (where.y - p0.y) / slope + position.x;
        }
        AddNewEntry(record, column, row, side, where, index, angle);
        found = true;
    };
    // Which neighbour the path passes first depends on the side of the path the corner lies on.
    const bool verticalFirst = (cross > 0.0f) == (motionCode == TileSideRightTop || motionCode == TileSideLeftBottom);
    // The path first enters the neighbour that shares the end row or the end column, then the end
    // cell. Each of these two cells reports only if it is used.
    if (verticalFirst) {
        sideEntry(cs, re, verticalSide);
        sideEntry(ce, re, horizontalSide);
    } else {
        sideEntry(ce, rs, horizontalSide);
        sideEntry(ce, re, verticalSide);
    }
}

bool TileMap::CollideBoundingRectangleSubStepped(DynamicObject& object, float step)
{
    TMAP_C& record = object.resultPool.CurrentTMAP_C();
    record.owner = owner;
    bool found = false;
    // A zero, negative, infinite or NaN step, or one that would need more than kMaxSubSteps
    // samples, adds nothing. For example, a step of 0.25 samples t = 0.25, 0.5, 0.75 and 1.
    if (!(step > 0.0f) || !std::isfinite(step) || 1.0f / step > static_cast<float>(kMaxSubSteps)) {
        return false;
    }
    bool leftSide = false, rightSide = false, bottomSide = false, topSide = false;
    std::int32_t cl = 0, cr = 0, rt = 0, rb = 0;
    const QelRect& start = object.oldBoundingRectangle;
    CellOfRectangle(start, cl, cr, rt, rb);
    const Math::Point2D& p0 = object.oldPosition;
    const Math::Point2D& p1 = object.position;
    // The old rectangle is taken relative to the old position. At each sample it is turned by that
    // share of the rotation and then placed at the interpolated position.
    const QelRect relative(start.top - p0.y, start.left - p0.x, start.right - p0.x, start.bottom - p0.y);
    const float turn = object.orientation - object.oldOrientation;
    const Math::Vector2D way = p1 - p0;
    const float size = static_cast<float>(cellSize);
    for (float t = step; t <= 1.0f; t += step) {
        const float angle = turn * t;
        const Math::Point2D at = p0 + way * t;
        QelRect turned;
        TransformBoundingRectangle(relative, turned, 0.0f, 0.0f, angle);
        const QelRect placed(turned.top + at.y, turned.left + at.x, turned.right + at.x, turned.bottom + at.y);
        std::int32_t nl = 0, nr = 0, nt = 0, nb = 0;
        CellOfRectangle(placed, nl, nr, nt, nb);
        const auto entries = [&](const Run& run, std::int32_t side, const Math::Point2D& where, bool& flag) {
            ForUsedCells(run, [&](std::int32_t c, std::int32_t r) {
                TMAP_DATA entry;
                static_cast<TMAP_DATA_BASE&>(entry) = CellEntry(c, r, side, 0);
                entry.position = where;
                entry.normal = side == TileSideRight ? Math::Vector2D(1, 0)
                                                     : (side == TileSideLeft ? Math::Vector2D(-1, 0)
                                                                             : TileSideNormal(side));
                entry.zAngle = angle;
                record.AddNewEntry(entry);
                found = true;
                flag = true;
            });
        };
        // cl, cr, rb and rt hold the furthest columns and rows reached so far. A side reports only
        // when a sample passes them. If cr is 3 and a sample reaches column 4, column 4 is scanned
        // once; later samples still in column 4 add nothing.
        if (nl < cl) {
            cl = nl;
            entries({true, nl, nb, nt}, TileSideLeft,
                    Math::Point2D(position.x + static_cast<float>(nl + 1) * size - turned.left, p1.y), leftSide);
        }
        if (cr < nr) {
            cr = nr;
            entries({true, nr, nb, nt}, TileSideRight,
                    Math::Point2D(position.x + static_cast<float>(nr) * size - turned.right, p1.y), rightSide);
        }
        if (nb < rb) {
            rb = nb;
            entries({false, nb, nl, nr}, TileSideBottom,
                    Math::Point2D(p1.x, position.y + static_cast<float>(nb + 1) * size - turned.bottom), bottomSide);
        }
        if (rt < nt) {
            rt = nt;
            entries({false, nt, nl, nr}, TileSideTop,
                    Math::Point2D(p1.x, position.y + static_cast<float>(nt) * size - turned.top), topSide);
        }
    }
    // Sides that never reached a used cell at any sample are then checked against the current
    // rectangle with static entries.
    const std::pair<bool, std::int32_t> closing[] = {
        {rightSide, TileSideRight}, {topSide, TileSideTop}, {bottomSide, TileSideBottom}, {leftSide, TileSideLeft}};
    for (const auto& [taken, side] : closing) {
        if (!taken) {
            CollectSideCells(object, side, found);
        }
    }
    return found;
}

std::uint8_t TileMap::GetCollidedCellId(const Math::Point2D& point, std::int32_t code) const
{
    // Indexed by direction code; entry 0 is unused. Rows grow with y, so code 1 (up) adds one row
    // and code 5 (up-right) adds (1, 1).
    static const std::int32_t offsets[9][2] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0},
                                               {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    if (code < 1 || code > 8) {
        return 255;
    }
    std::int32_t column = 0;
    std::int32_t row = 0;
    CellOfPoint(point, column, row);
    column += offsets[code][0];
    row += offsets[code][1];
    // A neighbour outside the grid, or a free one, gives 255.
    return GetCellUsed(column, row) ? GetCell(column, row).Id() : 255;
}

void TileMap::GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object, std::int32_t code,
                                                      std::vector<std::uint8_t>& ids) const
{
    ids.clear();
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    CellOfRectangle(object.currentBoundingRectangle, left, right, top, bottom);
    const Run topRun{false, top, left, right};
    const Run bottomRun{false, bottom, left, right};
    const Run leftRun{true, left, bottom, top};
    const Run rightRun{true, right, bottom, top};
    const auto collect = [&](const Run& run) {
        ForUsedCells(run, [&](std::int32_t c, std::int32_t r) { ids.push_back(GetCell(c, r).Id()); });
    };
    const auto corner = [&](std::int32_t c, std::int32_t r) { collect(Run{true, c, r, r}); };
    // Straight codes collect one side's run. Diagonal codes collect both adjacent side runs and
    // then the corner cell by itself.
    switch (code) {
    case 1: collect(topRun); break;
    case 2: collect(bottomRun); break;
    case 3: collect(leftRun); break;
    case 4: collect(rightRun); break;
    case 5: collect(topRun); collect(rightRun); corner(right, top); break;
    case 6: collect(bottomRun); collect(rightRun); corner(right, bottom); break;
    case 7: collect(topRun); collect(leftRun); corner(left, top); break;
    case 8: collect(bottomRun); collect(leftRun); corner(left, bottom); break;
    default: break;
    }
}

void TileMap::GetCollidedCellsIDWithHotSpots(const DynamicObject& object, std::int32_t code,
                                             std::vector<std::uint8_t>& ids) const
{
    // Unlike the bounding-rectangle query, this one appends to ids without clearing them. Hot
    // spots whose neighbour is free or off the grid add nothing.
    for (const Math::Point2D& hotSpot : object.currentHotSpots) {
        const std::uint8_t id = GetCollidedCellId(hotSpot, code);
        if (id != 255) {
            ids.push_back(id);
        }
    }
}

} // namespace Collision2D
