// The sound object's script constructor and its own script methods, in the convention
// of zorvex/Zorvex_ScriptBinding.h.

#include "script/Lua_Script.h"
#include "zorvex/Zorvex_ObjectScript.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_ScriptBinding.h"

#include <lua.hpp>

namespace Zorvex {

namespace SoundScript {

// Script constructor arguments that are missing or of another kind take their
// default: nothing here raises a script error half-way through a constructor.
float NumberOr(lua_State* state, int stackIndex, float fallback)
{
    // lua_isnumber also accepts strings that convert to numbers, so "3" is read as 3.
    return lua_isnumber(state, stackIndex) ? static_cast<float>(lua_tonumber(state, stackIndex)) : fallback;
}

std::int32_t IntegerOr(lua_State* state, int stackIndex, std::int32_t fallback)
{
    return lua_isnumber(state, stackIndex) ? Lua::ToInt32(state, stackIndex) : fallback;
}

// lua_isstring also accepts numbers, which then arrive as their string form; anything else gives
// an empty path.
Core::String StringOr(lua_State* state, int stackIndex)
{
    return lua_isstring(state, stackIndex) ? Core::String(lua_tostring(state, stackIndex)) : Core::String();
}

// The restart flag is optional and false by default.
int Play(lua_State* state)
{
    Sound* sound = Lua::ToSelf<Sound>(state);
    // Answers no value when self is not a sound; otherwise the boolean from Sound::Play with the
    // optional restart flag.
    return sound != nullptr ? Script::PushBoolean(state, sound->Play(Script::ToFlag(state, Lua::Argument(1)))) : 0;
}

// Terminated by the null pair, as luaL_Reg lists require; Play is the only entry written out by
// hand because of its optional flag.
const luaL_Reg kSoundImp[] = {
    {"ObjectFunction", Script::ObjectFunction<Sound>},
    {"Destroy", Script::CallMethod<Sound, &Sound::Destroy>},
    {"SaveNetworkData", Script::SaveNetworkData},
    {"LoadNetworkData", Script::LoadNetworkData},
    {"GetFileName", Lua::GetStringMethod<Sound, &Sound::GetFileName>},
    {"Play", Play},
    {"Stop", Script::CallMethod<Sound, &Sound::Stop>},
    {"Pause", Script::CallMethod<Sound, &Sound::Pause>},
    {"Rewind", Script::CallMethod<Sound, &Sound::Rewind>},
    {"IsPlaying", Script::GetBooleanMethod<Sound, &Sound::IsPlaying>},
    {"SetVolume", Lua::SetMethod<Sound, &Sound::SetVolume, Lua::ToFloat>},
    {"GetVolume", Lua::GetNumberMethod<Sound, &Sound::GetVolume>},
    {"SetPitch", Lua::SetMethod<Sound, &Sound::SetPitch, Lua::ToFloat>},
    {"GetPitch", Lua::GetNumberMethod<Sound, &Sound::GetPitch>},
    {"SetIntensity", Lua::SetMethod<Sound, &Sound::SetIntensity, Lua::ToFloat>},
    {"GetIntensity", Lua::GetNumberMethod<Sound, &Sound::GetIntensity>},
    {"SetLooping", Lua::SetMethod<Sound, &Sound::SetLooping, Script::ToFlag>},
    {"GetLooping", Script::GetBooleanMethod<Sound, &Sound::GetLooping>},
    {"Clone", Script::Clone<Sound>},
    {nullptr, nullptr},
};

} // namespace SoundScript

Sound::Sound(lua_State* state) : GameObject(state)
{
    // With no argument, or no state, the base object is built but Initialize never runs, so there
    // is no resource.
    if (state == nullptr || lua_gettop(state) < 1) {
        return;
    }
    // Each argument is read by position with its fallback: ("a.wav", 1) gives mode 1, intensity
    // 10, looping false, split 0, not static.
    Initialize(SoundScript::StringOr(state, 1), SoundScript::IntegerOr(state, 2, kAtListener), SoundScript::NumberOr(state, 3, kDefaultIntensity),
               Script::ToFlag(state, 4), SoundScript::NumberOr(state, 5, 0.0f), Script::ToFlag(state, 6));
}

const luaL_Reg* Sound::ScriptMethods()
{
    // Built on first call and kept for the program's life, so the returned pointer stays valid.
    static const std::vector<luaL_Reg> methods = Script::ComposeGameObjectMethods(SoundScript::kSoundImp, false);
    return methods.data();
}

void Sound::CallOnCloneScript(Sound& clone) const
{
    LuaScript* script = GetScript();
    if (!HasScript() || script == nullptr) {
        return;
    }
    // The clone must be on the script's stack before the call, which takes it as its one argument.
    clone.PushToScript(script->GetLuaState());
    CallGlobal(*script, "OnClone", 1);
}

} // namespace Zorvex
