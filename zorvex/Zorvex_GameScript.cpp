// Switching the game's scripts on and off, and the game's script methods ("Game")
// in the convention of zorvex/Zorvex_ScriptBinding.h.

#include "zorvex/Zorvex_Game.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_Contacts.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ObjectScript.h"
#include "zorvex/Zorvex_ScriptBinding.h"
#include "zorvex/Zorvex_ScriptClasses.h"
#include "zorvex/Zorvex_ScriptPush.h"

#include <lua.hpp>

#include <vector>

namespace Zorvex {

// Starts the global script engine and installs the script classes into its state. A second call
// does nothing, and so does a call made while a global state already exists, so the classes are
// installed at most once for each engine started here.
void Game::EnableScripts()
{
    // Both the flag and the global state are checked. If some other code made the state, scripts
    // stay off here, the flag stays false, and ShutdownScripts will not close that engine.
    if (scriptsEnabled_ || Lua::GetGlobalState() != nullptr) {
        return;
    }
    Lua::InitializeScriptEngine();
    // This must follow InitializeScriptEngine, because the classes go into the state it has just
    // made.
    InstallScriptClasses(Lua::GetGlobalState());
    scriptsEnabled_ = true;
}

// After the level's objects have deleted their scripts.
void Game::ShutdownScripts()
{
    // Only an engine that EnableScripts started is shut down. A second call, or a call with no
    // EnableScripts before it, does nothing.
    if (scriptsEnabled_) {
        Lua::ShutdownScriptEngine();
        scriptsEnabled_ = false;
    }
}

namespace GameScript {

using namespace Script;
using G = Game;

// The game has no script of its own: the function name is checked, nothing is called.
int ObjectFunction(lua_State* state)
{
    return ToSelf<Game>(state) != nullptr ? Lua::CallObjectFunction(nullptr, state) : 0;
}

// Reads one argument as a string. With no argument, or with a self that is not a Game, the title
// is unchanged and no values are returned.
int SetTitle(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->SetTitle(Lua::ToString(state, Argument(1)).c_str());
    }
    return 0;
}

int GetTitle(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self == nullptr) {
        return 0;
    }
    // lua_pushstring copies the text into Lua, so the game's buffer need not outlive the call. A
    // null pointer is pushed as nil.
    lua_pushstring(state, self->GetTitle());
    return 1;
}

// The icon file must lie inside the game's folder.
int SetIcon(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const Core::String path = GetGameFilePath(Lua::ToString(state, Argument(1)));
    // An empty result from GetGameFilePath marks a rejected file, so the icon stays as it was.
    if (!path.empty()) {
        self->SetIcon(path.c_str());
    }
    return 0;
}

int GetIcon(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self == nullptr) {
        return 0;
    }
    lua_pushstring(state, self->GetIcon());
    return 1;
}

// Nil before the first level and after Exit.
int GetCurrentLevel(lua_State* state)
{
    const Game* self = ToSelf<Game>(state);
    return self != nullptr ? PushObjectOrNil(state, self->GetCurrentLevel()) : 0;
}

// A number (or a string that reads as one) is an index, any other string a level name.
int GoToLevel(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    // lua_isnumber is nonzero for numbers and numeric strings. So both 3 and "3" take the index
    // branch below, and "Intro" goes to GoToLevelByName.
    if (lua_isnumber(state, Argument(1)) == 0) {
        self->GoToLevelByName(Lua::ToString(state, Argument(1)));
        return 0;
    }
    const std::int64_t index = ToIndex(state, 1);
    // The range is checked before narrowing: -1 or 5000000000 would wrap in the uint32 cast. Such
    // values are dropped, and the level does not change.
    if (index >= 0 && index <= UINT32_MAX) {
        self->GoToLevel(static_cast<std::uint32_t>(index));
    }
    return 0;
}

// Pushes what the getter answers through the object's push operation; nil for none.
template <auto Getter>
int GetEngine(lua_State* state)
{
    // Getter is a const member pointer fixed at compile time. The table makes one instance each
    // for the collision, physics and network engines, the keyboard and the mouse.
    const Game* self = ToSelf<Game>(state);
    return self != nullptr ? PushObjectOrNil(state, (self->*Getter)()) : 0;
}

int AddCollisionAssets(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    // A first argument that is not a CollisionActor gives nullptr, and the call is skipped. That
    // covers a missing argument as well, so no count check is made.
    auto* actor = Lua::ToObject<Collision2D::CollisionActor>(state, Argument(1));
    if (self != nullptr && actor != nullptr) {
        self->AddCollisionAssets(actor);
    }
    return 0;
}

