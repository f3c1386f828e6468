#pragma once

#include "collision/Collision_Cell.h"
#include "collision/Collision_MainObject.h"
#include "collision/Collision_QelRect.h"
#include "collision/Collision_ResultRecords.h"
#include "collision/Collision_Tile.h"
#include "core/Math_Point2D.h"

#include <cstdint>
#include <memory>
#include <vector>

struct luaL_Reg;

namespace Collision2D {

class DynamicObject;

// A collision object made of a grid of square cells over a part of the world (kind 6). A
// cell is free or used; a used cell shows one of the map's animated tiles, whose current
// frame id the tests report. Column 0, row 0 is the cell at position, the lower-left
// corner of the grid; columns grow with x and rows with y.
class TileMap : public MainCollisionObject {
public:
    TileMap();
    // The script constructor: reads no argument.
    explicit TileMap(lua_State*) : TileMap() {}
    // The copy has the source's shape and placement with fresh tiles and free cells, and
    // its own map id.
    TileMap(const TileMap& other);
    TileMap& operator=(const TileMap& other);
    ~TileMap() override = default;

    std::unique_ptr<TileMap> Clone() const { return std::make_unique<TileMap>(*this); }
    static void ResetIdCounter();
    // The process-wide counter new maps take their number from.
    static std::int32_t GetIdCounter();
    static void SetIdCounter(std::int32_t value);

    // Loads the grid and the tiles from a tile-map text file at exactly this path. A file
    // that cannot be opened or does not hold a complete, consistent map leaves the map
    // unchanged and gives false.
    bool ReadInformation(const char* path);
    // The same from the file's text.
    bool ReadInformationFromText(const char* text, std::size_t length);

    // Snapshot record: the kind, the id counter, the map id, the relative bounding rectangle,
    // the position, the z group, cell size, width, height, rows, columns, the tiles and
    // the cells column by column. Reading sets the id counter to the value read; the
    // centre offset becomes (0, 0) and the world rectangle waits for the next Update. A
    // grid of more than kMaxCells cells, more than kMaxTiles tiles, counts the bytes left
    // cannot hold, or a counter outside 1 to Snapshot::kMaxIdCounter fail the stream. The
    // layer checks the map id against the slot.
    static constexpr std::int64_t kMaxCells = 512 * 512;
    static constexpr std::int32_t kMaxTiles = 65536;
    static constexpr std::uint32_t kMinimumSnapshotBytes = 61;
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    // Places the map's reference point (position + centerOffset) at the point.
    void SetPosition(const Math::Vector2D& point) { position = point - centerOffset; }
    // Changes the offset while the reference point keeps its place.
    void SetCenter(const Math::Vector2D& offset);
    const Math::Vector2D& GetCenter() const { return centerOffset; }
    void SetZCollision(std::uint8_t z) { zGroup = z; }
    std::int32_t Dimension() const { return cellSize; }
    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }
    std::int32_t NumberOfRows() const { return rows; }
    std::int32_t NumberOfColumns() const { return columns; }
    void SetBoundingRectangle(float top, float left, float right, float bottom);
    QelRect GetBoundingRectangle() const { return boundingRectangle; }
    QelRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    bool IsInside(std::int32_t column, std::int32_t row) const;
    bool GetCellUsed(std::int32_t column, std::int32_t row) const;
    // The caller passes indices inside the grid.
    Cell& GetCell(std::int32_t column, std::int32_t row);
    const Cell& GetCell(std::int32_t column, std::int32_t row) const;
    void SetCellUsed(std::int32_t column, std::int32_t row, bool used);
    // The cell of a world point, by truncation toward zero; points outside the grid give
    // indices outside it (kept within a few cells of the border).
    void CellOfPoint(const Math::Point2D& point, std::int32_t& column, std::int32_t& row) const;

    // Animates every tile and places the world rectangle at the current position.
    void Update(float dt);

    // The tile-map tests of one step: fill the object's current TMAP_C and commit it when
    // anything was found.
    void Collide(DynamicObject& object, std::uint8_t layerIndex);
    bool CollideBoundingRectangle(DynamicObject& object);
    void CollectSideCells(DynamicObject& object, std::int32_t side, bool& found);
    bool CollideHotSpots(DynamicObject& object);
    void GetHotSpotCell(DynamicObject& object, std::int32_t hotSpotIndex, bool& found);
    bool CollideBoundingRectangleSubStepped(DynamicObject& object, float step);
    // Queries of the neighbouring cells by direction code (1 up, 2 down, 3 left, 4 right,
    // 5 up-right, 6 down-right, 7 up-left, 8 down-left); 255 names no used cell.
    std::uint8_t GetCollidedCellId(const Math::Point2D& point, std::int32_t code) const;
    void GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object, std::int32_t code,
                                                 std::vector<std::uint8_t>& ids) const;
    void GetCollidedCellsIDWithHotSpots(const DynamicObject& object, std::int32_t code,
                                        std::vector<std::uint8_t>& ids) const;

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "CollisionTileMap"; }
    static const luaL_Reg* ScriptMethods();

    std::vector<Tile> tiles;
    QelRect currentBoundingRectangle;
    std::int32_t mapId;
    QelRect boundingRectangle;
    Math::Vector2D position;
    Math::Vector2D centerOffset;
    std::uint8_t zGroup = 0;
    std::int32_t cellSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t tileCount = 0;
    std::vector<Cell> cells; // column-major: column * rows + row

private:
    struct Run;
    void CopyShapeFrom(const TileMap& other);
    void CellOfRectangle(const QelRect& rectangle, std::int32_t& left, std::int32_t& right, std::int32_t& top,
                         std::int32_t& bottom) const;
    void ClampedCellOfPoint(const Math::Point2D& point, std::int32_t& column, std::int32_t& row) const;
    template <class Visit>
    void ForUsedCells(const Run& run, Visit visit) const;
    // The entry of a used cell met on a side, by the hot spot of that index.
    TMAP_DATA_BASE CellEntry(std::int32_t column, std::int32_t row, std::int32_t side, std::int32_t hotSpotIndex) const;
    void AddStaticEntry(TMAP_C& record, std::int32_t column, std::int32_t row, std::int32_t side,
                        std::int32_t hotSpotIndex) const;
    void AddNewEntry(TMAP_C& record, std::int32_t column, std::int32_t row, std::int32_t side,
                     const Math::Point2D& where, std::int32_t hotSpotIndex, float zAngle) const;
    void CollideHotSpot(DynamicObject& object, std::int32_t index, bool& found);
    void CollideHotSpotDiagonally(DynamicObject& object, std::int32_t index, std::int32_t motionCode,
                                  const std::int32_t cells[4], bool& found);
};

// Side codes of tile-map entries: the side of the object that touches the cell.
enum TileMapSide : std::int32_t {
    TileSideNone = 0,
    TileSideRight = 1,
    TileSideLeft = 2,
    TileSideTop = 3,
    TileSideRightTop = 4,
    TileSideLeftTop = 5,
    TileSideBottom = 6,
    TileSideRightBottom = 7,
    TileSideLeftBottom = 8,
};

// The normal a new entry of that side stores (corner normals are not normalised).
Math::Vector2D TileSideNormal(std::int32_t side);

} // namespace Collision2D
