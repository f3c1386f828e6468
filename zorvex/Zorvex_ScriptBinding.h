#pragma once

#include "core/Core_ScriptMethods.h"
#include "script/Lua_ScriptEngine.h"

#include <lua.hpp>

#include <cstdint>
#include <vector>

namespace Zorvex {
class GameObject;
}

// Building blocks of the framework's script methods, beside the general ones of
// core/Core_ScriptMethods.h.
//
// A method is called as obj:Method(...): it finds its object at stack index 1 and
// argument n at index n + 1. Called on an object of another class, on a userdata
// whose object is gone, or without an argument it needs, it does nothing and
// returns nothing. Numbers, integers and strings are checked by the script library
// (a wrong kind is the script's argument error, raised before anything changes); a
// boolean is false only for nil and false; an object, point, vector or colour
// argument of another kind makes the method do nothing. Booleans are pushed as
// booleans.
namespace Zorvex::Script {

using Lua::Argument;
using Lua::CallMethod;
using Lua::CallWithNumber;
using Lua::CallWithObject;
using Lua::DoNothing;
using Lua::GetBooleanMethod;
using Lua::GetColorMethod;
using Lua::GetNumberMethod;
using Lua::GetVector;
using Lua::HasArguments;
using Lua::IsTable;
using Lua::PushBoolean;
using Lua::PushNumber;
using Lua::PushObjectOrNil;
using Lua::PushObjectOrNothing;
using Lua::ToFlag;
using Lua::ToFloat;
using Lua::ToInteger;
using Lua::ToSelf;

// Calls the operation without arguments and pushes its boolean answer.
template <class Self, auto Operation>
int CallForBoolean(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushBoolean(state, (self->*Operation)()) : 0;
}

// Calls the operation with the numbers at arguments 1 and 2.
template <class Self, auto Operation>
int CallWithTwoNumbers(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 2)) {
        const float first = ToFloat(state, Argument(1));
        (self->*Operation)(first, ToFloat(state, Argument(2)));
    }
    return 0;
}

// Calls the operation with the point or vector table at argument 1.
template <class Self, auto Operation>
int CallWithVector(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1) && IsTable(state, Argument(1))) {
        (self->*Operation)(Lua::ToVector2D(state, Argument(1)));
    }
    return 0;
}

// As CallWithVector, pushing the operation's boolean answer.
template <class Self, auto Operation>
int CallWithVectorForBoolean(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self == nullptr || !HasArguments(state, 1) || !IsTable(state, Argument(1))) {
        return 0;
    }
    return PushBoolean(state, (self->*Operation)(Lua::ToVector2D(state, Argument(1))));
}

// Calls the operation with the number at argument 1 and pushes its boolean answer.
template <class Self, auto Operation>
int CallWithNumberForBoolean(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return PushBoolean(state, (self->*Operation)(ToFloat(state, Argument(1))));
}

namespace Detail {

struct PointsRead {
    Math::Point2D* points;
    int count;
};

inline int ReadPointArguments(lua_State* state)
{
    const auto* read = static_cast<const PointsRead*>(lua_touserdata(state, lua_upvalueindex(1)));
    for (int k = 0; k < read->count; ++k) {
        read->points[k] = Lua::ToPoint2D(state, k + 1);
    }
    return 0;
}

} // namespace Detail

// Reads the count values from stack index first on into points (Lua::ToPoint2D: "X"
// and "Y" of a table, (0, 0) for any other value) in protected mode, for the engine's
// own calls into a script and for constructors, where a script error must not unwind:
// false when a field is not a number or reading it raises an error (the points before
// the failing one are written). The stack is left as it was.
inline bool ReadPointsSafely(lua_State* state, int first, int count, Math::Point2D* points)
{
    if (count < 0 || !lua_checkstack(state, count + 2)) {
        return false;
    }
    first = Core::AbsoluteStackIndex(state, first);
    Detail::PointsRead target{points, count};
    lua_pushlightuserdata(state, &target);
    lua_pushcclosure(state, Detail::ReadPointArguments, 1);
    for (int k = 0; k < count; ++k) {
        lua_pushvalue(state, first + k);
    }
    if (lua_pcall(state, count, 0, 0) != 0) {
        lua_pop(state, 1);
        return false;
    }
    return true;
}

