// The emitters' scripts: loading them, the calls into them, the script copy of Clone,
// the script constructors of the shape emitters and the six script methods of every
// emitter class, in the convention of zorvex/Zorvex_ScriptBinding.h.

#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_CircleEmitter.h"
#include "zorvex/Zorvex_DiskEmitter.h"
#include "zorvex/Zorvex_FilledRectangleEmitter.h"
#include "zorvex/Zorvex_LineEmitter.h"
#include "zorvex/Zorvex_ObjectScript.h"
#include "zorvex/Zorvex_ParticleEmitter.h"
#include "zorvex/Zorvex_PointEmitter.h"
#include "zorvex/Zorvex_RectangleEmitter.h"
#include "zorvex/Zorvex_ScriptBinding.h"

#include <lua.hpp>

namespace Zorvex {

namespace ParticleEmitterScript {

// Script constructor arguments that are missing or of another kind take their
// default: nothing here raises a script error half-way through a constructor.
float NumberOr(lua_State* state, int stackIndex, float fallback)
{
    // lua_isnumber also accepts a string that converts to a number, so "2.5" gives 2.5; nil,
    // tables and other strings give the fallback.
    return lua_isnumber(state, stackIndex) ? static_cast<float>(lua_tonumber(state, stackIndex)) : fallback;
}

// A point table, or (0, 0) for anything else (also for a table whose fields are not
// numbers: nothing here raises a script error).
Math::Point2D PointOr(lua_State* state, int stackIndex)
{
    Math::Point2D point;
    Script::ReadPointsSafely(state, stackIndex, 1, &point);
    return point;
}

} // namespace ParticleEmitterScript

// Null while the emitter has no script state, so callers can test it before touching the Lua
// state.
lua_State* ParticleEmitter::GetScriptState() const
{
    return scriptState_ != nullptr ? scriptState_->GetLuaState() : nullptr;
}

// A script that exists but is suspended counts as not running, so none of its functions is called.
bool ParticleEmitter::IsScriptRunning() const
{
    return scriptState_ != nullptr && !scriptState_->IsSuspended();
}

void ParticleEmitter::CallScriptFunction(const char* name)
{
    CallGlobal(*scriptState_, name, 0);
}

void ParticleEmitter::Update(float dt)
{
    // dt is pushed on the script's own state and taken by CallGlobal as its one argument, which
    // also removes it from the stack.
    if (hasScript_ && IsScriptRunning()) {
        lua_pushnumber(scriptState_->GetLuaState(), dt);
        CallGlobal(*scriptState_, "Update", 1);
    }
}

void ParticleEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction)
{
    if (!hasScript_ || !IsScriptRunning()) {
        return;
    }
    // The call records the stack base before dt is pushed, so the results are counted from that
    // base.
    LuaScript::FunctionCall call(*scriptState_);
    lua_State* state = call.GetState();
    lua_pushnumber(state, dt);
    // A failed call leaves its one error message instead of the two results.
    Math::Point2D results[2];
    // All three tests must pass: the call succeeds, exactly two values come back, and both read as
    // points. A script that returns one point, or three values, changes nothing.
    if (call.Invoke("GetPositionAndDirection", 2) && lua_gettop(state) - call.GetBase() == 2 &&
        Script::ReadPointsSafely(state, call.GetBase() + 1, 2, results)) {
        position = results[0];
        direction = results[1];
    }
}

