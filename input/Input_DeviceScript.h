#pragma once

#include "core/Core_ScriptMethods.h"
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

// A button or key query: the state of the numbered button or key, as a boolean.
template <class Device, bool (Device::*Query)(std::int32_t)>
inline constexpr lua_CFunction ButtonQuery = Lua::GetOfMethod<Device, Query, ToCode, Lua::PushBoolean>;

} // namespace Input::DeviceScript
