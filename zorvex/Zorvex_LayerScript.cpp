// A layer made by a script.

#include "zorvex/Zorvex_Layer.h"

#include <lua.hpp>

namespace Zorvex {

namespace {

// The z order a script gives: its first argument when it is a number, else 0.
float ScriptZOrder(lua_State* state)
{
    return state != nullptr && lua_isnumber(state, 1) ? static_cast<float>(lua_tonumber(state, 1)) : 0.0f;
}

} // namespace

Layer::Layer(lua_State* state) : Layer(ScriptZOrder(state)) {}

} // namespace Zorvex