int GetCollisionAssets(lua_State* state)
{
    const Game* self = ToSelf<Game>(state);
    return self != nullptr ? PushObjectOrNilList(state, self->GetCollisionAssets()) : 0;
}

// Whether the layer started is not told.
int NetworkStart(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->NetworkStart(Lua::ToString(state, Argument(1)));
    }
    return 0;
}

int HostNetworkGame(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self == nullptr || !HasArguments(state, 4)) {
        return 0;
    }
    const Core::String sessionName = Lua::ToString(state, Argument(1));
    const Core::String playerName = Lua::ToString(state, Argument(2));
    const Core::String password = Lua::ToString(state, Argument(3));
    const std::int32_t maxPlayers = Lua::ToInt32(state, Argument(4));
    // Returns one boolean with the game's answer. A missing argument or a non-Game self returns no
    // values, which a script sees as nil rather than false.
    return PushBoolean(state, self->HostNetworkGame(sessionName, playerName, password, maxPlayers));
}

// The session is a record that "GetOnlineSession" gave.
int JoinNetworkGame(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self == nullptr || !HasArguments(state, 3)) {
        return 0;
    }
    const Core::String playerName = Lua::ToString(state, Argument(1));
    const QelBroadcast* session = Lua::ToObject<QelBroadcast>(state, Argument(2));
    const Core::String password = Lua::ToString(state, Argument(3));
    // A second argument that is not a session record gives nullptr. The join is then skipped and
    // nothing is returned, so session is dereferenced only when it is set.
    return session != nullptr ? PushBoolean(state, self->JoinNetworkGame(playerName, *session, password)) : 0;
}

// A copy of the session record that lives in its userdata; nothing past the last session.
int GetOnlineSession(lua_State* state)
{
    const Game* self = ToSelf<Game>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    QelBroadcast session;
    // session is filled only when the game's lookup succeeds. On failure nothing is pushed.
    if (!self->GetOnlineSession(Lua::ToInt32(state, Argument(1)), session)) {
        return 0;
    }
    return Lua::PushQelBroadcastCopy(state, session);
}

// Save, Load, ReplayRecordingStart and ReplayStart: one name, checked by the game.
template <void (Game::*Operation)(const Core::String&)>
int CallWithName(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        (self->*Operation)(Lua::ToString(state, Argument(1)));
    }
    return 0;
}

// The saved games or the replays as a list table; nothing when there are none.
template <void (Game::*List)(std::vector<Core::String>&) const>
int GetNames(lua_State* state)
{
    const Game* self = ToSelf<Game>(state);
    if (self == nullptr) {
        return 0;
    }
    std::vector<Core::String> names;
    (self->*List)(names);
    if (names.empty()) {
        return 0;
    }
    // Each name goes through the lambda, which pushes it as a string on the state that PushList
    // passes in.
    return PushList(state, names, [](lua_State* target, const Core::String& name) { Lua::PushString(target, name); });
}

int SetDesiredFrameRate(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        // luaL_checknumber raises a Lua error when argument 1 is not a number or a numeric string.
        // Most other methods here ignore bad input instead.
        self->SetFrameRate(luaL_checknumber(state, Argument(1)));
    }
    return 0;
}

int SetOneWayCollision(lua_State* state)
{
    if (ToSelf<Game>(state) != nullptr && HasArguments(state, 1)) {
        // The flag goes to the free function Zorvex::SetOneWayCollision, not to self. The Game
        // check only guards the call.
        Zorvex::SetOneWayCollision(ToFlag(state, Argument(1)));
    }
    return 0;
}

int AddManagedObject(lua_State* state)
{
    Game* self = ToSelf<Game>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    // object is nullptr when argument 1 is not a Core::Object. It is passed on as it is, so
    // AddManagedObject decides what a null object means.
    auto* object = Lua::ToObject<Core::Object>(state, Argument(1));
    self->AddManagedObject(object, Lua::ToString(state, Argument(2)));
    return 0;
}

