#pragma once

struct lua_State;

namespace Lua {

// Opens the standard libraries (see Lua_ScriptEngine.h) and the library "Script"
// in a new state.
void OpenScriptLibraries(lua_State* state);

} // namespace Lua
