#pragma once

#include "core/Core_String.h"
#include "script/Lua_Script.h"

struct lua_State;
struct luaL_Reg;

namespace Lua {

struct PropertyEntry;

// The process-wide script state and its scripts. Main thread only.
//
// Scripts are the game's own files, named by bare names in its scripts folder, and
// see all eight standard libraries (base, package, table, io, os, string, math,
// debug). What may come from outside (peers, saved games) reaches them only as
// values: load and loadstring take source text only, since Lua 5.1 does not verify
// precompiled code, and script names read from outside stay bare names in the
// scripts folder. The library "Script" adds the waits, Compile and Run.

// Creates the global script state; once (again after ShutdownScriptEngine).
void InitializeScriptEngine();
// The global state, or null before InitializeScriptEngine and after ShutdownScriptEngine.
lua_State* GetGlobalState();
// Deletes every script, then closes the global state.
void ShutdownScriptEngine();

// A new script, appended to the script list; null without a global state. A script
// created during a per-frame pass is first updated by the next pass.
LuaScript* CreateScript();
// The first listed live script loaded from exactly that path, or null.
LuaScript* FindScript(const Core::String& path);
// Deletes a listed script; null or an unlisted script is left alone. A script the
// engine is inside (see LuaScript::IsRunning) is only killed, and the next per-frame
// pass deletes it without updating it.
void DeleteScript(LuaScript* script);
void DeleteAllScripts();
// The per-frame pass: updates every script listed at its start once, with dt in
// seconds, and deletes those that are dead after their update.
void UpdateScripts(float dt);
// The number of listed scripts.
std::size_t GetScriptCount();

// The script method "ObjectFunction" of scripted objects, called on an object whose
// script is the receiver (null: none) with the caller's arguments (the object at
// stack index 1): a function name, an optional result count (default 0; a negative
// one counts as 0) and the values to pass. Calls the receiver's global function of
// that name with copies of the values (Lua::CopyValues) and hands that many results
// back to the caller; a missing or failing function gives its error message as the
// last of them. A function name that is not a string is the caller's argument error.
// A receiver without a script, or a suspended one, calls nothing. Returns the
// number of results pushed.
int CallObjectFunction(LuaScript* receiver, lua_State* caller);

// Compiles the source file in the global state and writes the compiled chunk without
// debug information to the destination (both engine paths). Nothing is written when
// either path is null, the source does not compile or the destination cannot be
// opened.
void CompileFile(const char* sourcePath, const char* destinationPath);

// Installs a script class: a metatable stored in the registry under its script
// name, which every push of an object of the class gives its userdata. Without
// properties the methods table is the metatable's __index; with properties a method
// name gives the method, any other key the property's value, and an assignment goes
// to the property's setter (other keys are ignored). Null methods: none.
void RegisterScriptClass(lua_State* state, const char* scriptName, const luaL_Reg* methods,
                         const PropertyEntry* properties);

} // namespace Lua
