#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>
#include <vector>

struct lua_State;

// The script of one scripted object (game object, level, emitter): a coroutine of
// the process-wide script state whose globals fall back to the shared ones, plus a
// stripped copy of its compiled chunk so that another object can run the same script
// without compiling the file again.
//
// The main chunk runs as the body of the coroutine and may wait a number of updates
// or an amount of the script's own time (the library "Script"); Lua::UpdateScripts
// resumes it when the wait has elapsed. A script is suspended while it waits and
// until its main chunk has first been started; the engine calls no script function
// of a suspended script.
//
// Scripts are made, found and deleted through the functions of Lua_ScriptEngine.h,
// which own them. The coroutine is anchored in the registry for the script's life.
// Everything runs on the main thread.
class LuaScript : public Core::Object {
public:
    enum State : std::int32_t { Created = 0, Active = 1, WaitingForTime = 3, WaitingForFrames = 4 };

    class FunctionCall;

    // Needs the global state (Lua::CreateScript checks it).
    LuaScript();
    ~LuaScript() override;

    // The coroutine every call into the script goes through.
    lua_State* GetLuaState() const { return thread_; }
    // Loads and compiles the file (an engine path) and runs its main chunk up to its
    // end or its first wait. A file that does not compile shows the compiler's message
    // in a "Script Error" box and quits the application. Null does nothing.
    void SetScript(const char* path);
    // Runs the source's compiled chunk as this script's main chunk, keeping a copy.
    void CopyScript(const LuaScript& source);
    // Makes the script active and resumes its coroutine; the lua_resume status. A
    // resume that ends in a wait leaves the script waiting, any other end Active.
    int Resume();
    // Advances the script's clock by dt seconds and resumes a wait that has elapsed.
    void Update(float dt);
    bool IsSuspended() const { return state_ != Active; }
    State GetState() const { return state_; }
    // Seconds: the sum of every dt given to Update.
    float GetTime() const { return time_; }

    // Marks the script for deletion by the next per-frame pass.
    void Kill() { dead_ = true; }
    bool IsDead() const { return dead_; }
    // True while the engine is inside the script (resuming it or calling one of its
    // functions); such a script is deleted only after it has returned.
    bool IsRunning() const { return runDepth_ > 0; }

    const Core::String& GetName() const { return name_; }
    const std::vector<char>& GetChunk() const { return chunk_; }

    // The waits of the library "Script". Only the script's own main chunk (and what
    // it calls) can wait, while Resume runs it: CanWait answers whether the caller,
    // a coroutine, is that, and WaitingScript gives the script that the caller can
    // make wait, or null. The wait starts when the coroutine has yielded back to
    // Resume; a yield that fails changes nothing.
    bool CanWait(lua_State* caller) const;
    static LuaScript* WaitingScript(lua_State* caller);
    void RequestFrameWait(std::int32_t frames);
    void RequestTimeWait(float wakeTime);
    // The script whose coroutine this is, or null.
    static LuaScript* FromCoroutine(lua_State* coroutine);

private:
    void LoadFile(const char* path);
    void StoreChunk();
    void ResumeElapsedWait();

    lua_State* thread_ = nullptr;
    int anchor_;
    float time_ = 0.0f;
    float wakeTime_ = 0.0f;
    std::int32_t framesLeft_ = 0;
    State state_ = Created;
    bool dead_ = false;
    std::int32_t runDepth_ = 0;
    // The wait asked for during the current resume, taken on when it yields.
    State requestedWait_ = Active;
    float requestedWakeTime_ = 0.0f;
    std::int32_t requestedFrames_ = 0;
    std::vector<char> chunk_;
    Core::String name_;
};

// One call of a global function of a script, with the stack given back as it was
// found:
//
//   LuaScript::FunctionCall call(script);
//   lua_pushnumber(call.GetState(), dt);   // the arguments
//   call.Invoke("Update", 0);
//   // the results (or the error message) are above call.GetBase() until call ends
//
// A missing or failing function is not reported: its error message is the one
// result. A suspended script is not called.
class LuaScript::FunctionCall {
public:
    // pushedArguments: values already on top of the script's stack that are the
    // call's first arguments.
    explicit FunctionCall(LuaScript& script, int pushedArguments = 0);
    ~FunctionCall();
    FunctionCall(const FunctionCall&) = delete;
    FunctionCall& operator=(const FunctionCall&) = delete;

    lua_State* GetState() const { return script_.thread_; }
    // The stack top before the call's values.
    int GetBase() const { return base_; }
    // Calls the global function with the values pushed since construction as its
    // arguments and resultCount results. False when nothing was called.
    bool Invoke(const char* name, int resultCount);
    // Hands the call's results (or its error message) to the destination, copied by
    // Lua::CopyValues; into the script's own coroutine they are kept as they are, on
    // top of its stack. The number of values the destination gets.
    int HandResultsTo(lua_State* destination);

private:
    LuaScript& script_;
    int base_;
    bool keepResults_ = false;
};
