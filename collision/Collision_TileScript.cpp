/*
 * Exposes a tile to scripts: two read-only methods return its current id and image, and one
 * property reads and writes its isActivated flag. Each table ends with a null entry.
 */
#include "collision/Collision_ScriptBinding.h"
#include "collision/Collision_Tile.h"

namespace Collision2D {

namespace TileScript {

using namespace Script;

const luaL_Reg kTileMethods[] = {
    {"CurrentId", GetNumberMethod<Tile, &Tile::CurrentId>},
    {"CurrentImage", GetNumberMethod<Tile, &Tile::CurrentImage>},
    {nullptr, nullptr},
};

const Lua::PropertyEntry kTileProperties[] = {
    {"isActivated", Lua::SetBoolProperty, Lua::GetBoolProperty, Lua::FieldOf<Tile, &Tile::isActivated>},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace TileScript

const luaL_Reg* Tile::ScriptMethods()
{
    return TileScript::kTileMethods;
}

const Lua::PropertyEntry* Tile::ScriptProperties()
{
    return TileScript::kTileProperties;
}

} // namespace Collision2D
