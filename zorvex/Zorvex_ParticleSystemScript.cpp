// The particle system's script constructor and its own script methods, in the
// convention of zorvex/Zorvex_ScriptBinding.h. The game object's methods stand beside
// these in the "ParticleSystem" table.

#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_ScriptBinding.h"
#include "zorvex/Zorvex_Viewport.h"

#include <lua.hpp>

namespace Zorvex {

namespace ParticleSystemScript {

// The constructor's gravity table; (0, 0) for anything else, also for a table whose
// fields are not numbers (nothing here raises a script error).
Math::Vector2D GravityArgument(lua_State* state, int stackIndex)
{
    Math::Vector2D gravity;
    Script::ReadPointsSafely(state, stackIndex, 1, &gravity);
    return gravity;
}

// Anything but a number reads as 0.
float NumberOr0(lua_State* state, int stackIndex)
{
    // lua_isnumber also accepts a string convertible to a number, so "2.5" reads as 2.5;
    // lua_tonumber's double is then narrowed to float.
    return lua_isnumber(state, stackIndex) ? static_cast<float>(lua_tonumber(state, stackIndex)) : 0.0f;
}

} // namespace ParticleSystemScript

// Script construction. With no state, or with fewer than four arguments, only the base is built
// and Initialize is never called.
ParticleSystem::ParticleSystem(lua_State* state) : ParticleSystemBase(state)
{
    if (state == nullptr || lua_gettop(state) < 4) {
        return;
    }
    // lua_tostring gives null for anything but a string or number; a null result is passed on as
    // the empty path.
    const char* texturePath = lua_tostring(state, 1);
    // A non-number second argument gives a particle count of 0.
    const std::int32_t count = lua_isnumber(state, 2) ? Lua::ToInteger<std::int32_t>(state, 2) : 0;
    // Arguments in order: texture path, count, a number (0 unless numeric), then the gravity
    // table.
    Initialize(texturePath != nullptr ? texturePath : "", count, ParticleSystemScript::NumberOr0(state, 3), ParticleSystemScript::GravityArgument(state, 4));
}

// The particle system's script methods.

namespace ParticleSystemScript {

using namespace Script;
using PS = ParticleSystem;

// The factor given, or 0 without one.
template <auto Setter>
int SetBlendFactor(lua_State* state)
{
    // Shared by SetSrcBlendFactor and SetDstBlendFactor; the member pointer Setter picks which
    // factor receives the int32.
    PS* self = ToSelf<PS>(state);
    if (self != nullptr) {
        (self->*Setter)(HasArguments(state, 1) ? Lua::ToInt32(state, Argument(1)) : 0);
    }
    // Returning 0 gives the script no results.
    return 0;
}

// A viewport number, or a viewport; nothing for any other value.
int IsInViewport(lua_State* state)
{
    const PS* self = ToSelf<PS>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    // A number is tested first, so an index is never tried as an object. Any other value is tried
    // as a Viewport, and a failed lookup returns no result rather than false.
    if (lua_type(state, Argument(1)) == LUA_TNUMBER) {
        return PushBoolean(state, self->IsInViewportByIndex(Lua::ToInt32(state, Argument(1))));
    }
    const Viewport* viewport = Lua::ToObject<Viewport>(state, Argument(1));
    return viewport != nullptr ? PushBoolean(state, self->IsInViewport(viewport)) : 0;
}

// Anything but an emitter changes nothing.
int SetEmitter(lua_State* state)
{
    PS* self = ToSelf<PS>(state);
    // The emitter is read before self is checked; a null value for either leaves the system
    // unchanged.
    ParticleEmitter* emitter = Lua::ToObject<ParticleEmitter>(state, Argument(1));
    if (self != nullptr && emitter != nullptr) {
        self->SetEmitter(emitter);
    }
    return 0;
}

int GetEmitter(lua_State* state)
{
    const PS* self = ToSelf<PS>(state);
    // A null self gives the script no result; otherwise PushObjectOrNothing handles the emitter.
    return self != nullptr ? PushObjectOrNothing(state, self->GetEmitter()) : 0;
}

template <void (PS::*Getter)(float&, float&) const>
int GetTwoNumbers(lua_State* state)
{
    const PS* self = ToSelf<PS>(state);
    if (self == nullptr) {
        return 0;
    }
    // Both start at 0, so the pushed pair is defined even if the getter leaves one of them
    // untouched.
    float minimum = 0.0f;
    float maximum = 0.0f;
    (self->*Getter)(minimum, maximum);
    // Pushed in getter order, so the script receives the first value then the second as two return
    // values.
    lua_pushnumber(state, minimum);
    lua_pushnumber(state, maximum);
    return 2;
}

// Two tables read by Read; nothing unless both arguments are tables.
template <class Value, Value (*Read)(lua_State*, int), void (PS::*Setter)(const Value&, const Value&)>
int SetTwoValues(lua_State* state)
{
    PS* self = ToSelf<PS>(state);
    if (self == nullptr || !HasArguments(state, 2) || !IsTable(state, Argument(1)) || !IsTable(state, Argument(2))) {
        return 0;
    }
    // The first table is read into a local before the call, which fixes the order of the two
    // reads; C++ leaves the order of a call's arguments unspecified.
    const Value first = Read(state, Argument(1));
    (self->*Setter)(first, Read(state, Argument(2)));
    return 0;
}

template <class Value, int (*Push)(lua_State*, const Value&), void (PS::*Getter)(Value&, Value&) const>
int GetTwoValues(lua_State* state)
{
    const PS* self = ToSelf<PS>(state);
    if (self == nullptr) {
        return 0;
    }
    // The values start from Value's default constructor before the getter fills them.
    Value first;
    Value second;
    (self->*Getter)(first, second);
    Push(state, first);
    Push(state, second);
    // The count 2 stands for the two Push calls; the counts the Push calls return are not used.
    return 2;
}

int SetParticleDirection(lua_State* state)
{
    PS* self = ToSelf<PS>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        // The direction is read as an int32. With no argument nothing changes, whereas
        // SetBlendFactor sets 0.
        self->SetParticleDirection(Lua::ToInt32(state, Argument(1)));
    }
    return 0;
}

// Names the script sees on a ParticleSystem, each bound to a handler. The rest are the binding's
// generic templates, each instantiated with a member pointer. The {nullptr, nullptr} entry ends
// the list, as luaL_Reg arrays require.
const luaL_Reg kParticleSystemMethods[] = {
    {"ObjectFunction", ObjectFunction<PS>},
    {"SaveNetworkData", SaveNetworkData},
    {"LoadNetworkData", LoadNetworkData},
    {"SetSrcBlendFactor", SetBlendFactor<&PS::SetSrcBlendFactor>},
    {"GetSrcBlendFactor", GetNumberMethod<PS, &PS::GetSrcBlendFactor>},
    {"SetDstBlendFactor", SetBlendFactor<&PS::SetDstBlendFactor>},
    {"GetDstBlendFactor", GetNumberMethod<PS, &PS::GetDstBlendFactor>},
    {"IsInViewport", IsInViewport},
    {"SetHUDObject", Lua::SetMethod<PS, &PS::SetHUDObject, ToFlag>},
    {"IsHUDObject", GetBooleanMethod<PS, &PS::IsHUDObject>},
    {"SetUseLocalCoordinates", Lua::SetMethod<PS, &PS::SetUseLocalCoordinates, ToFlag>},
    {"GetUseLocalCoordinates", GetBooleanMethod<PS, &PS::GetUseLocalCoordinates>},
    {"SetEmitter", SetEmitter},
    {"GetEmitter", GetEmitter},
    {"SetGravity", CallWithVector<PS, &PS::SetGravity>},
    {"GetGravity", GetVector<PS, &PS::GetGravity, Lua::PushVector2D>},
    {"SetEmissionRate", CallWithTwoNumbers<PS, &PS::SetEmissionRate>},
    {"GetEmissionRate", GetTwoNumbers<&PS::GetEmissionRate>},
    {"SetRecycleParticles", Lua::SetMethod<PS, &PS::SetRecycleParticles, ToFlag>},
    {"GetRecycleParticles", GetBooleanMethod<PS, &PS::GetRecycleParticles>},
    {"SetDestroyIfNotRecycling", Lua::SetMethod<PS, &PS::SetDestroyIfNotRecycling, ToFlag>},
    {"GetDestroyIfNotRecycling", GetBooleanMethod<PS, &PS::GetDestroyIfNotRecycling>},
    {"SetParticleStartingColor", SetTwoValues<Math::Color, Lua::ToColor, &PS::SetParticleStartingColor>},
    {"GetParticleStartingColor", GetTwoValues<Math::Color, Lua::PushColor, &PS::GetParticleStartingColor>},
    {"SetParticleEndingColor", SetTwoValues<Math::Color, Lua::ToColor, &PS::SetParticleEndingColor>},
    {"GetParticleEndingColor", GetTwoValues<Math::Color, Lua::PushColor, &PS::GetParticleEndingColor>},
    {"SetParticleLifeTime", CallWithTwoNumbers<PS, &PS::SetParticleLifeTime>},
    {"GetParticleLifeTime", GetTwoNumbers<&PS::GetParticleLifeTime>},
    {"SetParticleRotationSpeed", CallWithTwoNumbers<PS, &PS::SetParticleRotationSpeed>},
    {"GetParticleRotationSpeed", GetTwoNumbers<&PS::GetParticleRotationSpeed>},
    {"SetParticleSpeed", CallWithTwoNumbers<PS, &PS::SetParticleSpeed>},
    {"GetParticleSpeed", GetTwoNumbers<&PS::GetParticleSpeed>},
    {"SetParticleStartingScale", SetTwoValues<Math::Vector2D, Lua::ToVector2D, &PS::SetParticleStartingScale>},
    {"GetParticleStartingScale", GetTwoValues<Math::Vector2D, Lua::PushVector2D, &PS::GetParticleStartingScale>},
    {"SetParticleEndingScale", SetTwoValues<Math::Vector2D, Lua::ToVector2D, &PS::SetParticleEndingScale>},
    {"GetParticleEndingScale", GetTwoValues<Math::Vector2D, Lua::PushVector2D, &PS::GetParticleEndingScale>},
    {"SetParticleDirection", SetParticleDirection},
    {"GetParticleDirection", GetNumberMethod<PS, &PS::GetParticleDirection>},
    {"Reset", CallMethod<PS, &PS::Reset>},
    {"Clone", Clone<PS>},
    {"WarmUp", CallWithNumber<PS, &PS::WarmUp>},
    {nullptr, nullptr},
};

} // namespace ParticleSystemScript

const luaL_Reg* ParticleSystem::ScriptMethods()
{
    // Composed once, on the first call; the function-local static is initialised thread-safely. It
    // merges this table with the game object's methods, and because the vector is never changed
    // afterwards, the returned pointer stays valid.
    static const std::vector<luaL_Reg> methods = ParticleSystemScript::ComposeGameObjectMethods(ParticleSystemScript::kParticleSystemMethods, false);
    return methods.data();
}

} // namespace Zorvex
