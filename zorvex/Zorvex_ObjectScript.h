#pragma once

#include "core/Core_String.h"

struct lua_State;

// Helpers shared by the scripts of the framework's objects (game objects, levels).
namespace Zorvex {

// The full engine path of a file of the game's "\Resources\Scripts\" folder, or ""
// when the name is not a bare file name (empty, or holding '\', '/' or ".."): a
// script name read from a saved game or sent by a peer cannot reach outside the
// folder. Without a game the path starts at "\Resources".
Core::String GetScriptPath(const Core::String& fileName);

// Calls the global function of the script whose coroutine the state is, with the
// argumentCount values already pushed on top of the stack as its arguments
// (LuaScript::FunctionCall): a missing or failing function is ignored, a suspended
// script is not called, and the stack is given back without the arguments.
void CallGlobal(lua_State* state, const char* name, int argumentCount);

} // namespace Zorvex
