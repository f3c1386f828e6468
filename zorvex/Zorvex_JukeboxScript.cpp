// The jukebox's script constructor and script methods, in the convention
// of zorvex/Zorvex_ScriptMethods.h.

#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_ScriptMethods.h"

#include <lua.hpp>

namespace Zorvex {

namespace {

using namespace Script;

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
    JukeBox* jukeBox = ToSelf<JukeBox>(state);
    if (jukeBox == nullptr) {
        return 0;
    }
    const std::int32_t index = HasArguments(state, 1) ? ToInteger<std::int32_t>(state, Argument(1)) : -1;
    return PushFlag(state, jukeBox->PlayMusic(index));
}

int SetCurrentPlaylist(lua_State* state)
{
    JukeBox* jukeBox = ToSelf<JukeBox>(state);
    if (jukeBox == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const char* name = luaL_checkstring(state, Argument(1));
    return PushFlag(state, jukeBox->SetCurrentPlaylist(Core::String(name)));
}

// The time is optional: 0 sets the volume at the next Update.
int SetMusicVolume(lua_State* state)
{
    JukeBox* jukeBox = ToSelf<JukeBox>(state);
    if (jukeBox != nullptr && HasArguments(state, 1)) {
        const float seconds = HasArguments(state, 2) ? ToFloat(state, Argument(2)) : 0.0f;
        jukeBox->SetMusicVolume(ToFloat(state, Argument(1)), seconds);
    }
    return 0;
}

const luaL_Reg JukeBoxImp[] = {
    {"PlayMusic", PlayMusic},
    {"SetCurrentPlaylist", SetCurrentPlaylist},
    {"StopMusic", Call<JukeBox, &JukeBox::StopMusic>},
    {"PauseMusic", Call<JukeBox, &JukeBox::PauseMusic>},
    {"RewindMusic", Call<JukeBox, &JukeBox::RewindMusic>},
    {"IsPlaying", GetFlag<JukeBox, &JukeBox::IsPlaying>},
    {"SetMusicVolume", SetMusicVolume},
    {"GetMusicVolume", GetNumber<JukeBox, &JukeBox::GetMusicVolume>},
    {"SetRepeat", SetFlag<JukeBox, &JukeBox::SetRepeat>},
    {"GetRepeat", GetFlag<JukeBox, &JukeBox::GetRepeat>},
    {"SetShuffle", SetFlag<JukeBox, &JukeBox::SetShuffle>},
    {"GetShuffle", GetFlag<JukeBox, &JukeBox::GetShuffle>},
    {"SetFadeTime", CallWithNumber<JukeBox, &JukeBox::SetFadeTime>},
    {"GetFadeTime", GetNumber<JukeBox, &JukeBox::GetFadeTime>},
    {"GetCurrentTrack", GetNumber<JukeBox, &JukeBox::GetCurrentTrack>},
    {"NextTrack", Call<JukeBox, &JukeBox::NextTrack>},
    {"PreviousTrack", Call<JukeBox, &JukeBox::PreviousTrack>},
    {nullptr, nullptr},
};

} // namespace

JukeBox::JukeBox(lua_State* state) : JukeBox(ScriptTrackPaths(state)) {}

const luaL_Reg* JukeBox::ScriptMethods()
{
    return JukeBoxImp;
}

} // namespace Zorvex
