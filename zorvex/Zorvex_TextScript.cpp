#include "zorvex/Zorvex_Text.h"

#include <lua.hpp>

// The text's script constructor.
namespace Zorvex {

Text::Text(lua_State* state) : GameObject(state)
{
    // Anything but a string (or number) reads as the empty text, or the default font.
    if (lua_gettop(state) >= 2) {
        Initialize(lua_tostring(state, 1), lua_tostring(state, 2));
    }
}

} // namespace Zorvex
