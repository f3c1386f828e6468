#pragma once

#include "core/Core_ScriptValues.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

// Building blocks of the input devices' script methods. Every method finds its
// device at stack index 1 and its argument at index 2. Called on anything other
// than a device of the expected class, or without the argument it needs, a method
// returns nothing. A button number or key code that is not a number is a script
// error.
namespace Input::DeviceScript {

using Lua::HasArgument;

// The button number or key code at the index, truncated towards zero. Values
// beyond the int32 range are held at its ends and NaN reads as its lowest value:
// no button or key has such a number, so they never wrap onto a real one.
inline std::int32_t ToCode(lua_State* state, int stackIndex)
{
    using Limits = std::numeric_limits<std::int32_t>;
    const double value = std::trunc(luaL_checknumber(state, stackIndex));
    if (std::isnan(value) || value <= Limits::min()) {
        return Limits::min();
    }
    return value >= Limits::max() ? Limits::max() : static_cast<std::int32_t>(value);
}

template <class Device, bool (Device::*Query)()>
int PushFlag(lua_State* state)
{
    Device* device = Lua::ToObject<Device>(state, 1);
    if (device == nullptr) {
        return 0;
    }
    lua_pushboolean(state, (device->*Query)() ? 1 : 0);
    return 1;
}

template <class Device, std::int32_t (Device::*Get)()>
int PushNumber(lua_State* state)
{
    Device* device = Lua::ToObject<Device>(state, 1);
    if (device == nullptr) {
        return 0;
    }
    lua_pushnumber(state, (device->*Get)());
    return 1;
}

// A button or key query: the state byte of the numbered button or key.
template <class Device, bool (Device::*Query)(std::int32_t)>
int PushFlagOf(lua_State* state)
{
    Device* device = Lua::ToObject<Device>(state, 1);
    if (device == nullptr || !HasArgument(state)) {
        return 0;
    }
    lua_pushboolean(state, (device->*Query)(ToCode(state, 2)) ? 1 : 0);
    return 1;
}

} // namespace Input::DeviceScript
