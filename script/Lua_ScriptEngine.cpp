/*
 * Holds the process-wide Lua state and the list of scripts it owns, and installs script classes as
 * registry metatables. CreateScript appends to the list. DeleteScript, DeleteAllScripts and
 * UpdateScripts destroy scripts, but a script the engine is inside is only killed, and a later
 * per-frame pass deletes it. While UpdateScripts runs, the passRunning flag makes deletions empty
 * a slot instead of erasing it, so the pass's index stays valid; the empty slots are removed when
 * the pass ends. CallObjectFunction carries a call from one coroutine to another script's global
 * function through LuaScript::FunctionCall. InitializeScriptEngine must come first, since
 * CreateScript returns null without a state.
 */
#include "script/Lua_ScriptEngine.h"

#include "core/Core_ScriptObject.h"
#include "core/Core_ScriptValues.h"
#include "pal/PAL_Path.h"
#include "script/Lua_Chunk.h"
#include "script/Lua_ScriptLibrary.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

lua_State* globalState = nullptr;

// The scripts in creation order; the list owns them. During a pass a deleted
// script's slot is emptied rather than erased, so the pass keeps its place; the
// empty slots go when the pass ends.
struct ScriptList {
    std::vector<LuaScript*> scripts;
    bool passRunning = false;
};

ScriptList& Scripts()
{
    static ScriptList list;
    return list;
}

void Destroy(LuaScript* script)
{
    script->Kill();
    script->DeletingDestructor(1);
}

void RemoveEmptySlots()
{
    auto& scripts = Scripts().scripts;
    // Erase-remove drops every null slot at once and keeps the order of the rest.
    scripts.erase(std::remove(scripts.begin(), scripts.end(), nullptr), scripts.end());
}

// Deletes the script in the slot now, or marks it dead while the engine is inside it.
void DeleteSlot(LuaScript*& slot)
{
    if (slot->IsRunning()) {
        slot->Kill();
        return;
    }
    Destroy(slot);
    slot = nullptr;
    // Outside a pass the list is compacted at once; during UpdateScripts an erase would shift the
    // scripts behind its index, so one would be skipped.
    if (!Scripts().passRunning) {
        RemoveEmptySlots();
    }
}

