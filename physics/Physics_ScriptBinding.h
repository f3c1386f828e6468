#pragma once

#include "core/Core_Base.h"
#include "core/Core_ScriptMethods.h"
#include "core/Core_ScriptValues.h"
#include "core/Math_Matrix3x3.h"
#include "core/Math_Point2D.h"
#include "physics/Physics_Force.h"

#include <lua.hpp>

#include <cstdint>

// Building blocks of the physics classes' script methods and script constructors.
//
// A script method finds its object at stack index 1 and its arguments from index 2
// on (argument n at index n + 1). Called on an object of another class, without an
// argument it needs, or with an object argument of the wrong class, it changes
// nothing and returns nothing. A script constructor finds argument n at index n.
//
// Numbers are read as numbers (anything else is a script error, raised before any
// engine object is touched); ids, counts and indices are the numbers truncated to
// integers. A bool result is pushed as the number 1 or 0, an object through its
// PushToScript, or nil when there is none.
namespace Physics2D::Script {

using Lua::Argument;
using Lua::CallWithNumber;
using Lua::CallWithObject;
using Lua::DoNothing;
using Lua::GetMethod;
using Lua::GetNumberMethod;
using Lua::GetVector;
using Lua::HasArguments;
using Lua::PushFlagAsNumber;
using Lua::PushNumber;
using Lua::PushObjectOrNil;
using Lua::ToFloat;
using Lua::ToInteger;
using Lua::ToSelf;

// Writes X and Y into the table at the index, when it is a table.
inline void StoreVector(lua_State* state, int stackIndex, const Math::Vector2D& vector)
{
    if (!lua_istable(state, stackIndex)) {
        return;
    }
    lua_pushnumber(state, vector.x);
    lua_setfield(state, stackIndex, "X");
    lua_pushnumber(state, vector.y);
    lua_setfield(state, stackIndex, "Y");
}

// Calls the setter with the point or vector table at argument 1.
template <class Self, auto Setter>
int SetVector(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        (self->*Setter)(Lua::ToVector2D(state, Argument(1)));
    }
    return 0;
}

template <class Self, auto Getter>
int GetMatrix(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushMatrix3x3(state, (self->*Getter)());
    return 1;
}

// The force lists of a body and of a Forces object.

// Adds the force object at argument 1 and pushes its slot index.
template <class Self>
int AddForce(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    Force* force = Lua::ToObject<Force>(state, Argument(1));
    return self != nullptr && force != nullptr ? PushNumber(state, self->AddForce(force)) : 0;
}

// Removes the force in the slot at argument 1; pushes whether there was one.
template <class Self>
int RemoveForce(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return PushFlagAsNumber(state, self->RemoveForce(ToInteger<std::int32_t>(state, Argument(1))));
}

template <class Self, int requiredArguments = 0>
int RemoveAllForces(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self == nullptr || !HasArguments(state, requiredArguments)) {
        return 0;
    }
    return PushFlagAsNumber(state, self->RemoveAllForces());
}

} // namespace Physics2D::Script
