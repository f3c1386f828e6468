/*
 * Gives each tile map a number from a file-scope counter, copies a map's shape without its tile
 * and cell contents, and places the grid in the world. Cells live in one column-major vector,
 * which GetCell indexes with no bounds check; IsInside and the functions built on it do the
 * checking. position is the grid's lower-left corner. The reference point that scripts move is
 * position + centerOffset. Update turns the relative bounding rectangle into the world rectangle
 * used by later tests.
 */
#include "collision/Collision_TileMap.h"

#include "collision/Collision_Grid.h"
#include "core/Core_ScriptObject.h"

#include <algorithm>

namespace Collision2D {

namespace {
// Every constructed or copy-constructed map takes the current value and raises it by one.
// Assignment keeps the target's own number.
std::int32_t nextMapId = 1;
}

TileMap::TileMap() : mapId(nextMapId++)
{
    kind = KindTileMap;
}

TileMap::TileMap(const TileMap& other) : MainCollisionObject(other), mapId(nextMapId++)
{
    CopyShapeFrom(other);
}

TileMap& TileMap::operator=(const TileMap& other)
{
    if (this != &other) {
        MainCollisionObject::operator=(other);
        CopyShapeFrom(other);
    }
    return *this;
}

// mapId and currentBoundingRectangle are not copied. Tiles and cells keep the source's counts but
// are default-constructed, so the copy has no frames and every cell holds its default state.
void TileMap::CopyShapeFrom(const TileMap& other)
{
    zGroup = other.zGroup;
    cellSize = other.cellSize;
    width = other.width;
    height = other.height;
    rows = other.rows;
    columns = other.columns;
    tileCount = other.tileCount;
    boundingRectangle = other.boundingRectangle;
    position = other.position;
    centerOffset = other.centerOffset;
    tiles.assign(other.tiles.size(), Tile());
    cells.assign(other.cells.size(), Cell());
}

void TileMap::ResetIdCounter()
{
    nextMapId = 1;
}

std::int32_t TileMap::GetIdCounter()
{
    return nextMapId;
}

void TileMap::SetIdCounter(std::int32_t value)
{
    nextMapId = value;
}

void TileMap::SetCenter(const Math::Vector2D& offset)
{
    // The reference point stays put. For example, with position (10, 10), an old offset (0, 0) and
    // a new offset (4, 4), position becomes (6, 6), and position + offset is still (10, 10).
    position = position + centerOffset - offset;
    centerOffset = offset;
}

void TileMap::SetBoundingRectangle(float top, float left, float right, float bottom)
{
    boundingRectangle = QelRect(top, left, right, bottom);
}

bool TileMap::IsInside(std::int32_t column, std::int32_t row) const
{
    return column >= 0 && column < columns && row >= 0 && row < rows;
}

bool TileMap::GetCellUsed(std::int32_t column, std::int32_t row) const
{
    return IsInside(column, row) && GetCell(column, row).isUsed;
}

Cell& TileMap::GetCell(std::int32_t column, std::int32_t row)
{
    // Column-major order: with 8 rows, column 2, row 3 is element 2 × 8 + 3 = 19.
    return cells[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
}

const Cell& TileMap::GetCell(std::int32_t column, std::int32_t row) const
{
    return cells[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
}

void TileMap::SetCellUsed(std::int32_t column, std::int32_t row, bool used)
{
    if (IsInside(column, row)) {
        GetCell(column, row).isUsed = used;
    }
}

void TileMap::CellOfPoint(const Math::Point2D& point, std::int32_t& column, std::int32_t& row) const
{
    // A cell size of 0 or less is treated as 1, so the division never fails. For example, with
    // position.x 0 and size 16, a point at x 40 gives 2.5, which becomes column 2.
    const double size = cellSize > 0 ? cellSize : 1;
    // Two cells of margin keep every outside point outside while bounding the indices.
    column = TruncateClamped((point.x - position.x) / size, -2, columns + 1);
    row = TruncateClamped((point.y - position.y) / size, -2, rows + 1);
}

void TileMap::Update(float dt)
{
    for (Tile& tile : tiles) {
        tile.Update(dt);
    }
    // The world rectangle is the relative one shifted by position alone; centerOffset plays no
    // part here.
    currentBoundingRectangle = QelRect(boundingRectangle.top + position.y, boundingRectangle.left + position.x,
                                       boundingRectangle.right + position.x, boundingRectangle.bottom + position.y);
}

int TileMap::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
