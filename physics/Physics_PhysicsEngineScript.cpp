/*
 * Exposes a physics world to Lua scripts. Each C function takes the world as the call's self,
 * checks it and its arguments, calls one world or process-wide method, and pushes at most one
 * result. Many bindings share one template, which is handed the world method as a member pointer.
 * kPhysicsEngineImp maps each script name to its function, and ScriptMethods hands that table to
 * the script side. A missing world or too few arguments ends a call with no value pushed.
 */
#include "core/Core_ScriptObject.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_ScriptBinding.h"

#include <cstdint>

// The world's script methods. Ids are argument 1 of the id-based methods; the
// methods that act on the process-wide settings need no world.
namespace Physics2D {

namespace PhysicsEngineScript {

using namespace Script;

// Every caller checks this for nullptr and returns 0 values when there is no world to act on.
PhysicsEngine* ToWorld(lua_State* state) { return ToSelf<PhysicsEngine>(state); }

// Read as a 32-bit integer. Callers check HasArguments first, except where the check is combined
// with the world test.
std::int32_t ToId(lua_State* state) { return ToInteger<std::int32_t>(state, Argument(1)); }

int AddRigidBody(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    // Argument 1 here is a body object, not an id. Anything that is not a RigidBody leaves the
    // world unchanged, and nothing is pushed either way.
    RigidBody* body = Lua::ToObject<RigidBody>(state, Argument(1));
    if (world != nullptr && body != nullptr) {
        world->AddRigidBody(body);
    }
    return 0;
}

int RemoveRigidBody(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    if (world != nullptr && HasArguments(state, 1)) {
        world->RemoveRigidBody(ToId(state));
    }
    return 0;
}

// AddJoint and AddContact: ids at arguments 1 and 2, the constraint at argument 3;
// pushes the added constraint under the script class, or nil when it was refused.
template <class Constraint, Constraint* (PhysicsEngine::*Add)(std::int32_t, std::int32_t,
                                                               const Core::SmartPointer<Constraint>&)>
int AddConstraint(lua_State* state, const char* scriptClassName)
{
    PhysicsEngine* world = ToWorld(state);
    // Bad input returns no values, while a refusal by the world pushes an explicit nil. The script
    // sees nil in both cases, but select('#', ...) tells them apart.
    if (world == nullptr || !HasArguments(state, 3)) {
        return 0;
    }
    const auto id1 = ToInteger<std::int32_t>(state, Argument(1));
    const auto id2 = ToInteger<std::int32_t>(state, Argument(2));
    Constraint* constraint = Lua::ToObject<Constraint>(state, Argument(3));
    if (constraint == nullptr) {
        return 0;
    }
    // The raw pointer becomes a temporary SmartPointer to match the world method's parameter.
    Constraint* added = (world->*Add)(id1, id2, constraint);
    if (added == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    // The class name decides whether the script sees the returned object as a Joint or a Contact.
    return Core::PushScriptObject(state, added, scriptClassName);
}

int AddJoint(lua_State* state) { return AddConstraint<Joint, &PhysicsEngine::AddJoint>(state, "Joint"); }

int AddContact(lua_State* state) { return AddConstraint<Contact, &PhysicsEngine::AddContact>(state, "Contact"); }

// Unlike the add path, argument 1 is the constraint object itself. Ids are not used here.
template <class Constraint, void (PhysicsEngine::*Remove)(Constraint*)>
int RemoveConstraint(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    Constraint* constraint = Lua::ToObject<Constraint>(state, Argument(1));
    if (world != nullptr && constraint != nullptr) {
        (world->*Remove)(constraint);
    }
    return 0;
}

int GetRigidBody(lua_State* state)
{
    const PhysicsEngine* world = ToWorld(state);
    if (world == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    // The world returns a SmartPointer. Its raw pointer is pushed, and an id that holds no body
    // gives nil.
    return PushObjectOrNil(state, world->GetRigidBody(ToId(state)).Get());
}

// A table with the keys 1..n of the body table; an emptied id has no value.
int GetRigidBodyList(lua_State* state)
{
    const PhysicsEngine* world = ToWorld(state);
    if (world == nullptr) {
        return 0;
    }
    const PhysicsEngine::BodyTable& bodies = world->GetRigidBodyList();
    // The table is presized for n array slots. Empty entries leave holes, so ipairs stops at the
    // first gap.
    lua_createtable(state, static_cast<int>(bodies.size()), 0);
    for (std::size_t index = 0; index < bodies.size(); ++index) {
        if (bodies[index]) {
            bodies[index]->PushToScript(state);
            // The Lua key is index + 1. For a table holding A, empty, C, the result is {[1]=A,
            // [3]=C}.
            lua_rawseti(state, -2, static_cast<int>(index + 1));
        }
    }
    return 1;
}

// SetMassProperties and GetMassProperties: the id and the mass-properties object
// at argument 2, which receives the body's record for the getter.
template <auto Operation>
int MassPropertiesById(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    if (world == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    const std::int32_t id = ToId(state);
    MassProperties* massProperties = Lua::ToObject<MassProperties>(state, Argument(2));
    if (massProperties == nullptr) {
        return 0;
    }
    // The world's returned flag is sent back through PushFlagAsNumber. It is the only value
    // pushed.
    return PushFlagAsNumber(state, (world->*Operation)(id, *massProperties));
}

// The id and a number (degrees, or degrees per time unit) at argument 2.
template <bool (PhysicsEngine::*Setter)(std::int32_t, float)>
int SetNumberById(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    if (world == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    const std::int32_t id = ToId(state);
    return PushFlagAsNumber(state, (world->*Setter)(id, ToFloat(state, Argument(2))));
}

int SetRigidBodyVelocity(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    if (world == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    const std::int32_t id = ToId(state);
    // Argument 2 is converted by Lua::ToVector2D before the world sees it.
    return PushFlagAsNumber(state, world->SetRigidBodyVelocity(id, Lua::ToVector2D(state, Argument(2))));
}

// The id and a point or vector table at argument 2, whose X and Y receive the
// value when the id holds a body.
template <bool (PhysicsEngine::*Getter)(std::int32_t, Math::Vector2D&) const>
int GetVectorById(lua_State* state)
{
    const PhysicsEngine* world = ToWorld(state);
    if (world == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    Math::Vector2D value;
    const bool found = (world->*Getter)(ToId(state), value);
    if (found) {
        // When the id holds no body, the table at argument 2 is left as it was. The script must
        // test the returned flag before reading X and Y.
        StoreVector(state, Argument(2), value);
    }
    return PushFlagAsNumber(state, found);
}

int RemoveRigidBodyForce(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    if (world == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    const std::int32_t id = ToId(state);
    // Argument 2 is read as a second 32-bit integer, naming the force to remove from that body.
    return PushFlagAsNumber(state, world->RemoveRigidBodyForce(id, ToInteger<std::int32_t>(state, Argument(2))));
}

int RemoveAllRigidBodyForces(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    if (world == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return PushFlagAsNumber(state, world->RemoveAllRigidBodyForces(ToId(state)));
}

int Reset(lua_State* state)
{
    // Reset takes no arguments besides self.
    if (PhysicsEngine* world = ToWorld(state)) {
        world->Reset();
    }
    return 0;
}

template <float (*Getter)()>
int GetSetting(lua_State* state)
{
    // Self and every argument are ignored, and the static getter's value is pushed.
    return PushNumber(state, Getter());
}

template <void (*Setter)(float)>
int SetSetting(lua_State* state)
{
    // Needs one argument after self; without it the setting is left unchanged.
    if (HasArguments(state, 1)) {
        Setter(ToFloat(state, Argument(1)));
    }
    return 0;
}

// A negative count reads as 0, which the world raises to its minimum.
int SetAccuracy(lua_State* state)
{
    PhysicsEngine* world = ToWorld(state);
    if (world != nullptr && HasArguments(state, 1)) {
        world->SetAccuracy(ToInteger<std::uint32_t>(state, Argument(1)));
    }
    return 0;
}

// Pushes nil when PhysicsEngine::GetStaticBody returns no body.
int GetStaticBody(lua_State* state) { return PushObjectOrNil(state, PhysicsEngine::GetStaticBody()); }

// Several names are bound to DoNothing instead of a world method. The final {nullptr, nullptr}
// entry ends the list for the Lua registration functions, so it must stay last.
const luaL_Reg kPhysicsEngineImp[] = {
    {"AddRigidBody", AddRigidBody},
    {"CloneRigidBody", DoNothing},
    {"RemoveRigidBody", RemoveRigidBody},
    {"AddJoint", AddJoint},
    {"RemoveJoint", RemoveConstraint<Joint, &PhysicsEngine::RemoveJoint>},
    {"AddContact", AddContact},
    {"RemoveContact", RemoveConstraint<Contact, &PhysicsEngine::RemoveContact>},
    {"GetRigidBody", GetRigidBody},
    {"GetRigidBodyList", GetRigidBodyList},
    {"SetMassProperties", MassPropertiesById<&PhysicsEngine::SetMassProperties>},
    {"GetMassProperties", MassPropertiesById<&PhysicsEngine::GetMassProperties>},
    {"SetRigidBodyOrientation", SetNumberById<&PhysicsEngine::SetRigidBodyOrientation>},
    {"GetRigidBodyOrientation", DoNothing},
    {"SetRigidBodyVelocity", SetRigidBodyVelocity},
    {"GetRigidBodyVelocity", GetVectorById<&PhysicsEngine::GetRigidBodyVelocity>},
    {"SetRigidBodyAngularVelocity", SetNumberById<&PhysicsEngine::SetRigidBodyAngularVelocity>},
    {"GetRigidBodyAngularVelocity", DoNothing},
    {"GetRigidBodyCenterOfMass", GetVectorById<&PhysicsEngine::GetRigidBodyCenterOfMass>},
    {"AddRigidBodyForce", DoNothing},
    {"RemoveRigidBodyForce", RemoveRigidBodyForce},
    {"RemoveAllRigidBodyForces", RemoveAllRigidBodyForces},
    {"Update", CallWithNumber<PhysicsEngine, &PhysicsEngine::Update>},
    {"PostCollisionUpdate", CallWithNumber<PhysicsEngine, &PhysicsEngine::PostCollisionUpdate>},
    {"SetContactListUpdate", DoNothing},
    {"SetContactListUpdateData", DoNothing},
    {"GetContactListUpdateData", DoNothing},
    {"Reset", Reset},
    {"GetPlusInfinity", GetSetting<&PhysicsEngine::GetPlusInfinity>},
    {"GetMinusInfinity", GetSetting<&PhysicsEngine::GetMinusInfinity>},
    {"GetSimulationStep", GetSetting<&PhysicsEngine::GetSimulationStep>},
    {"GetSimulationInverseStep", GetSetting<&PhysicsEngine::GetSimulationInverseStep>},
    {"SetMaximumSimulationStep", SetSetting<&PhysicsEngine::SetMaximumSimulationStep>},
    {"GetMaximumSimulationStep", GetSetting<&PhysicsEngine::GetMaximumSimulationStep>},
    {"SetAccuracy", SetAccuracy},
    {"GetAccuracy", GetNumberMethod<PhysicsEngine, &PhysicsEngine::GetAccuracy>},
    {"SetScale", SetSetting<&PhysicsEngine::SetScale>},
    {"GetScale", GetSetting<&PhysicsEngine::GetScale>},
    {"GetEpsilon", GetSetting<&PhysicsEngine::GetEpsilon>},
    {"GetStaticBody", GetStaticBody},
    {nullptr, nullptr},
};

} // namespace PhysicsEngineScript

const luaL_Reg* PhysicsEngine::ScriptMethods()
{
    // The table is a namespace-scope constant, so the returned pointer stays valid for the whole
    // program.
    return PhysicsEngineScript::kPhysicsEngineImp;
}

} // namespace Physics2D
