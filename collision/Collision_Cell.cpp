#include "collision/Collision_Cell.h"

#include "collision/Collision_Snapshot.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

void Cell::Write(Core::File& file, const std::vector<Tile>& tiles) const
{
    // MyTile is what the tests read; the index is written from it.
    const bool ownTile = MyTile != nullptr && !tiles.empty() && MyTile >= tiles.data()
                         && MyTile < tiles.data() + tiles.size();
    file << (ownTile ? static_cast<std::int32_t>(MyTile - tiles.data()) : std::int32_t{-1}) << isUsed;
}

bool Cell::Read(Core::File& file, std::vector<Tile>& tiles)
{
    file >> myTileIndex >> isUsed;
    if (!Snapshot::Require(file, myTileIndex >= -1 && myTileIndex < static_cast<std::int64_t>(tiles.size()))) {
        return false;
    }
    MyTile = myTileIndex >= 0 ? &tiles[static_cast<std::size_t>(myTileIndex)] : nullptr;
    return true;
}

Cell::~Cell()
{
    Core::ForgetScriptObject(*this);
}

// A script may keep a cell of a map after the map is resized or deleted.
int Cell::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
