#include "script/Lua_ScriptEngine.h"

#include "pal/PAL_MessageBox.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Path.h"

#include <lua.hpp>

#include <algorithm>
#include <list>

namespace {

lua_State* globalState = nullptr;

// Owns the scripts, in creation order.
std::list<LuaScript*>& ScriptList()
{
    static std::list<LuaScript*> scripts;
    return scripts;
}

// lua_dump's writer: appends the bytes to the chunk being kept.
int AppendChunk(lua_State*, const void* bytes, std::size_t size, void* chunk)
{
    const auto* first = static_cast<const char*>(bytes);
    static_cast<std::vector<char>*>(chunk)->insert(static_cast<std::vector<char>*>(chunk)->end(), first, first + size);
    return 0;
}

// lua_load's reader: the whole chunk in one piece.
struct ChunkSource {
    const std::vector<char>* chunk;
    bool handedOver = false;
};

const char* ReadChunk(lua_State*, void* data, std::size_t* size)
{
    auto* source = static_cast<ChunkSource*>(data);
    if (source->handedOver || source->chunk->empty()) {
        *size = 0;
        return nullptr;
    }
    source->handedOver = true;
    *size = source->chunk->size();
    return source->chunk->data();
}

void ReportCompileError(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    Core::ShowMessageBox("Script Error", message != nullptr ? message : "", Core::MessageBoxIcon::Error,
                         Core::MessageBoxButton::Ok);
    PAL::PostQuitMessage();
}

void DeleteListed(std::list<LuaScript*>::iterator entry)
{
    LuaScript* script = *entry;
    script->Kill();
    ScriptList().erase(entry);
    script->DeletingDestructor(1);
}

} // namespace

LuaScript::LuaScript()
{
    // The coroutine stays on the global state's stack for the life of the state,
    // which keeps the collector from taking it.
    lua_checkstack(globalState, 100);
    thread_ = lua_newthread(globalState);
    lua_checkstack(thread_, 100);
    // Own globals that fall back to the shared ones: what the script defines stays
    // its own.
    lua_newtable(thread_);
    lua_newtable(thread_);
    lua_pushvalue(thread_, LUA_GLOBALSINDEX);
    lua_setfield(thread_, -2, "__index");
    lua_setmetatable(thread_, -2);
    lua_replace(thread_, LUA_GLOBALSINDEX);
    // The shared globals map the coroutine to its script.
    lua_pushlightuserdata(globalState, thread_);
    lua_pushlightuserdata(globalState, this);
    lua_settable(globalState, LUA_GLOBALSINDEX);
}

void LuaScript::SetScript(const char* path)
{
    if (path == nullptr) {
        return;
    }
    name_ = path;
    LoadFile(path);
    Resume();
}

void LuaScript::LoadFile(const char* path)
{
    if (luaL_loadfile(thread_, PAL::ToNativePath(path).c_str()) != 0) {
        ReportCompileError(thread_);
        return;
    }
    StoreChunk();
}

// Keeps the compiled function at the top of the stack as bytes for later copies.
void LuaScript::StoreChunk()
{
    chunk_.clear();
    lua_dump(thread_, AppendChunk, &chunk_);
}

void LuaScript::CopyScript(const LuaScript& source)
{
    ChunkSource reader{&source.chunk_};
    lua_load(thread_, ReadChunk, &reader, "loaded_chunk");
    chunk_ = source.chunk_;
    Resume();
}

int LuaScript::Resume()
{
    state_ = Active;
    return lua_resume(thread_, 0);
}

namespace Lua {

void InitializeScriptEngine()
{
    if (globalState != nullptr) {
        return;
    }
    globalState = luaL_newstate();
    luaL_openlibs(globalState);
}

lua_State* GetGlobalState()
{
    return globalState;
}

void ShutdownScriptEngine()
{
    if (globalState != nullptr) {
        lua_close(globalState);
        globalState = nullptr;
    }
    DeleteAllScripts();
}

LuaScript* CreateScript()
{
    if (globalState == nullptr) {
        return nullptr;
    }
    auto* script = QEL_NEW LuaScript();
    ScriptList().push_back(script);
    return script;
}

LuaScript* FindScript(const Core::String& path)
{
    const auto found = std::find_if(ScriptList().begin(), ScriptList().end(),
                                    [&path](const LuaScript* script) { return script->GetName() == path; });
    return found != ScriptList().end() ? *found : nullptr;
}

void DeleteScript(LuaScript* script)
{
    const auto found = std::find(ScriptList().begin(), ScriptList().end(), script);
    if (script != nullptr && found != ScriptList().end()) {
        DeleteListed(found);
    }
}

void DeleteAllScripts()
{
    while (!ScriptList().empty()) {
        DeleteListed(ScriptList().begin());
    }
}

} // namespace Lua
