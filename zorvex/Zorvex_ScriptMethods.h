#pragma once

#include "physics/Physics_ScriptBinding.h"

#include <lua.hpp>

// Script-method building blocks of the framework's classes, beside those of
// physics/Physics_ScriptBinding.h, whose calling convention they share: the object
// at stack index 1, argument n at index n + 1, nothing done and nothing pushed for
// an object of another class or a missing argument, a bool result pushed as 1 or 0.
namespace Zorvex::Script {

using namespace Physics2D::Script;

// Calls the operation without arguments; any result is dropped.
template <class Self, auto Operation>
int Call(lua_State* state)
{
    if (Self* self = ToSelf<Self>(state)) {
        (self->*Operation)();
    }
    return 0;
}

template <class Self, auto Getter>
int GetFlag(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushFlag(state, (self->*Getter)()) : 0;
}

// Argument 1 as a script boolean: only nil and false are false.
template <class Self, auto Setter>
int SetFlag(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        (self->*Setter)(lua_toboolean(state, Argument(1)) != 0);
    }
    return 0;
}

} // namespace Zorvex::Script
