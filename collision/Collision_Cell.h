#pragma once

#include "collision/Collision_Tile.h"
#include "core/Core_Base.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Lua {
struct PropertyEntry;
}

namespace Collision2D {

// One cell of a tile map: free or used, showing one of the map's tiles (not owned).
class Cell : public Core::Base {
public:
    Cell() = default;
    Cell(const Cell&) = default;
    Cell(Cell&&) = default;
    Cell& operator=(const Cell&) = default;
    Cell& operator=(Cell&&) = default;
    // Empties the userdata of scripts still holding the cell.
    ~Cell() override;

    // The current id of the cell's tile; 255 without a tile.
    std::uint8_t Id() const { return MyTile != nullptr ? MyTile->CurrentId() : 255; }
    // The current image number of the cell's tile; 0 without a tile.
    std::int32_t MyImage() const { return MyTile != nullptr ? MyTile->CurrentImage() : 0; }

    // Snapshot record: the index of the cell's tile in the map's tiles (-1 for none, also
    // for a tile of another map), then the used flag. Reading fails the stream for an
    // index that names none of the tiles and points MyTile at the tile it names.
    static constexpr std::uint32_t kSnapshotBytes = 5;
    void Write(Core::File& file, const std::vector<Tile>& tiles) const;
    bool Read(Core::File& file, std::vector<Tile>& tiles);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "Cell"; }
    static const luaL_Reg* ScriptMethods();
    static const Lua::PropertyEntry* ScriptProperties();

    Tile* MyTile = nullptr;
    bool isUsed = false;
    std::int32_t myTileIndex = -1;
};

} // namespace Collision2D
