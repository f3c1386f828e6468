#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_ScriptBinding.h"

// The script methods of the force generators and of a body's force list, and the
// script constructors of the three kinds of generator. Points and vectors are
// tables with "X" and "Y"; angles are degrees.
namespace Physics2D {

namespace ForceScript {

using namespace Script;

const luaL_Reg kForceImp[] = {
    {"Initialize", CallWithObject<Force, RigidBody, &Force::Initialize>},
    {"Evaluate", CallWithNumber<Force, &Force::Evaluate>},
    {"Update", CallWithNumber<Force, &Force::Update>},
    {"SetPosition", SetVector<Force, &Force::SetPosition>},
    {"GetPosition", GetVector<Force, &Force::GetPosition, Lua::PushPoint2D>},
    {"GetVector", GetVector<Force, &Force::GetVector, Lua::PushVector2D>},
    {"GetBody", GetMethod<Force, &Force::GetBody, PushObjectOrNil>},
    {"GetTime", GetNumberMethod<Force, &Force::GetTime>},
    {"SetTimeToLive", CallWithNumber<Force, &Force::SetTimeToLive>},
    {"GetTimeToLive", GetNumberMethod<Force, &Force::GetTimeToLive>},
    {"GetEvaluatedForce", GetVector<Force, &Force::GetEvaluatedForce, Lua::PushVector2D>},
    {"GetEvaluatedTorque", GetNumberMethod<Force, &Force::GetEvaluatedTorque>},
    {nullptr, nullptr},
};

// RemoveAllForces of the list acts only when it is given an argument.
const luaL_Reg kForcesImp[] = {
    {"SetBody", CallWithObject<Forces, RigidBody, &Forces::SetBody>},
    {"GetBody", GetMethod<Forces, &Forces::GetBody, PushObjectOrNil>},
    {"AddForce", AddForce<Forces>},
    {"RemoveForce", RemoveForce<Forces>},
    {"RemoveAllForces", RemoveAllForces<Forces, 1>},
    {"UpdateForces", DoNothing},
    {nullptr, nullptr},
};

// The kind of constant force follows the number of arguments and which of them
// are tables:
//   (vector, time to live) or (torque, time to live);
//   (point, vector, time to live), (direction, magnitude, time to live) or
//   (angle, magnitude, time to live);
//   (point, direction or angle, magnitude, time to live).
// With fewer than two arguments the force is the class registry's.
ConstantForce ConstantFromScript(lua_State* state)
{
    const int count = lua_gettop(state);
    if (count >= 4) {
        const Math::Point2D point = Lua::ToPoint2D(state, 1);
        if (lua_istable(state, 2)) {
            return ConstantForce(point, Lua::ToVector2D(state, 2), ToFloat(state, 3), ToFloat(state, 4));
        }
        return ConstantForce(point, ToFloat(state, 2), ToFloat(state, 3), ToFloat(state, 4));
    }
    if (count == 3) {
        if (lua_istable(state, 2)) {
            return ConstantForce(Lua::ToPoint2D(state, 1), Lua::ToVector2D(state, 2), ToFloat(state, 3));
        }
        if (lua_istable(state, 1)) {
            return ConstantForce(Lua::ToVector2D(state, 1), ToFloat(state, 2), ToFloat(state, 3));
        }
        return ConstantForce(ToFloat(state, 1), ToFloat(state, 2), ToFloat(state, 3));
    }
    if (count == 2) {
        return lua_istable(state, 1) ? ConstantForce(Lua::ToVector2D(state, 1), ToFloat(state, 2))
                                     : ConstantForce(ToFloat(state, 1), ToFloat(state, 2));
    }
    return ConstantForce();
}

GravityForce GravityFromScript(lua_State* state)
{
    if (lua_gettop(state) < 2 || !lua_istable(state, 1)) {
        return GravityForce();
    }
    return GravityForce(Lua::ToVector2D(state, 1), ToFloat(state, 2));
}

DragForce DragFromScript(lua_State* state)
{
    return lua_gettop(state) >= 2 ? DragForce(ToFloat(state, 1), ToFloat(state, 2)) : DragForce();
}

} // namespace ForceScript

const luaL_Reg* Force::ScriptMethods()
{
    return ForceScript::kForceImp;
}

const luaL_Reg* Forces::ScriptMethods()
{
    return ForceScript::kForcesImp;
}

ConstantForce::ConstantForce(lua_State* state) : ConstantForce(ForceScript::ConstantFromScript(state)) {}

GravityForce::GravityForce(lua_State* state) : GravityForce(ForceScript::GravityFromScript(state)) {}

DragForce::DragForce(lua_State* state) : DragForce(ForceScript::DragFromScript(state)) {}

} // namespace Physics2D
