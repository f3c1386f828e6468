#pragma once

#include "core/Core_ScriptMethods.h"

#include <lua.hpp>

#include <cstdint>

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
using Lua::CallWithNumber;
using Lua::CallWithObject;
using Lua::DoNothing;
using Lua::GetNumberMethod;
using Lua::GetVector;
using Lua::HasArguments;
using Lua::PushNumber;
using Lua::ToFloat;
using Lua::ToInteger;
using Lua::ToSelf;

inline int PushBoolean(lua_State* state, bool value)
{
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

// The object through its own push operation, or nil.
inline int PushObjectOrNil(lua_State* state, Core::Base* object)
{
    if (object == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    return object->PushToScript(state);
}

// The object through its own push operation, or no value.
inline int PushObjectOrNothing(lua_State* state, Core::Base* object)
{
    return object != nullptr ? object->PushToScript(state) : 0;
}

// Only nil and false (and a missing value) read as false.
inline bool ToFlag(lua_State* state, int stackIndex)
{
    return lua_toboolean(state, stackIndex) != 0;
}

inline bool IsTable(lua_State* state, int stackIndex)
{
    return lua_type(state, stackIndex) == LUA_TTABLE;
}

// Pushes what a getter without arguments answers, as a boolean.
template <class Self, auto Getter>
int GetBoolean(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushBoolean(state, (self->*Getter)()) : 0;
}

// Calls the operation without arguments; any result is dropped.
template <class Self, auto Operation>
int Call(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr) {
        (self->*Operation)();
    }
    return 0;
}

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

} // namespace Zorvex::Script
