// The jukebox's script constructor and script methods, in the convention
// of zorvex/Zorvex_ScriptBinding.h.

#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_ScriptBinding.h"

#include <lua.hpp>

namespace Zorvex {

namespace JukeboxScript {

// Only nil and false (and a missing value) read as false.
bool ToFlag(lua_State* state, int stackIndex)
{
    return lua_toboolean(state, stackIndex) != 0;
}

// Every string argument is a track path; other values name nothing.
std::vector<Core::String> ScriptTrackPaths(lua_State* state)
{
    std::vector<Core::String> paths;
    const int count = state != nullptr ? lua_gettop(state) : 0;
    for (int index = 1; index <= count; ++index) {
        if (lua_type(state, index) == LUA_TSTRING) {
            paths.emplace_back(lua_tostring(state, index));
        }
    }
    return paths;
}

// The index is optional: -1 (the first entry, or a random one with shuffle).
int PlayMusic(lua_State* state)
{
    JukeBox* jukeBox = Lua::ToSelf<JukeBox>(state);
    if (jukeBox == nullptr) {
        return 0;
    }
    const std::int32_t index = Lua::HasArguments(state, 1) ? Lua::ToInt32(state, Lua::Argument(1)) : -1;
    return Script::PushBoolean(state, jukeBox->PlayMusic(index));
}

int SetCurrentPlaylist(lua_State* state)
{
    JukeBox* jukeBox = Lua::ToSelf<JukeBox>(state);
    if (jukeBox == nullptr || !Lua::HasArguments(state, 1)) {
        return 0;
    }
    return Script::PushBoolean(state, jukeBox->SetCurrentPlaylist(Lua::ToString(state, Lua::Argument(1))));
}

// The time is optional: 0 sets the volume at the next Update.
int SetMusicVolume(lua_State* state)
{
    JukeBox* jukeBox = Lua::ToSelf<JukeBox>(state);
    if (jukeBox != nullptr && Lua::HasArguments(state, 1)) {
        const float seconds = Lua::HasArguments(state, 2) ? Lua::ToFloat(state, Lua::Argument(2)) : 0.0f;
        jukeBox->SetMusicVolume(Lua::ToFloat(state, Lua::Argument(1)), seconds);
    }
    return 0;
}

const luaL_Reg kJukeBoxImp[] = {
    {"PlayMusic", PlayMusic},
    {"SetCurrentPlaylist", SetCurrentPlaylist},
    {"StopMusic", Script::CallMethod<JukeBox, &JukeBox::StopMusic>},
    {"PauseMusic", Script::CallMethod<JukeBox, &JukeBox::PauseMusic>},
    {"RewindMusic", Script::CallMethod<JukeBox, &JukeBox::RewindMusic>},
    {"IsPlaying", Script::GetBooleanMethod<JukeBox, &JukeBox::IsPlaying>},
    {"SetMusicVolume", SetMusicVolume},
    {"GetMusicVolume", Lua::GetNumberMethod<JukeBox, &JukeBox::GetMusicVolume>},
    {"SetRepeat", Lua::SetMethod<JukeBox, &JukeBox::SetRepeat, ToFlag>},
    {"GetRepeat", Script::GetBooleanMethod<JukeBox, &JukeBox::GetRepeat>},
    {"SetShuffle", Lua::SetMethod<JukeBox, &JukeBox::SetShuffle, ToFlag>},
    {"GetShuffle", Script::GetBooleanMethod<JukeBox, &JukeBox::GetShuffle>},
    {"SetFadeTime", Lua::SetMethod<JukeBox, &JukeBox::SetFadeTime, Lua::ToFloat>},
    {"GetFadeTime", Lua::GetNumberMethod<JukeBox, &JukeBox::GetFadeTime>},
    {"GetCurrentTrack", Lua::GetNumberMethod<JukeBox, &JukeBox::GetCurrentTrack>},
    {"NextTrack", Script::CallMethod<JukeBox, &JukeBox::NextTrack>},
    {"PreviousTrack", Script::CallMethod<JukeBox, &JukeBox::PreviousTrack>},
    {nullptr, nullptr},
};

} // namespace JukeboxScript

JukeBox::JukeBox(lua_State* state) : JukeBox(JukeboxScript::ScriptTrackPaths(state)) {}

const luaL_Reg* JukeBox::ScriptMethods()
{
    return JukeboxScript::kJukeBoxImp;
}

} // namespace Zorvex
