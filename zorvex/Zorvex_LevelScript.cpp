// The level's script: loading it and the hooks through which the level calls the
// script's global functions. Every call is made only while the script runs (it
// exists and is not suspended).

#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ObjectScript.h"

#include <lua.hpp>

namespace Zorvex {

lua_State* Level::GetScriptState() const
{
    return scriptState_ != nullptr ? scriptState_->GetLuaState() : nullptr;
}

bool Level::IsScriptRunning() const
{
    return scriptState_ != nullptr && !scriptState_->IsSuspended();
}

void Level::CallScript(const char* name)
{
    CallGlobal(scriptState_->GetLuaState(), name, 0);
}

void Level::OnStart()
{
    if (IsScriptRunning()) {
        CallScript("OnStart");
    }
}

void Level::Update(float dt)
{
    if (IsScriptRunning()) {
        lua_State* state = scriptState_->GetLuaState();
        lua_pushnumber(state, dt);
        CallGlobal(state, "Update", 1);
    }
}

void Level::RunScript()
{
    // A script name from a saved game must stay inside the scripts folder.
    const Core::String path = GetScriptPath(scriptFileName_);
    if (path.empty()) {
        return;
    }
    if (scriptState_ == nullptr) {
        scriptState_ = Lua::CreateScript();
    }
    // Without a global script state no script runs.
    if (scriptState_ == nullptr) {
        return;
    }
    lua_State* state = scriptState_->GetLuaState();
    PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    scriptState_->SetScript(path.c_str());
    if (IsScriptRunning()) {
        CallScript("Constructor");
    }
}

void Level::DeleteScript()
{
    Lua::DeleteScript(scriptState_);
    scriptState_ = nullptr;
}

} // namespace Zorvex