void ParticleEmitter::RunScript()
{
    // A script name from a stream must stay inside the scripts folder.
    const Core::String path = GetScriptPath(scriptFileName_);
    // An empty path means the name failed the bare-name check, so hasScript_ keeps its value and
    // nothing runs.
    if (path.empty()) {
        return;
    }
    // Set before the state is made, so a name that passed the check marks the emitter as scripted
    // even when no state can be created.
    hasScript_ = true;
    if (scriptState_ == nullptr) {
        scriptState_ = Lua::CreateScript();
    }
    // Without a global script state no script runs.
    if (scriptState_ == nullptr) {
        return;
    }
    lua_State* state = scriptState_->GetLuaState();
    // self is set before the chunk runs, so the script's top-level code can already use it.
    PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    // A script already loaded from the same path lends its compiled chunk; only a path not seen
    // before is compiled from the file.
    if (const LuaScript* loaded = Lua::FindScript(path)) {
        scriptState_->CopyScript(*loaded);
    } else {
        scriptState_->SetScript(path.c_str());
    }
    // If loading leaves the script suspended, Constructor is not called.
    if (IsScriptRunning()) {
        CallScriptFunction("Constructor");
    }
}

void ParticleEmitter::CopyScriptInto(ParticleEmitter& clone) const
{
    // The clone gets its own state and its own self, so it never shares globals with this emitter.
    clone.scriptState_ = Lua::CreateScript();
    if (clone.scriptState_ == nullptr) {
        return;
    }
    lua_State* state = clone.scriptState_->GetLuaState();
    clone.PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    clone.scriptState_->CopyScript(*scriptState_);
    // Each managed object is cloned, kept by the clone and set as a global of the clone's script
    // under the name it had here, so the copied script finds its own objects.
    for (std::size_t i = 0; i < managedObjects_.size(); ++i) {
        Core::Object* copy = managedObjects_[i]->Clone();
        clone.AddManagedObject(copy, managedObjectNames_[i]);
        copy->PushToScript(state);
        lua_setfield(state, LUA_GLOBALSINDEX, managedObjectNames_[i].c_str());
    }
    // Marks the clone's script as copied rather than run from its file; Save writes this flag.
    clone.scriptCloned_ = true;
    if (clone.IsScriptRunning()) {
        // Pushing hands the script a reference to this emitter; it does not change it.
        const_cast<ParticleEmitter*>(this)->PushToScript(state);
        CallGlobal(*clone.scriptState_, "OnClone", 1);
    }
}

// Missing arguments give an emitter with the point (0, 0), then 0 and 360.
PointEmitter::PointEmitter(lua_State* state)
    : PointEmitter(ParticleEmitterScript::PointOr(state, 1), ParticleEmitterScript::NumberOr(state, 2, 0.0f), ParticleEmitterScript::NumberOr(state, 3, 360.0f))
{
}

LineEmitter::LineEmitter(lua_State* state) : LineEmitter(ParticleEmitterScript::PointOr(state, 1), ParticleEmitterScript::PointOr(state, 2)) {}

CircleEmitter::CircleEmitter(lua_State* state) : CircleEmitter(ParticleEmitterScript::PointOr(state, 1), ParticleEmitterScript::NumberOr(state, 2, 100.0f)) {}

DiskEmitter::DiskEmitter(lua_State* state) : DiskEmitter(ParticleEmitterScript::PointOr(state, 1), ParticleEmitterScript::NumberOr(state, 2, 100.0f)) {}

// Four numbers, each defaulting to 0, 0, 100 and 100 when missing or not a number.
RectangleEmitter::RectangleEmitter(lua_State* state)
    : RectangleEmitter(ParticleEmitterScript::NumberOr(state, 1, 0.0f), ParticleEmitterScript::NumberOr(state, 2, 0.0f), ParticleEmitterScript::NumberOr(state, 3, 100.0f),
                       ParticleEmitterScript::NumberOr(state, 4, 100.0f))
{
}

FilledRectangleEmitter::FilledRectangleEmitter(lua_State* state)
    : FilledRectangleEmitter(ParticleEmitterScript::NumberOr(state, 1, 0.0f), ParticleEmitterScript::NumberOr(state, 2, 0.0f), ParticleEmitterScript::NumberOr(state, 3, 100.0f),
                             ParticleEmitterScript::NumberOr(state, 4, 100.0f))
{
}

// The emitters' script methods.

