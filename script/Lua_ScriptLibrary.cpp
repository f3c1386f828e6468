// The script library "Script" and the guards on the standard libraries.
//
// Script.WaitFrame(n), Script.WaitTime(t), Script.WaitSeconds(s): suspend the calling
//   script's main chunk for n updates (truncated), until its clock reaches t, or for
//   s seconds of its clock. Anywhere else (a chunk run by Run, a coroutine of the
//   script's own, a function the engine calls) they raise a script error.
// Script.Compile(source, destination): compiles a script file to a precompiled chunk
//   without debug information. Both are paths relative to the game's folder that
//   must stay inside it, the source an existing file and the destination in an
//   existing folder; any other path is a bad argument, named with its reason.
// Script.Run(name): runs the file of that bare name in "\Resources\Scripts\" in the
//   shared globals; a name with a folder in it is a bad argument, while a file that
//   does not load or run is not reported.
// Script.ObjectFunction(object, name): checks its arguments only; objects offer the
//   method of that name.

#include "script/Lua_ScriptLibrary.h"

#include "core/Core_ScriptValues.h"
#include "pal/PAL_Path.h"
#include "script/Lua_Chunk.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptPaths.h"

#include <lua.hpp>

#include <string>

namespace Lua {

namespace {

// The script whose main chunk may wait here; raises a script error otherwise.
LuaScript& WaitingScript(lua_State* state)
{
    LuaScript* script = LuaScript::WaitingScript(state);
    if (script == nullptr) {
        luaL_error(state, "a script can wait only in its own main chunk");
    }
    return *script;
}

int WaitFrame(lua_State* state)
{
    const auto frames = ToInteger<std::int32_t>(state, 1);
    WaitingScript(state).RequestFrameWait(frames);
    return lua_yield(state, 0);
}

int WaitTime(lua_State* state)
{
    const auto wakeTime = static_cast<float>(luaL_checknumber(state, 1));
    WaitingScript(state).RequestTimeWait(wakeTime);
    return lua_yield(state, 0);
}

int WaitSeconds(lua_State* state)
{
    const auto seconds = static_cast<float>(luaL_checknumber(state, 1));
    LuaScript& script = WaitingScript(state);
    script.RequestTimeWait(seconds + script.GetTime());
    return lua_yield(state, 0);
}

// Compiles the file of the source argument to the destination argument, both
// paths inside the game's folder. Returns 0, or the number of the argument refused
// with the path and the reason pushed.
int CompileInsideGameFolder(lua_State* state)
{
    const std::string folder = PAL::GetExecutableDirectory();
    std::string paths[2];
    for (int argument = 1; argument <= 2; ++argument) {
        const char* relative = lua_tostring(state, argument);
        FolderPath resolved = ResolvePathInsideFolder(folder, relative, argument == 1);
        if (resolved.refusal != nullptr) {
            lua_pushfstring(state, "\"%s\": %s", relative, resolved.refusal);
            return argument;
        }
        paths[argument - 1] = std::move(resolved.path);
    }
    CompileFile(paths[0].c_str(), paths[1].c_str());
    return 0;
}

int Compile(lua_State* state)
{
    if (lua_gettop(state) < 2) {
        return 0;
    }
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    // The error is raised here, where no string of ours is left to unwind.
    const int refused = CompileInsideGameFolder(state);
    return refused == 0 ? 0 : luaL_argerror(state, refused, lua_tostring(state, -1));
}

// Loads the script of that bare name from the scripts folder into the global state
// and runs it there; failures are not reported.
void RunFromScriptsFolder(lua_State* global, const char* name)
{
    const std::string path = std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Scripts\\" + name;
    const int top = lua_gettop(global);
    if (luaL_loadfile(global, PAL::ToNativePath(path.c_str()).c_str()) == 0) {
        lua_pcall(global, 0, 0, 0);
    }
    lua_settop(global, top);
}

int Run(lua_State* state)
{
    if (lua_gettop(state) < 1) {
        return 0;
    }
    const char* name = luaL_checkstring(state, 1);
    if (!IsBareFileName(name)) {
        const char* reason = "not a bare file name; Run takes a script of the scripts folder by its name alone";
        return luaL_argerror(state, 1, lua_pushfstring(state, "\"%s\": %s", name, reason));
    }
    if (lua_State* global = GetGlobalState()) {
        RunFromScriptsFolder(global, name);
    }
    return 0;
}

int ObjectFunction(lua_State* state)
{
    if (lua_gettop(state) >= 2) {
        luaL_checktype(state, 1, LUA_TUSERDATA);
        luaL_checkstring(state, 2);
    }
    return 0;
}

const luaL_Reg kScriptLibrary[] = {
    {"WaitFrame", WaitFrame}, {"WaitTime", WaitTime}, {"WaitSeconds", WaitSeconds},          {"Compile", Compile},
    {"Run", Run},             {"ObjectFunction", ObjectFunction}, {nullptr, nullptr},
};

bool IsPrecompiled(const char* text, std::size_t length)
{
    return length > 0 && text[0] == LUA_SIGNATURE[0];
}

// loadstring(text [, chunk name]) for source text only.
int LoadString(lua_State* state)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* chunkName = luaL_optstring(state, 2, text);
    if (IsPrecompiled(text, length)) {
        lua_pushnil(state);
        lua_pushstring(state, "precompiled chunks are not accepted");
        return 2;
    }
    if (luaL_loadbuffer(state, text, length, chunkName) != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

// load(function [, chunk name]): the pieces the function gives, joined, as source text.
int Load(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    while (true) {
        lua_pushvalue(state, 1);
        lua_call(state, 0, 1);
        if (lua_isnil(state, -1)) {
            lua_pop(state, 1);
            break;
        }
        if (!lua_isstring(state, -1)) {
            return luaL_error(state, "reader function must return a string");
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    lua_pushcfunction(state, LoadString);
    lua_insert(state, -2);
    lua_pushstring(state, chunkName);
    lua_call(state, 2, 2);
    return 2;
}

// coroutine.yield: a script's own coroutine gives control back only to the engine's
// resume of its main chunk (where it waits for the next update); a yield anywhere
// else would leave it to be resumed where it cannot be.
int Yield(lua_State* state)
{
    LuaScript* script = LuaScript::FromCoroutine(state);
    if (script != nullptr && !script->CanWait(state)) {
        return luaL_error(state, "a script can yield only in its own main chunk");
    }
    return lua_yield(state, lua_gettop(state));
}

// coroutine.resume: the coroutines of scripts are resumed by the engine alone.
int Resume(lua_State* state)
{
    lua_State* coroutine = lua_tothread(state, 1);
    if (coroutine != nullptr && LuaScript::FromCoroutine(coroutine) != nullptr) {
        lua_pushboolean(state, 0);
        lua_pushstring(state, "cannot resume the coroutine of a script");
        return 2;
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

void GuardScriptCoroutines(lua_State* state)
{
    lua_getglobal(state, LUA_COLIBNAME);
    lua_pushcfunction(state, Yield);
    lua_setfield(state, -2, "yield");
    lua_getfield(state, -1, "resume");
    lua_pushcclosure(state, Resume, 1);
    lua_setfield(state, -2, "resume");
    lua_pop(state, 1);
}

} // namespace

void OpenScriptLibraries(lua_State* state)
{
    luaL_openlibs(state);
    GuardScriptCoroutines(state);
    lua_register(state, "loadstring", LoadString);
    lua_register(state, "load", Load);
    luaL_register(state, "Script", kScriptLibrary);
    lua_pop(state, 1);
}

} // namespace Lua
