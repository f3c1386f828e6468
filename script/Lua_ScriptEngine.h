#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>
#include <vector>

struct lua_State;

// The script of one scripted object (game object, level, emitter): a coroutine of
// the process-wide script state whose globals fall back to the shared ones, plus a
// copy of its compiled chunk so that another object can run the same script without
// compiling the file again.
//
// A script is suspended until its main chunk has been started; the engine calls no
// script function of a suspended script. Scripts are made, found and deleted
// through the functions of namespace Lua below, which own them.
class LuaScript : public Core::Object {
public:
    enum State : std::int32_t { Created = 0, Active = 1, WaitingForTime = 3, WaitingForFrames = 4 };

    // Needs the global state (Lua::CreateScript checks it).
    LuaScript();

    // The coroutine every call into the script goes through.
    lua_State* GetLuaState() const { return thread_; }
    // Loads and compiles the file (an engine path) and runs its main chunk once. A
    // file that does not compile shows the compiler's message in a "Script Error"
    // box and quits the application. Null does nothing.
    void SetScript(const char* path);
    // Runs the source's compiled chunk as this script's main chunk, keeping a copy.
    void CopyScript(const LuaScript& source);
    // Makes the script active and resumes its coroutine; the lua_resume status.
    int Resume();
    bool IsSuspended() const { return state_ != Active; }
    void Kill() { dead_ = true; }
    bool IsDead() const { return dead_; }
    const Core::String& GetName() const { return name_; }
    const std::vector<char>& GetChunk() const { return chunk_; }

private:
    void LoadFile(const char* path);
    void StoreChunk();

    lua_State* thread_ = nullptr;
    State state_ = Created;
    bool dead_ = false;
    std::vector<char> chunk_;
    Core::String name_;
};

namespace Lua {

// Creates the global script state with the standard libraries; once.
void InitializeScriptEngine();
// The global state, or null before InitializeScriptEngine and after ShutdownScriptEngine.
lua_State* GetGlobalState();
// Closes the global state, then deletes every script.
void ShutdownScriptEngine();

// A new script, appended to the script list; null without a global state.
LuaScript* CreateScript();
// The first listed script loaded from exactly that path, or null.
LuaScript* FindScript(const Core::String& path);
// Deletes a listed script; null or an unlisted script is left alone.
void DeleteScript(LuaScript* script);
void DeleteAllScripts();
} // namespace Lua
