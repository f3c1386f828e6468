#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ScriptBinding.h"
#include "collision/Collision_TileMap.h"

#include <vector>

// The tile map's script methods. Cells are named by column and row (argument 1 and
// 2); a cell outside the grid gives nothing. Direction codes: 1 up, 2 down, 3 left,
// 4 right, 5 up-right, 6 down-right, 7 up-left, 8 down-left.
namespace Collision2D {

namespace TileMapScript {

using namespace Script;

// Loads the map from the text file at the path of argument 1.
int ReadInformation(lua_State* state)
{
    TileMap* map = ToSelf<TileMap>(state);
    if (map != nullptr && HasArguments(state, 1)) {
        map->ReadInformation(luaL_checkstring(state, Argument(1)));
    }
    return 0;
}

int SetPosition(lua_State* state)
{
    TileMap* map = ToSelf<TileMap>(state);
    if (map != nullptr && lua_istable(state, Argument(1))) {
        map->SetPosition(ToPoint(state, Argument(1)));
    }
    return 0;
}

// Top, left, right and bottom, relative to the map's position.
int SetBoundingRectangle(lua_State* state)
{
    TileMap* map = ToSelf<TileMap>(state);
    if (map != nullptr && HasArguments(state, 4)) {
        map->SetBoundingRectangle(ToFloat(state, Argument(1)), ToFloat(state, Argument(2)),
                                  ToFloat(state, Argument(3)), ToFloat(state, Argument(4)));
    }
    return 0;
}

// The map and the cell that arguments 1 and 2 name, when both exist.
struct CellArguments {
    TileMap* map = nullptr;
    std::int32_t column = 0;
    std::int32_t row = 0;
};

CellArguments ToCellArguments(lua_State* state)
{
    TileMap* map = ToSelf<TileMap>(state);
    if (map == nullptr || !HasArguments(state, 2)) {
        return {};
    }
    const std::int32_t column = ToInt32(state, Argument(1));
    const std::int32_t row = ToInt32(state, Argument(2));
    return map->IsInside(column, row) ? CellArguments{map, column, row} : CellArguments{};
}

int GetCell(lua_State* state)
{
    const CellArguments cell = ToCellArguments(state);
    return cell.map != nullptr ? cell.map->GetCell(cell.column, cell.row).PushToScript(state) : 0;
}

int GetCellUsed(lua_State* state)
{
    const CellArguments cell = ToCellArguments(state);
    return cell.map != nullptr ? PushBoolean(state, cell.map->GetCellUsed(cell.column, cell.row)) : 0;
}

// The id of the used cell beside the point of argument 1 in the direction of
// argument 2; 255 when there is none.
int GetCollidedCellId(lua_State* state)
{
    const TileMap* map = ToSelf<TileMap>(state);
    if (map == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    return PushNumber(state, map->GetCollidedCellId(ToPoint(state, Argument(1)), ToInt32(state, Argument(2))));
}

// The ids of the used cells beside the dynamic object of argument 1, in the
// direction of argument 2, as a table keyed 1, 2, 3 ...
template <void (TileMap::*Query)(const DynamicObject&, std::int32_t, std::vector<std::uint8_t>&) const>
int GetCollidedCellIds(lua_State* state)
{
    const TileMap* map = ToSelf<TileMap>(state);
    const DynamicObject* object = Lua::ToObject<DynamicObject>(state, Argument(1));
    if (map == nullptr || object == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    // Scripts run on the main thread only: one list serves every call.
    static std::vector<std::uint8_t> ids;
    ids.clear();
    (map->*Query)(*object, ToInt32(state, Argument(2)), ids);
    lua_createtable(state, static_cast<int>(ids.size()), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        lua_pushnumber(state, ids[i]);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

const luaL_Reg kTileMapMethods[] = {
    {"ReadInformation", ReadInformation},
    {"SetPosition", SetPosition},
    {"SetZCollision", SetMethod<TileMap, &TileMap::SetZCollision, ToByte>},
    {"Dimension", GetNumberMethod<TileMap, &TileMap::Dimension>},
    {"Width", GetNumberMethod<TileMap, &TileMap::Width>},
    {"Height", GetNumberMethod<TileMap, &TileMap::Height>},
    {"NumberOfRows", GetNumberMethod<TileMap, &TileMap::NumberOfRows>},
    {"NumberOfColumns", GetNumberMethod<TileMap, &TileMap::NumberOfColumns>},
    {"SetBoundingRectangle", SetBoundingRectangle},
    {"GetBoundingRectangle", GetRectangle<TileMap, &TileMap::GetBoundingRectangle>},
    {"GetCell", GetCell},
    {"GetCellUsed", GetCellUsed},
    {"GetCollidedCellId", GetCollidedCellId},
    {"GetCollidedCellsIDWithBoundingRectangle", GetCollidedCellIds<&TileMap::GetCollidedCellsIDWithBoundingRectangle>},
    {"GetCollidedCellsIDWithHotSpots", GetCollidedCellIds<&TileMap::GetCollidedCellsIDWithHotSpots>},
    {"GetCurrentBoundingRectangle", GetRectangle<TileMap, &TileMap::GetCurrentBoundingRectangle>},
    {nullptr, nullptr},
};

} // namespace TileMapScript

const luaL_Reg* TileMap::ScriptMethods()
{
    return TileMapScript::kTileMapMethods;
}

} // namespace Collision2D
