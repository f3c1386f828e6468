/*
 * Binds the body's setters and getters to script method names, mostly through the generic
 * templates of the script binding, and returns the resulting table from ScriptMethods. Each entry
 * takes its object from the script's self and does nothing when that object is not a body.
 */
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_ScriptBinding.h"

// The body's script methods. Angles are degrees; positions and the centre of
// mass are returned through "CreatePoint", the velocity through "CreateVector".
namespace Physics2D {

namespace RigidBodyScript {

using namespace Script;

int SetMassProperties(lua_State* state)
{
    RigidBody* body = ToSelf<RigidBody>(state);
    // Argument 1 sits at stack index 2, since index 1 holds the body itself.
    const MassProperties* massProperties = Lua::ToObject<MassProperties>(state, Argument(1));
    // A call on another class or with a non-record argument leaves the body unchanged and pushes
    // no result.
    if (body != nullptr && massProperties != nullptr) {
        // The record is assigned into the body's own MassProperties, so later changes to the
        // script's argument do not reach the body.
        body->SetMassProperties(*massProperties);
    }
    return 0;
}

// Pushes the body's own record, so that the script reads and changes the body's values.
int GetMassProperties(lua_State* state)
{
    RigidBody* body = ToSelf<RigidBody>(state);
    return body != nullptr ? body->GetMassProperties().PushToScript(state) : 0;
}

// Each name maps to one handler; the table ends with a pair of nulls, the sentinel that Lua's
// luaL_Reg arrays need.
const luaL_Reg kRigidBodyImp[] = {
    {"SetMassProperties", SetMassProperties},
    {"GetMassProperties", GetMassProperties},
    {"SetVelocity", SetVector<RigidBody, &RigidBody::SetVelocity>},
    {"GetVelocity", GetVector<RigidBody, &RigidBody::GetVelocity, Lua::PushVector2D>},
    {"SetAngularVelocity", CallWithNumber<RigidBody, &RigidBody::SetAngularVelocity>},
    {"GetAngularVelocity", GetNumberMethod<RigidBody, &RigidBody::GetAngularVelocity>},
    {"SetPosition", SetVector<RigidBody, &RigidBody::SetPosition>},
    {"GetPosition", GetVector<RigidBody, &RigidBody::GetPosition, Lua::PushPoint2D>},
    {"SetOrientation", CallWithNumber<RigidBody, &RigidBody::SetOrientation>},
    {"GetOrientation", GetNumberMethod<RigidBody, &RigidBody::GetOrientation>},
    {"GetMatrix", GetMatrix<RigidBody, &RigidBody::GetMatrix>},
    {"GetRotationMatrix", GetMatrix<RigidBody, &RigidBody::GetRotationMatrix>},
    {"GetInverseMatrix", GetMatrix<RigidBody, &RigidBody::GetInverseMatrix>},
    {"GetCenterOfMass", GetVector<RigidBody, &RigidBody::GetCenterOfMass, Lua::PushPoint2D>},
    {"SetData", DoNothing},
    {"GetData", DoNothing},
    {"AddForce", AddForce<RigidBody>},
    {"RemoveForce", RemoveForce<RigidBody>},
    {"RemoveAllForces", RemoveAllForces<RigidBody>},
    {nullptr, nullptr},
};

} // namespace RigidBodyScript

// Returns the shared static table, so every body exposes the same methods.
const luaL_Reg* RigidBody::ScriptMethods()
{
    return RigidBodyScript::kRigidBodyImp;
}

} // namespace Physics2D
