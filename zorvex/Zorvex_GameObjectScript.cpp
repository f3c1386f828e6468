// The game object's script: loading it, and the hooks through which the engine
// calls the script's global functions.

#include "zorvex/Zorvex_GameObject.h"

#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_ObjectScript.h"

#include <lua.hpp>

namespace Zorvex {

lua_State* GameObject::GetScriptState() const
{
    return scriptState_ != nullptr ? scriptState_->GetLuaState() : nullptr;
}

bool GameObject::IsScriptRunning() const
{
    return scriptState_ != nullptr && !scriptState_->IsSuspended();
}

void GameObject::CallScriptHook(const char* name)
{
    CallGlobal(scriptState_->GetLuaState(), name, 0);
}

void GameObject::OnStart()
{
    if (hasScript_ && IsScriptRunning()) {
        CallScriptHook("OnStart");
    }
}

void GameObject::Update(float dt)
{
    if (hasScript_ && IsScriptRunning()) {
        lua_State* state = scriptState_->GetLuaState();
        lua_pushnumber(state, dt);
        CallGlobal(state, "Update", 1);
    }
}

void GameObject::RunScript(bool skipConstructor)
{
    // A script name from a stream or a peer must stay inside the scripts folder.
    const Core::String path = GetScriptPath(scriptFileName_);
    if (path.empty()) {
        return;
    }
    if (scriptState_ == nullptr) {
        scriptState_ = Lua::CreateScript();
    }
    scriptLoaded_ = true;
    // Without a global script state no script runs.
    if (scriptState_ == nullptr) {
        return;
    }
    scriptSource_ = Lua::FindScript(path);
    lua_State* state = scriptState_->GetLuaState();
    PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    if (scriptSource_ != nullptr) {
        scriptState_->CopyScript(*scriptSource_);
    } else {
        scriptState_->SetScript(path.c_str());
    }
    if (!skipConstructor) {
        CallScriptHook("Constructor");
    }
}

void GameObject::StartClonedScript()
{
    if (scriptState_ == nullptr || scriptSource_ == nullptr) {
        return;
    }
    lua_State* state = scriptState_->GetLuaState();
    PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    scriptState_->CopyScript(*scriptSource_);
}

void GameObject::CopyScriptFrom(const GameObject& source)
{
    if (!source.hasScript_ || source.scriptState_ == nullptr) {
        return;
    }
    scriptCloned_ = true;
    scriptState_ = Lua::CreateScript();
    for (std::size_t i = 0; i < source.managedObjects_.size(); ++i) {
        Core::Object* managed = source.managedObjects_[i];
        Core::Object* clone = managed != nullptr ? managed->Clone() : nullptr;
        managedObjectNames_.push_back(source.managedObjectNames_[i]);
        managedObjects_.push_back(clone);
        if (clone != nullptr && scriptState_ != nullptr) {
            lua_State* state = scriptState_->GetLuaState();
            clone->PushToScript(state);
            lua_setfield(state, LUA_GLOBALSINDEX, managedObjectNames_.back().c_str());
        }
    }
}

void GameObject::RunOnCloneHook(const GameObject& source)
{
    if (!hasScript_ || !scriptCloned_ || !IsScriptRunning()) {
        return;
    }
    lua_State* state = scriptState_->GetLuaState();
    // Pushing hands the script a reference to the source; it does not change it.
    const_cast<GameObject&>(source).PushToScript(state);
    CallGlobal(state, "OnClone", 1);
}

void GameObject::DeleteScript()
{
    Lua::DeleteScript(scriptState_);
    scriptState_ = nullptr;
}

} // namespace Zorvex