// Method table for the binding layer, ended by the {nullptr, nullptr} entry that luaL_Reg arrays
// need. Several script names differ from the members they reach: LockFrameRate sets the fixed
// frame rate, and ToggleFullScreen sets a flag while AutoToggleFullScreen flips it. Exit calls
// Quit, GetCurrentFrameRate reads GetFPS, and GetSoundEngine and GetSceneGraph are bound to
// DoNothing.
const luaL_Reg kGameMethods[] = {
    {"ObjectFunction", ObjectFunction},
    {"SetTitle", SetTitle},
    {"GetTitle", GetTitle},
    {"SetIcon", SetIcon},
    {"GetIcon", GetIcon},
    {"GetDirectory", Lua::GetStringMethod<G, &G::GetDirectory>},
    {"GetExecutableName", Lua::GetStringMethod<G, &G::GetExecutableName>},
    {"GetExecutableNameNoExtension", Lua::GetStringMethod<G, &G::GetExecutableNameNoExtension>},
    {"GetCurrentLevel", GetCurrentLevel},
    {"GetCurrentLevelIndex", GetNumberMethod<G, &G::GetCurrentLevelIndex>},
    {"GetLevelsCount", GetNumberMethod<G, &G::GetLevelsCount>},
    {"GoToLevel", GoToLevel},
    {"GoToNextLevel", CallMethod<G, &G::GoToNextLevel>},
    {"GoToPreviousLevel", CallMethod<G, &G::GoToPreviousLevel>},
    {"GoToLastLevel", CallMethod<G, &G::GoToLastLevel>},
    {"GoToFirstLevel", CallMethod<G, &G::GoToFirstLevel>},
    {"GoToStartingLevel", CallMethod<G, &G::GoToStartingLevel>},
    {"RestartLevel", CallMethod<G, &G::RestartLevel>},
    {"Save", CallWithName<&G::Save>},
    {"Load", CallWithName<&G::Load>},
    {"GetCollisionEngine", GetEngine<&G::GetCollisionEngine>},
    {"GetPhysicsEngine", GetEngine<&G::GetPhysicsEngine>},
    {"GetSoundEngine", DoNothing},
    {"GetNetworkEngine", GetEngine<&G::GetNetworkEngine>},
    {"GetSceneGraph", DoNothing},
    {"SetMasterVolume", CallWithNumber<G, &G::SetMasterVolume>},
    {"GetMasterVolume", GetNumberMethod<G, &G::GetMasterVolume>},
    {"GetResolutionWidth", GetNumberMethod<G, &G::GetResolutionWidth>},
    {"GetResolutionHeight", GetNumberMethod<G, &G::GetResolutionHeight>},
    {"AddCollisionAssets", AddCollisionAssets},
    {"GetCollisionAssets", GetCollisionAssets},
    {"NetworkStart", NetworkStart},
    {"NetworkShutdown", CallForBoolean<G, &G::NetworkShutdown>},
    {"HostNetworkGame", HostNetworkGame},
    {"JoinNetworkGame", JoinNetworkGame},
    {"IsNetworkGame", GetBooleanMethod<G, &G::IsNetworkGame>},
    {"IsServer", GetBooleanMethod<G, &G::IsServer>},
    {"GetOnlineSessionsCount", GetNumberMethod<G, &G::GetOnlineSessionsCount>},
    {"GetOnlineSession", GetOnlineSession},
    {"ReplayRecordingStart", CallWithName<&G::ReplayRecordingStart>},
    {"ReplayRecordingStop", CallMethod<G, &G::ReplayRecordingStop>},
    {"ReplayStart", CallWithName<&G::ReplayStart>},
    {"ReplayStop", CallMethod<G, &G::ReplayStop>},
    {"SetDesiredFrameRate", SetDesiredFrameRate},
    {"LockFrameRate", Lua::SetMethod<G, &G::SetFixedFrameRate, ToFlag>},
    {"IsFrameRateLocked", GetBooleanMethod<G, &G::IsFixedFrameRate>},
    {"GetDesiredFrameRate", GetNumberMethod<G, &G::GetFrameRate>},
    {"GetCurrentFrameRate", GetNumberMethod<G, &G::GetFPS>},
    {"GetKeyboard", GetEngine<&G::GetKeyboard>},
    {"GetMouse", GetEngine<&G::GetMouse>},
    {"SetVSync", Lua::SetMethod<G, &G::SetVSync, ToFlag>},
    {"IsVSync", GetBooleanMethod<G, &G::IsVSync>},
    {"ToggleFullScreen", Lua::SetMethod<G, &G::SetFullScreen, ToFlag>},
    {"IsFullScreen", GetBooleanMethod<G, &G::IsFullScreen>},
    {"AutoToggleFullScreen", CallMethod<G, &G::ToggleFullScreen>},
    {"Exit", CallMethod<G, &G::Quit>},
    {"GetReplayFiles", GetNames<&G::GetReplayFiles>},
    {"GetSavedGames", GetNames<&G::GetSavedGames>},
    {"SetOneWayCollision", SetOneWayCollision},
    {"AddManagedObject", AddManagedObject},
    {nullptr, nullptr},
};

} // namespace GameScript

const luaL_Reg* Game::ScriptMethods()
{
    // The table is static and lives for the whole program, so callers may keep this pointer.
    return GameScript::kGameMethods;
}

} // namespace Zorvex
