/*
 * Saves and restores a tile map within a snapshot. Write emits the base object, the id counter,
 * the map id, the bounds, the sizes, every tile and then every cell. Read takes them back in that
 * same order. It checks the header, the tile count and whether the remaining bytes can hold every
 * cell before allocating, and it stops on the first file error. The id counter is applied only
 * once everything has been read.
 */
#include "collision/Collision_Snapshot.h"
#include "collision/Collision_TileMap.h"

namespace Collision2D {

void TileMap::Write(Core::File& file) const
{
    MainCollisionObject::Write(file);
    file << GetIdCounter() << mapId;
    boundingRectangle.Write(file);
    file << position << zGroup << cellSize << width << height << rows << columns << tileCount;
    for (const Tile& tile : tiles) {
        tile.Write(file);
    }
    // The cells are stored column by column, as the record lists them.
    for (const Cell& cell : cells) {
        cell.Write(file, tiles);
    }
}

bool TileMap::Read(Core::File& file)
{
    MainCollisionObject::Read(file);
    std::int32_t counter = 0;
    file >> counter >> mapId;
    boundingRectangle.Read(file);
    file >> position >> zGroup >> cellSize >> width >> height >> rows >> columns;
    const std::int64_t cellCount = std::int64_t{rows} * columns;
    // The cell count is taken in 64 bits from non-negative rows and columns, so a large pair
    // cannot wrap below the limit.
    const bool header = kind == KindTileMap && counter >= 1 && counter <= Snapshot::kMaxIdCounter && rows >= 0
                        && columns >= 0 && cellCount <= kMaxCells;
    if (!Snapshot::Require(file, header) || !file.ReadCount(tileCount, Tile::kMinimumSnapshotBytes)
        || !Snapshot::Require(file, tileCount <= kMaxTiles)) {
        return false;
    }
    tiles.assign(static_cast<std::size_t>(tileCount), Tile());
    for (std::size_t k = 0; k < tiles.size() && !file.HasError(); ++k) {
        tiles[k].Read(file);
    }
    // Refuses a cell count that the remaining bytes could not hold, before any cells are
    // allocated.
    if (!Snapshot::Require(file, cellCount * Cell::kSnapshotBytes <= file.GetRemaining())) {
        return false;
    }
    cells.assign(static_cast<std::size_t>(cellCount), Cell());
    for (std::size_t k = 0; k < cells.size() && !file.HasError(); ++k) {
        cells[k].Read(file, tiles);
    }
    if (file.HasError()) {
        return false;
    }
    centerOffset = Math::Vector2D();
    SetIdCounter(counter);
    return true;
}

} // namespace Collision2D
