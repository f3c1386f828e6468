// A layer made by a script, and the layer's script methods ("Layer") in the
// convention of zorvex/Zorvex_ScriptBinding.h.

#include "collision/Collision_Layer.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_ObjectScript.h"
#include "zorvex/Zorvex_QelPlayer.h"
#include "zorvex/Zorvex_ScriptBinding.h"

#include <lua.hpp>

#include <vector>

namespace Zorvex {

namespace LayerScript {

using namespace Script;
using L = Layer;

// The collision grid of a layer made by a script has cells of this size.
constexpr std::int32_t kScriptGridCellSize = 100;

// The z order a script gives: its first argument when it is a number, else 0.
float ScriptZOrder(lua_State* state)
{
    // lua_isnumber also accepts numeric strings, so an argument of "3" gives a z order of 3; a
    // null state gives 0.
    return state != nullptr && lua_isnumber(state, 1) ? static_cast<float>(lua_tonumber(state, 1)) : 0.0f;
}

int GetScale(lua_State* state)
{
    const Layer* self = ToSelf<Layer>(state);
    // A receiver that is not a layer returns no results, not nil.
    if (self == nullptr) {
        return 0;
    }
    float x = 1.0f;
    float y = 1.0f;
    self->GetScale(x, y);
    // Both factors come back as one vector value (x, y).
    Lua::PushVector2D(state, Math::Vector2D(x, y));
    return 1;
}

// Nil when the collision engine is gone.
int GetLayerCollision(lua_State* state)
{
    const Layer* self = ToSelf<Layer>(state);
    // A bad receiver returns nothing, while a layer whose collision engine is gone returns nil.
    return self != nullptr ? PushObjectOrNil(state, self->GetLayerCollision()) : 0;
}

// An owner argument that is not a player counts as none.
QelPlayer* OptionalOwner(lua_State* state, int n)
{
    return HasArguments(state, n) ? Lua::ToObject<QelPlayer>(state, Argument(n)) : nullptr;
}

int AddGameObject(lua_State* state)
{
    Layer* self = ToSelf<Layer>(state);
    GameObject* object = Lua::ToObject<GameObject>(state, Argument(1));
    if (self != nullptr && object != nullptr) {
        // Argument 2 is the network flag, false when absent, and argument 3 is the owner; the
        // script receives no result either way.
        self->AddGameObject(object, OptionalFlag(state, 2, false), OptionalOwner(state, 3));
    }
    return 0;
}

int AddNetworkGameObject(lua_State* state)
{
    Layer* self = ToSelf<Layer>(state);
    // A name is required; without one nothing is pushed.
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const Core::String name = Lua::ToString(state, Argument(1));
    // Off the host, or when no base object has that name, nothing is pushed.
    return PushObjectOrNothing(state, self->AddNetworkGameObject(name, OptionalOwner(state, 2)));
}

std::uint8_t ToZ(lua_State* state, int n)
{
    // Only the low 8 bits are kept: 260 becomes 4, and -1 becomes 255.
    return static_cast<std::uint8_t>(ToInteger<std::int64_t>(state, Argument(n)) & 0xFF);
}

// A circle (centre, radius, z, [id]) or a segment (from, to, z, [id]).
int AddCollisionData(lua_State* state)
{
    Layer* self = ToSelf<Layer>(state);
    // The first argument must be a point table; otherwise nothing is added.
    if (self == nullptr || !HasArguments(state, 3) || !IsTable(state, Argument(1))) {
        return 0;
    }
    const Math::Point2D first = Lua::ToPoint2D(state, Argument(1));
    // A number as the second argument (numeric strings included) picks a circle radius, a table
    // picks a segment end, and anything else adds nothing.
    const bool isCircle = lua_isnumber(state, Argument(2)) != 0;
    if (!isCircle && !IsTable(state, Argument(2))) {
        return 0;
    }
    const std::uint8_t z = ToZ(state, 3);
    // An absent id is 0. The new shape's collision id is not returned to the script.
    const std::int32_t id = HasArguments(state, 4) ? Lua::ToInt32(state, Argument(4)) : 0;
    if (isCircle) {
        self->AddCollisionCircle(first, ToFloat(state, Argument(2)), z, id);
    } else {
        self->AddCollisionLineSegment(first, Lua::ToPoint2D(state, Argument(2)), z, id);
    }
    return 0;
}

// The file must lie inside the game's folder.
int ReadInformation_StaticCollision(lua_State* state)
{
    Layer* self = ToSelf<Layer>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const Core::String path = GetGameFilePath(Lua::ToString(state, Argument(1)));
    // GetGameFilePath gives an empty path for a file it refuses, and then nothing is read.
    if (!path.empty()) {
        self->ReadInformation_StaticCollision(path);
    }
    return 0;
}

int SetCollisionProperties(lua_State* state)
{
    Layer* self = ToSelf<Layer>(state);
    if (self == nullptr || !HasArguments(state, 3) || !IsTable(state, Argument(1))) {
        return 0;
    }
    const Math::Vector2D origin = Lua::ToVector2D(state, Argument(1));
    const std::int32_t width = Lua::ToInt32(state, Argument(2));
    // Arguments 2 and 3 are width and height. The cell size is always 100, above the engine's
    // minimum of 50, so it is used as given.
    self->SetCollisionProperties(origin, width, Lua::ToInt32(state, Argument(3)), kScriptGridCellSize);
    return 0;
}

int GetCollisionId(lua_State* state)
{
    const Layer* self = ToSelf<Layer>(state);
    return self != nullptr ? PushNumber(state, self->GetCollisionId()) : 0;
}

int GetGameObjects(lua_State* state)
{
    const Layer* self = ToSelf<Layer>(state);
    if (self == nullptr) {
        return 0;
    }
    // Scripts run on the main thread only: one list serves every call.
    static std::vector<GameObject*> objects;
    self->GetGameObjects(objects);
    return PushObjectOrNilList(state, objects);
}

// The table ends with a null entry, as Lua's registration expects. Scripts can read the index but
// have no setter for it.
const luaL_Reg kLayerMethods[] = {
    {"SetName", Lua::SetMethod<L, &L::SetName, Lua::ToString>},
    {"GetName", Lua::GetStringMethod<L, &L::GetName>},
    {"SetZOrder", CallWithNumber<L, &L::SetZOrder>},
    {"GetZOrder", GetNumberMethod<L, &L::GetZOrder>},
    {"SetScale", CallWithTwoNumbers<L, &L::SetScale>},
    {"GetScale", GetScale},
    {"SetRotation", CallWithNumber<L, &L::SetRotation>},
    {"GetRotation", GetNumberMethod<L, &L::GetRotation>},
    {"GetIndex", GetNumberMethod<L, &L::GetIndex>},
    {"GetLayerCollision", GetLayerCollision},
    {"AddGameObject", AddGameObject},
    {"AddNetworkGameObject", AddNetworkGameObject},
    {"RemoveGameObject", CallWithObject<L, GameObject, &L::RemoveGameObject>},
    {"AddCollisionData", AddCollisionData},
    {"ReadInformation_StaticCollision", ReadInformation_StaticCollision},
    {"SetCollisionProperties", SetCollisionProperties},
    {"GetCollisionId", GetCollisionId},
    {"GetGameObjects", GetGameObjects},
    {"GetGameObjectsCount", GetNumberMethod<L, &L::GetGameObjectsCount>},
    {"SetVisibleCollisionData", Lua::SetMethod<L, &L::SetVisibleCollisionData, ToFlag>},
    {"GetVisibleCollisionData", GetBooleanMethod<L, &L::GetVisibleCollisionData>},
    {"SetCollisionDataColor", SetColorIfTable<L, &L::SetCollisionDataColor>},
    {"GetCollisionDataColor", GetColorMethod<L, &L::GetCollisionDataColor>},
    {"SetVisibleLayerPartition", Lua::SetMethod<L, &L::SetVisibleLayerPartition, ToFlag>},
    {"GetVisibleLayerPartition", GetBooleanMethod<L, &L::GetVisibleLayerPartition>},
    {"SetLayerPartitionColor", SetColorIfTable<L, &L::SetLayerPartitionColor>},
    {"GetLayerPartitionColor", GetColorMethod<L, &L::GetLayerPartitionColor>},
    {nullptr, nullptr},
};

} // namespace LayerScript

// Goes through the z-order constructor, so a script-made layer gets its own collision layer.
Layer::Layer(lua_State* state) : Layer(LayerScript::ScriptZOrder(state)) {}

const luaL_Reg* Layer::ScriptMethods()
{
    return LayerScript::kLayerMethods;
}

} // namespace Zorvex
