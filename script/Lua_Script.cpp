#include "script/Lua_Script.h"

#include "core/Core_ScriptValues.h"
#include "pal/PAL_MessageBox.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Path.h"
#include "script/Lua_Chunk.h"
#include "script/Lua_ScriptEngine.h"

#include <lua.hpp>

#include <unordered_map>

namespace {

// The script of every script coroutine; kept here rather than in the shared
// globals, where any script could overwrite it.
std::unordered_map<lua_State*, LuaScript*>& ScriptsByCoroutine()
{
    static std::unordered_map<lua_State*, LuaScript*> scripts;
    return scripts;
}

// The script whose main chunk is being resumed, innermost first (a chunk may create
// an object whose script starts at once).
LuaScript* resumingScript = nullptr;

void ReportCompileError(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    Core::ShowMessageBox("Script Error", message != nullptr ? message : "", Core::MessageBoxIcon::Error,
                         Core::MessageBoxButton::Ok);
    PAL::PostQuitMessage();
}

} // namespace

LuaScript::LuaScript()
{
    lua_State* global = Lua::GetGlobalState();
    lua_checkstack(global, 2);
    thread_ = lua_newthread(global);
    anchor_ = luaL_ref(global, LUA_REGISTRYINDEX);
    lua_checkstack(thread_, 100);
    // Own globals that fall back to the shared ones: what the script defines stays
    // its own.
    lua_newtable(thread_);
    lua_newtable(thread_);
    lua_pushvalue(thread_, LUA_GLOBALSINDEX);
    lua_setfield(thread_, -2, "__index");
    lua_setmetatable(thread_, -2);
    lua_replace(thread_, LUA_GLOBALSINDEX);
    ScriptsByCoroutine()[thread_] = this;
}

LuaScript::~LuaScript()
{
    ScriptsByCoroutine().erase(thread_);
    if (lua_State* global = Lua::GetGlobalState()) {
        luaL_unref(global, LUA_REGISTRYINDEX, anchor_);
    }
}

LuaScript* LuaScript::FromCoroutine(lua_State* coroutine)
{
    const auto found = ScriptsByCoroutine().find(coroutine);
    return found != ScriptsByCoroutine().end() ? found->second : nullptr;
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

// Keeps the compiled function at the top of the stack as stripped bytes for later
// copies; the script itself runs the function as compiled.
void LuaScript::StoreChunk()
{
    chunk_ = Lua::DumpStripped(thread_);
}

void LuaScript::CopyScript(const LuaScript& source)
{
    Lua::LoadChunk(thread_, source.chunk_, "loaded_chunk");
    chunk_ = source.chunk_;
    Resume();
}

int LuaScript::Resume()
{
    // A coroutine the engine is inside cannot be resumed; Lua would report it as an
    // error on the running stack.
    if (IsRunning()) {
        return LUA_ERRRUN;
    }
    state_ = Active;
    requestedWait_ = Active;
    LuaScript* outer = resumingScript;
    resumingScript = this;
    ++runDepth_;
    const int status = lua_resume(thread_, 0);
    --runDepth_;
    resumingScript = outer;
    if (status == LUA_YIELD) {
        // A plain coroutine.yield of the main chunk waits for the next update.
        state_ = requestedWait_ != Active ? requestedWait_ : WaitingForFrames;
        framesLeft_ = requestedWait_ == WaitingForFrames ? requestedFrames_ : 0;
        wakeTime_ = requestedWakeTime_;
    } else {
        // What a finished chunk returned, or the error message: a finished coroutine
        // would otherwise call its top value if it were ever resumed again.
        lua_settop(thread_, 0);
    }
    requestedWait_ = Active;
    return status;
}

void LuaScript::Update(float dt)
{
    time_ += dt;
    if (state_ == WaitingForTime) {
        // A NaN wake time never compares as reached.
        if (wakeTime_ <= time_) {
            ResumeElapsedWait();
        }
    } else if (state_ == WaitingForFrames) {
        if (--framesLeft_ <= 0) {
            ResumeElapsedWait();
        }
    }
}

// Only a coroutine suspended in a yield can be resumed; anything else would make
// Lua call whatever value lies on its stack.
void LuaScript::ResumeElapsedWait()
{
    if (lua_status(thread_) == LUA_YIELD) {
        Resume();
    } else {
        state_ = Active;
    }
}

bool LuaScript::CanWait(lua_State* caller) const
{
    return caller == thread_ && resumingScript == this;
}

LuaScript* LuaScript::WaitingScript(lua_State* caller)
{
    return resumingScript != nullptr && resumingScript->thread_ == caller ? resumingScript : nullptr;
}

void LuaScript::RequestFrameWait(std::int32_t frames)
{
    requestedWait_ = WaitingForFrames;
    requestedFrames_ = frames;
}

void LuaScript::RequestTimeWait(float wakeTime)
{
    requestedWait_ = WaitingForTime;
    requestedWakeTime_ = wakeTime;
}

LuaScript::FunctionCall::FunctionCall(LuaScript& script, int pushedArguments)
    : script_(script), base_(lua_gettop(script.thread_) - pushedArguments)
{
    ++script_.runDepth_;
}

LuaScript::FunctionCall::~FunctionCall()
{
    if (!keepResults_) {
        lua_settop(script_.thread_, base_);
    }
    --script_.runDepth_;
}

bool LuaScript::FunctionCall::Invoke(const char* name, int resultCount)
{
    lua_State* state = script_.thread_;
    if (script_.IsSuspended() || lua_status(state) == LUA_YIELD || !lua_checkstack(state, resultCount + 1)) {
        lua_settop(state, base_);
        return false;
    }
    const int argumentCount = lua_gettop(state) - base_;
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    lua_insert(state, base_ + 1);
    lua_pcall(state, argumentCount, resultCount, 0);
    return true;
}

int LuaScript::FunctionCall::HandResultsTo(lua_State* destination)
{
    const int count = lua_gettop(script_.thread_) - base_;
    if (destination == script_.thread_) {
        keepResults_ = true;
        return count;
    }
    return count > 0 ? Lua::CopyValues(script_.thread_, destination, 0, count) : 0;
}
