#include "collision/Collision_Cell.h"
#include "collision/Collision_ScriptBinding.h"

namespace Collision2D {

namespace CellScript {

using namespace Script;

// The cell's tile itself, null without one: reading "MyTile" gives the map's tile,
// and assigning a tile to it copies that tile's frames into the map's tile (which
// every cell showing it shares). A cell without a tile ignores the assignment, so
// that its tile and its tile index keep naming the same tile.
void* TileField(Core::Base* object)
{
    Cell* cell = dynamic_cast<Cell*>(object);
    return cell != nullptr ? cell->MyTile : nullptr;
}

const luaL_Reg kCellMethods[] = {
    {"Id", GetNumberMethod<Cell, &Cell::Id>},
    {"MyImage", GetNumberMethod<Cell, &Cell::MyImage>},
    {nullptr, nullptr},
};

const Lua::PropertyEntry kCellProperties[] = {
    {"MyTile", Lua::SetObjectProperty<Tile>, Lua::GetObjectProperty<Tile>, TileField},
    {"isUsed", Lua::SetBoolProperty, Lua::GetBoolProperty, Lua::FieldOf<Cell, &Cell::isUsed>},
    {"myTileIndex", Lua::SetIntProperty, Lua::GetIntProperty, Lua::FieldOf<Cell, &Cell::myTileIndex>},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace CellScript

const luaL_Reg* Cell::ScriptMethods()
{
    return CellScript::kCellMethods;
}

const Lua::PropertyEntry* Cell::ScriptProperties()
{
    return CellScript::kCellProperties;
}

} // namespace Collision2D
