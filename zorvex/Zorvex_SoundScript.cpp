// The sound object's script constructor and its own script methods, in the convention of
// zorvex/Zorvex_ScriptMethods.h.

#include "zorvex/Zorvex_ObjectScript.h"
#include "zorvex/Zorvex_ScriptMethods.h"
#include "zorvex/Zorvex_Sound.h"

#include <lua.hpp>

namespace Zorvex {

namespace {

using namespace Script;

// Script constructor arguments that are missing or of another kind take their
// default: nothing here raises a script error half-way through a constructor.
float NumberOr(lua_State* state, int stackIndex, float fallback)
{
    return lua_isnumber(state, stackIndex) ? static_cast<float>(lua_tonumber(state, stackIndex)) : fallback;
}

std::int32_t IntegerOr(lua_State* state, int stackIndex, std::int32_t fallback)
{
    return lua_isnumber(state, stackIndex) ? ToInteger<std::int32_t>(state, stackIndex) : fallback;
}

Core::String StringOr(lua_State* state, int stackIndex)
{
    return lua_isstring(state, stackIndex) ? Core::String(lua_tostring(state, stackIndex)) : Core::String();
}

int GetFileName(lua_State* state)
{
    const Sound* sound = ToSelf<Sound>(state);
    if (sound == nullptr) {
        return 0;
    }
    lua_pushstring(state, sound->GetFileName().c_str());
    return 1;
}

// The restart flag is optional and false by default.
int Play(lua_State* state)
{
    Sound* sound = ToSelf<Sound>(state);
    return sound != nullptr ? PushFlag(state, sound->Play(lua_toboolean(state, Argument(1)) != 0)) : 0;
}

int Clone(lua_State* state)
{
    const Sound* sound = ToSelf<Sound>(state);
    return sound != nullptr ? PushObject(state, static_cast<Sound*>(sound->Clone())) : 0;
}

const luaL_Reg SoundImp[] = {
    {"GetFileName", GetFileName},
    {"Play", Play},
    {"Stop", Call<Sound, &Sound::Stop>},
    {"Pause", Call<Sound, &Sound::Pause>},
    {"Rewind", Call<Sound, &Sound::Rewind>},
    {"IsPlaying", GetFlag<Sound, &Sound::IsPlaying>},
    {"SetVolume", CallWithNumber<Sound, &Sound::SetVolume>},
    {"GetVolume", GetNumber<Sound, &Sound::GetVolume>},
    {"SetPitch", CallWithNumber<Sound, &Sound::SetPitch>},
    {"GetPitch", GetNumber<Sound, &Sound::GetPitch>},
    {"SetIntensity", CallWithNumber<Sound, &Sound::SetIntensity>},
    {"GetIntensity", GetNumber<Sound, &Sound::GetIntensity>},
    {"SetLooping", SetFlag<Sound, &Sound::SetLooping>},
    {"GetLooping", GetFlag<Sound, &Sound::GetLooping>},
    {"Clone", Clone},
    {nullptr, nullptr},
};

} // namespace

Sound::Sound(lua_State* state) : GameObject(state)
{
    if (state == nullptr || lua_gettop(state) < 1) {
        return;
    }
    Initialize(StringOr(state, 1), IntegerOr(state, 2, kAtListener),
               NumberOr(state, 3, kDefaultIntensity), lua_toboolean(state, 4) != 0, NumberOr(state, 5, 0.0f),
               lua_toboolean(state, 6) != 0);
}

const luaL_Reg* Sound::ScriptMethods()
{
    return SoundImp;
}

void Sound::CallOnCloneScript(Sound& clone) const
{
    lua_State* state = GetScriptState();
    if (!HasScript() || state == nullptr) {
        return;
    }
    clone.PushToScript(state);
    CallGlobal(state, "OnClone", 1);
}

} // namespace Zorvex
