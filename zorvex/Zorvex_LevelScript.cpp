// The level's script: loading it and the hooks through which the level calls the
// script's global functions. Every call is made only while the script runs (it
// exists and is not suspended).

#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ObjectScript.h"
#include "zorvex/Zorvex_ScriptBinding.h"

#include <lua.hpp>

#include <vector>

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
    CallGlobal(*scriptState_, name, 0);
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
        lua_pushnumber(scriptState_->GetLuaState(), dt);
        CallGlobal(*scriptState_, "Update", 1);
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

// The level's script methods ("Level").

namespace Zorvex {

namespace LevelScript {

using namespace Script;
using L = Level;

int AddManagedObject(lua_State* state)
{
    Level* self = ToSelf<Level>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    auto* object = Lua::ToObject<Core::Object>(state, Argument(1));
    self->AddManagedObject(object, Lua::ToString(state, Argument(2)));
    return 0;
}

// A number (or a string that reads as one) is an index, any other string a name;
// pushes what the level finds, or nothing.
template <class Found, Found* (Level::*ByIndex)(std::uint32_t) const,
          Found* (Level::*ByName)(const Core::String&) const>
int GetByIndexOrName(lua_State* state)
{
    const Level* self = ToSelf<Level>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    Found* found = nullptr;
    if (lua_isnumber(state, Argument(1)) != 0) {
        const std::int64_t index = ToIndex(state, 1);
        found = index >= 0 && index <= UINT32_MAX ? (self->*ByIndex)(static_cast<std::uint32_t>(index)) : nullptr;
    } else {
        found = (self->*ByName)(Lua::ToString(state, Argument(1)));
    }
    return PushObjectOrNothing(state, found);
}

int CreateJukeBox(lua_State* state)
{
    Level* self = ToSelf<Level>(state);
    JukeBox* jukeBox = Lua::ToObject<JukeBox>(state, Argument(1));
    if (self != nullptr && jukeBox != nullptr) {
        self->SetJukeBox(jukeBox);
    }
    return 0;
}

int GetJukeBox(lua_State* state)
{
    const Level* self = ToSelf<Level>(state);
    return self != nullptr ? PushObjectOrNil(state, self->GetJukeBox()) : 0;
}

// Scripts run on the main thread only: one list serves every call.
std::vector<GameObject*>& ScratchList()
{
    static std::vector<GameObject*> objects;
    return objects;
}

int GetGameObjectsByName(lua_State* state)
{
    const Level* self = ToSelf<Level>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    std::vector<GameObject*>& objects = ScratchList();
    self->GetGameObjectsByName(Lua::ToString(state, Argument(1)), objects);
    return PushObjectOrNilList(state, objects);
}

// Without a name the objects of every layer; with one those of the name.
int GetGameObjects(lua_State* state)
{
    const Level* self = ToSelf<Level>(state);
    if (self == nullptr) {
        return 0;
    }
    if (HasArguments(state, 1)) {
        return GetGameObjectsByName(state);
    }
    std::vector<GameObject*>& objects = ScratchList();
    self->GetGameObjects(objects);
    return PushObjectOrNilList(state, objects);
}

const luaL_Reg kLevelMethods[] = {
    {"ObjectFunction", ObjectFunction<L>},
    {"AddManagedObject", AddManagedObject},
    {"SetName", Lua::SetMethod<L, &L::SetName, Lua::ToString>},
    {"GetName", Lua::GetStringMethod<L, &L::GetName>},
    {"AddLayer", CallWithObject<L, Layer, &L::AddLayer>},
    {"GetLayersCount", GetNumberMethod<L, &L::GetLayersCount>},
    {"GetLayer", GetByIndexOrName<Layer, &L::GetLayer, &L::GetLayerByName>},
    {"AddViewport", CallWithObject<L, Viewport, &L::AddViewport>},
    {"RemoveViewport", CallWithObject<L, Viewport, &L::RemoveViewport>},
    {"GetViewportsCount", GetNumberMethod<L, &L::GetViewportsCount>},
    {"GetViewport", GetByIndexOrName<Viewport, &L::GetViewport, &L::GetViewportByName>},
    {"CreateJukeBox", CreateJukeBox},
    {"GetJukeBox", GetJukeBox},
    {"SetClearBackBuffer", Lua::SetMethod<L, &L::SetClearBackBuffer, ToFlag>},
    {"GetClearBackBuffer", GetBooleanMethod<L, &L::GetClearBackBuffer>},
    {"SetClearColor", SetColorIfTable<L, &L::SetClearColor>},
    {"GetClearColor", GetColorMethod<L, &L::GetClearColor>},
    {"GetGameObjects", GetGameObjects},
    {"GetGameObjectsByName", GetGameObjectsByName},
    {"SetScript", Lua::SetMethod<L, &L::SetScript, Lua::ToString>},
    {"RunScript", CallMethod<L, &L::RunScript>},
    {nullptr, nullptr},
};

} // namespace LevelScript

const luaL_Reg* Level::ScriptMethods()
{
    return LevelScript::kLevelMethods;
}

} // namespace Zorvex