namespace ParticleEmitterScript {

using namespace Script;

template <class Emitter>
int ObjectFunction(lua_State* state)
{
    Emitter* self = ToSelf<Emitter>(state);
    // Forwards the call to the emitter's script through Lua::CallObjectFunction; a call without an
    // emitter returns no values.
    return self != nullptr ? Lua::CallObjectFunction(self->GetScript(), state) : 0;
}

// The base emitter without a script writes nothing: its answer is then (0, 0) twice.
template <class Emitter>
int GetPositionAndDirection(lua_State* state)
{
    Emitter* self = ToSelf<Emitter>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    Math::Point2D position;
    Math::Vector2D direction;
    // The method is virtual, so a shape emitter answers from its shape and the base emitter from
    // its script.
    self->GetPositionAndDirection(ToFloat(state, Argument(1)), position, direction);
    Lua::PushPoint2D(state, position);
    Lua::PushVector2D(state, direction);
    return 2;
}

template <class Emitter>
int Clone(lua_State* state)
{
    const Emitter* self = ToSelf<Emitter>(state);
    // Clone is virtual, so the copy has the emitter's own class; whatever its push leaves is what
    // the script gets back.
    return self != nullptr ? self->Clone()->PushToScript(state) : 0;
}

int SetScript(lua_State* state)
{
    ParticleEmitter* self = ToSelf<ParticleEmitter>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->SetScriptFileName(Lua::ToString(state, Argument(1)));
    }
    return 0;
}

int AddManagedObject(lua_State* state)
{
    ParticleEmitter* self = ToSelf<ParticleEmitter>(state);
    // The first argument must be userdata before it is turned into an object; a plain value is
    // ignored.
    if (self == nullptr || !HasArguments(state, 2) || !lua_isuserdata(state, Argument(1))) {
        return 0;
    }
    auto* object = Lua::ToObject<Core::Object>(state, Argument(1));
    self->AddManagedObject(object, Lua::ToString(state, Argument(2)));
    return 0;
}

// Each emitter class gets its own table, so ToSelf checks self against that class. SetScript,
// RunScript and AddManagedObject act on the base alone and are shared by every table. The null
// pair ends the list, as luaL_Reg tables require.
template <class Emitter>
const luaL_Reg kEmitterMethods[] = {
    {"ObjectFunction", ObjectFunction<Emitter>},
    {"GetPositionAndDirection", GetPositionAndDirection<Emitter>},
    {"Clone", Clone<Emitter>},
    {"SetScript", SetScript},
    {"RunScript", CallMethod<ParticleEmitter, &ParticleEmitter::RunScript>},
    {"AddManagedObject", AddManagedObject},
    {nullptr, nullptr},
};

} // namespace ParticleEmitterScript

const luaL_Reg* ParticleEmitter::ScriptMethods()
{
    return ParticleEmitterScript::kEmitterMethods<ParticleEmitter>;
}

const luaL_Reg* PointEmitter::ScriptMethods()
{
    return ParticleEmitterScript::kEmitterMethods<PointEmitter>;
}

const luaL_Reg* LineEmitter::ScriptMethods()
{
    return ParticleEmitterScript::kEmitterMethods<LineEmitter>;
}

const luaL_Reg* CircleEmitter::ScriptMethods()
{
    return ParticleEmitterScript::kEmitterMethods<CircleEmitter>;
}

const luaL_Reg* DiskEmitter::ScriptMethods()
{
    return ParticleEmitterScript::kEmitterMethods<DiskEmitter>;
}

const luaL_Reg* RectangleEmitter::ScriptMethods()
{
    return ParticleEmitterScript::kEmitterMethods<RectangleEmitter>;
}

const luaL_Reg* FilledRectangleEmitter::ScriptMethods()
{
    return ParticleEmitterScript::kEmitterMethods<FilledRectangleEmitter>;
}

} // namespace Zorvex
