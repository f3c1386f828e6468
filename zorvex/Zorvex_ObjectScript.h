#pragma once

#include "core/Core_String.h"

class LuaScript;

// Helpers shared by the scripts of the framework's objects (game objects, levels).
namespace Zorvex {

// The full engine path of a file of the game's "\Resources\Scripts\" folder, or ""
// when the name is not a bare file name (empty, or holding '\', '/' or ".."): a
// script name read from a saved game or sent by a peer cannot reach outside the
// folder. Without a game the path starts at "\Resources".
Core::String GetScriptPath(const Core::String& fileName);

// The native path of an existing file a script names inside the game's folder: a
// plain relative path ("Resources\Layers Collisions\level0_layer0.txt", also with a
// leading separator), or the game's folder followed by one (what a script builds from
// the game's "GetDirectory"). With every symbolic link followed the file must lie
// inside the folder; "" otherwise, also without a game.
Core::String GetGameFilePath(const Core::String& path);

// Calls the script's global function with the argumentCount values already pushed
// on top of its coroutine's stack as its arguments (LuaScript::FunctionCall): a
// missing or failing function is ignored, a suspended script is not called, and the
// stack is given back without the arguments.
void CallGlobal(LuaScript& script, const char* name, int argumentCount);

} // namespace Zorvex
