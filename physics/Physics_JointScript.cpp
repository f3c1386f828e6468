#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_ScriptBinding.h"

// The joints' script methods, shared by every constraint type, and the script
// constructors of the joint types. A constructor takes the arguments of the
// type's ordinary constructor in the same order (anchors and axes as tables with
// "X" and "Y"); with too few of them, or without the table a type needs first,
// the joint keeps its default-constructed parameters.
namespace Physics2D {

namespace JointScript {

using namespace Script;

bool HasArgumentsFromTable(lua_State* state, int count) { return lua_gettop(state) >= count && lua_istable(state, 1); }

int SetActive(lua_State* state)
{
    Joint* joint = ToSelf<Joint>(state);
    if (joint != nullptr && HasArguments(state, 1)) {
        joint->SetActive(ToFloat(state, Argument(1)) != 0.0f);
    }
    return 0;
}

// IsActive and IsLimit both answer the active flag.
int IsActive(lua_State* state)
{
    const Joint* joint = ToSelf<Joint>(state);
    return joint != nullptr ? PushFlagAsNumber(state, joint->IsActive()) : 0;
}

const luaL_Reg kJointImp[] = {
    {"SetActive", SetActive},
    {"IsActive", IsActive},
    {"IsLimit", IsActive},
    {"GetBody1", GetMethod<Joint, &Joint::GetBody1, PushObjectOrNil>},
    {"GetBody2", GetMethod<Joint, &Joint::GetBody2, PushObjectOrNil>},
    {nullptr, nullptr},
};

JointNail NailFromScript(lua_State* state)
{
    return HasArgumentsFromTable(state, 2) ? JointNail(Lua::ToPoint2D(state, 1), ToFloat(state, 2)) : JointNail();
}

JointHinge HingeFromScript(lua_State* state)
{
    if (!HasArgumentsFromTable(state, 3)) {
        return JointHinge();
    }
    return JointHinge(Lua::ToPoint2D(state, 1), ToFloat(state, 2), ToFloat(state, 3));
}

JointSpring SpringFromScript(lua_State* state)
{
    if (!HasArgumentsFromTable(state, 5)) {
        return JointSpring();
    }
    return JointSpring(Lua::ToPoint2D(state, 1), Lua::ToVector2D(state, 2), ToFloat(state, 3), ToFloat(state, 4),
                       ToFloat(state, 5));
}

JointSlider SliderFromScript(lua_State* state)
{
    return HasArgumentsFromTable(state, 2) ? JointSlider(Lua::ToVector2D(state, 1), ToFloat(state, 2))
                                           : JointSlider();
}

JointFixed FixedFromScript(lua_State* state)
{
    return lua_gettop(state) >= 1 ? JointFixed(ToFloat(state, 1)) : JointFixed();
}

JointAngularMotor MotorFromScript(lua_State* state)
{
    return lua_gettop(state) >= 2 ? JointAngularMotor(ToFloat(state, 1), ToFloat(state, 2)) : JointAngularMotor();
}

} // namespace JointScript

const luaL_Reg* Joint::ScriptMethods()
{
    return JointScript::kJointImp;
}

JointNail::JointNail(lua_State* state) : JointNail(JointScript::NailFromScript(state)) {}

JointHinge::JointHinge(lua_State* state) : JointHinge(JointScript::HingeFromScript(state)) {}

JointSpring::JointSpring(lua_State* state) : JointSpring(JointScript::SpringFromScript(state)) {}

JointSlider::JointSlider(lua_State* state) : JointSlider(JointScript::SliderFromScript(state)) {}

JointFixed::JointFixed(lua_State* state) : JointFixed(JointScript::FixedFromScript(state)) {}

JointAngularMotor::JointAngularMotor(lua_State* state) : JointAngularMotor(JointScript::MotorFromScript(state)) {}

} // namespace Physics2D