// Property lookup for installed classes with properties.
const Lua::PropertyEntry* FindProperty(lua_State* state, int keyIndex)
{
    // Upvalue 2 is the property array that RegisterScriptClass passes as light userdata; it ends
    // at an entry with a null name, and a key that is not a string matches nothing.
    const auto* entry = static_cast<const Lua::PropertyEntry*>(lua_touserdata(state, lua_upvalueindex(2)));
    const char* key = lua_type(state, keyIndex) == LUA_TSTRING ? lua_tostring(state, keyIndex) : nullptr;
    for (; key != nullptr && entry->name != nullptr; ++entry) {
        if (std::strcmp(entry->name, key) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// __index(object, key): the method of that name, else the property's value.
int IndexObject(lua_State* state)
{
    lua_pushvalue(state, 2);
    // Upvalue 1 is the methods table, so a method shadows a property of the same name.
    lua_rawget(state, lua_upvalueindex(1));
    if (!lua_isnil(state, -1)) {
        return 1;
    }
    lua_pop(state, 1);
    const Lua::PropertyEntry* entry = FindProperty(state, 2);
    // An unknown key returns no values, which Lua reads as nil; otherwise the getter's return
    // count is the result count.
    return entry != nullptr ? entry->getter(state, entry->field(Core::ToScriptObject(state, 1))) : 0;
}

// __newindex(object, key, value): the property's setter; other keys are ignored.
int AssignProperty(lua_State* state)
{
    if (const Lua::PropertyEntry* entry = FindProperty(state, 2)) {
        // Keys that are not properties, method names included, are dropped without an error.
        entry->setter(state, entry->field(Core::ToScriptObject(state, 1)));
    }
    return 0;
}

void PushMethodTable(lua_State* state, const luaL_Reg* methods)
{
    lua_newtable(state);
    // Null methods leave the table empty.
    for (; methods != nullptr && methods->name != nullptr; ++methods) {
        lua_pushcfunction(state, methods->func);
        lua_setfield(state, -2, methods->name);
    }
}

} // namespace

namespace Lua {

void InitializeScriptEngine()
{
    // A second call while a state exists keeps that state and its scripts.
    if (globalState != nullptr) {
        return;
    }
    globalState = luaL_newstate();
    OpenScriptLibraries(globalState);
}

lua_State* GetGlobalState()
{
    return globalState;
}

void ShutdownScriptEngine()
{
    // Scripts go first: each destructor unrefs its coroutine's anchor, which it does only while
    // the global state still exists.
    DeleteAllScripts();
    if (globalState != nullptr) {
        lua_close(globalState);
        globalState = nullptr;
    }
}

LuaScript* CreateScript()
{
    if (globalState == nullptr) {
        return nullptr;
    }
    auto* script = QEL_NEW LuaScript();
    Scripts().scripts.push_back(script);
    return script;
}

LuaScript* FindScript(const Core::String& path)
{
    for (LuaScript* script : Scripts().scripts) {
        if (script != nullptr && !script->IsDead() && script->GetName() == path) {
            return script;
        }
    }
    return nullptr;
}

void DeleteScript(LuaScript* script)
{
    auto& scripts = Scripts().scripts;
    const auto found = std::find(scripts.begin(), scripts.end(), script);
    if (script != nullptr && found != scripts.end()) {
        DeleteSlot(*found);
    }
}

void DeleteAllScripts()
{
    for (LuaScript*& slot : Scripts().scripts) {
        if (slot != nullptr) {
            Destroy(slot);
            slot = nullptr;
        }
    }
    Scripts().scripts.clear();
}

void UpdateScripts(float dt)
{
    ScriptList& list = Scripts();
    list.passRunning = true;
    // The count is taken once. For example, with 3 scripts, if script 0 creates a fourth, the loop
    // still stops after index 2, so the new script is first updated next pass.
    const std::size_t count = list.scripts.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A script killed while the engine was inside it is already dead: its owner
        // is gone, so it is not updated.
        if (list.scripts[i] != nullptr && !list.scripts[i]->IsDead()) {
            list.scripts[i]->Update(dt);
        }
        // This is checked after the update, so a script killed during its own update is deleted in
        // this pass; one that is still running stays for a later pass.
        if (list.scripts[i] != nullptr && list.scripts[i]->IsDead() && !list.scripts[i]->IsRunning()) {
            Destroy(list.scripts[i]);
            list.scripts[i] = nullptr;
        }
    }
    list.passRunning = false;
    RemoveEmptySlots();
}

std::size_t GetScriptCount()
{
    return Scripts().scripts.size();
}

int CallObjectFunction(LuaScript* receiver, lua_State* caller)
{
    // The result count is optional and clamped to at least 0; a count of -3 asks for 0 results.
    const int resultCount =
        lua_gettop(caller) >= Argument(2) ? std::max(0, ToInteger<std::int32_t>(caller, Argument(2))) : 0;
    const char* name = luaL_checkstring(caller, Argument(1));
    // The name has already been checked, so a bad name raises an argument error even with no
    // receiver.
    if (receiver == nullptr) {
        return 0;
    }
    LuaScript::FunctionCall call(*receiver);
    // The values from the third argument on (stack index 4, after the object).
    CopyValues(caller, call.GetState(), Argument(3) - 2, 0);
    call.Invoke(name, resultCount);
    return call.HandResultsTo(caller);
}

void CompileFile(const char* sourcePath, const char* destinationPath)
{
    if (sourcePath == nullptr || destinationPath == nullptr || globalState == nullptr) {
        return;
    }
    // The stack top is restored on both paths, dropping either the compile error message or the
    // compiled function.
    const int top = lua_gettop(globalState);
    if (luaL_loadfile(globalState, PAL::ToNativePath(sourcePath).c_str()) != 0) {
        lua_settop(globalState, top);
        return;
    }
    const std::vector<char> chunk = DumpStripped(globalState);
    lua_settop(globalState, top);
    std::FILE* file = std::fopen(PAL::ToNativePath(destinationPath).c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    std::fwrite(chunk.data(), 1, chunk.size(), file);
    std::fclose(file);
}

void RegisterScriptClass(lua_State* state, const char* scriptName, const luaL_Reg* methods,
                         const PropertyEntry* properties)
{
    lua_newtable(state);
    PushMethodTable(state, methods);
    if (properties == nullptr) {
        lua_setfield(state, -2, "__index");
    } else {
        // Stack [metatable, methods]: the copy becomes __index's upvalue 1 beside the properties,
        // and the original becomes __newindex's upvalue 1, leaving only the metatable.
        lua_pushvalue(state, -1);
        lua_pushlightuserdata(state, const_cast<PropertyEntry*>(properties));
        lua_pushcclosure(state, IndexObject, 2);
        lua_setfield(state, -3, "__index");
        lua_pushlightuserdata(state, const_cast<PropertyEntry*>(properties));
        lua_pushcclosure(state, AssignProperty, 2);
        lua_setfield(state, -2, "__newindex");
    }
    // This pops the metatable, so the caller's stack ends as it began.
    lua_setfield(state, LUA_REGISTRYINDEX, scriptName);
}

} // namespace Lua