// The flag at argument n, or the fallback when the call has fewer arguments.
inline bool OptionalFlag(lua_State* state, int n, bool fallback)
{
    return HasArguments(state, n) ? ToFlag(state, Argument(n)) : fallback;
}

// Calls the operation with the optional flag at argument 1.
template <class Self, auto Operation, bool Fallback>
int CallWithOptionalFlag(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr) {
        (self->*Operation)(OptionalFlag(state, 1, Fallback));
    }
    return 0;
}

// Calls the operation with argument 1 read by Read and the optional flag at
// argument 2 (false without it).
template <class Self, auto Operation, auto Read>
int CallWithValueAndOptionalFlag(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        (self->*Operation)(Read(state, Argument(1)), OptionalFlag(state, 2, false));
    }
    return 0;
}

// Calls the setter with the colour table at argument 1; another value does nothing.
template <class Self, auto Setter>
int SetColorIfTable(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1) && IsTable(state, Argument(1))) {
        (self->*Setter)(Lua::ToColor(state, Argument(1)));
    }
    return 0;
}

// Pushes a list table whose keys 1, 2, 3 ... hold the elements in order, each
// pushed by push(state, element). Returns 1.
template <class Container, class Push>
int PushList(lua_State* state, const Container& elements, Push push)
{
    lua_createtable(state, 0, 0);
    lua_Number key = 0;
    for (const auto& element : elements) {
        lua_pushnumber(state, ++key);
        push(state, element);
        lua_settable(state, -3);
    }
    return 1;
}

// A list of engine objects, each pushed by its own push operation or as nil.
template <class Container>
int PushObjectOrNilList(lua_State* state, const Container& objects)
{
    return PushList(state, objects, [](lua_State* target, Core::Base* object) { PushObjectOrNil(target, object); });
}

// The number argument n as an index (0 and up); -1 for a negative one.
inline std::int64_t ToIndex(lua_State* state, int n)
{
    const auto index = ToInteger<std::int64_t>(state, Argument(n));
    return index < 0 ? -1 : index;
}

// "ObjectFunction" of a scripted class: calls a function of the receiver's own
// script (Lua::CallObjectFunction); nothing without a script.
template <class Self>
int ObjectFunction(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    return self != nullptr ? Lua::CallObjectFunction(self->GetScript(), state) : 0;
}

// Pushes a copy made by a game object's Clone: a copy with a script of its own
// starts it with the copy as its "self" (the stored chunk runs once); one without
// touches no script. The copy belongs to no layer: its userdata keeps a reference
// until the script's collector frees it, so a copy the script drops is freed and one
// a layer took lives on with the layer. Returns 1.
int PushClone(lua_State* state, GameObject* copy);

// "Clone" of a game-object class.
template <class Self>
int Clone(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushClone(state, static_cast<Self*>(self->Clone())) : 0;
}

// "SaveNetworkData" and "LoadNetworkData" of the game-object classes: the script's
// typed values (script/Lua_NetworkValues.h) appended to, and read back from, the
// record of the network operation that runs the object's script hook now. Outside
// those hooks, and for SaveNetworkData without values, nothing is written or read
// and nothing is returned. A damaged block gives no value and fails the record.
int SaveNetworkData(lua_State* state);
int LoadNetworkData(lua_State* state);

// The whole table of a game-object class: the "GameObject" rows without
// "ChangeNetworkOwner" (and without the four "GetCollided...Data" rows unless
// keepCollidedData), where the class's own rows replace those of the same name
// ("ObjectFunction", a class's own "Destroy"), followed by the class's other rows.
// Ended by a null entry.
std::vector<luaL_Reg> ComposeGameObjectMethods(const luaL_Reg* ownMethods, bool keepCollidedData);

} // namespace Zorvex::Script
