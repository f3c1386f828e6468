#include "physics/Physics_MassProperties.h"
#include "physics/Physics_ScriptBinding.h"

// The script form of the mass properties: its constructor and its methods.
namespace Physics2D {

namespace MassPropertiesScript {

using namespace Script;

// Mass, inertia and the centre-of-mass table from three or more arguments;
// otherwise a record of zeros centred at (0, 0).
MassProperties FromScriptArguments(lua_State* state)
{
    if (lua_gettop(state) < 3) {
        return MassProperties();
    }
    return MassProperties(ToFloat(state, 1), ToFloat(state, 2), Lua::ToPoint2D(state, 3));
}

const luaL_Reg kMassPropertiesImp[] = {
    {"SetMass", CallWithNumber<MassProperties, &MassProperties::SetMass>},
    {"GetMass", GetNumberMethod<MassProperties, &MassProperties::GetMass>},
    {"GetInverseMass", GetNumberMethod<MassProperties, &MassProperties::GetInverseMass>},
    {"SetInertia", CallWithNumber<MassProperties, &MassProperties::SetInertia>},
    {"GetInertia", GetNumberMethod<MassProperties, &MassProperties::GetInertia>},
    {"GetInverseInertia", GetNumberMethod<MassProperties, &MassProperties::GetInverseInertia>},
    {"SetCenterOfMass", SetVector<MassProperties, &MassProperties::SetCenterOfMass>},
    {"GetCenterOfMass", GetVector<MassProperties, &MassProperties::GetCenterOfMass, Lua::PushPoint2D>},
    {nullptr, nullptr},
};

} // namespace MassPropertiesScript

MassProperties::MassProperties(lua_State* state) : MassProperties(MassPropertiesScript::FromScriptArguments(state)) {}

const luaL_Reg* MassProperties::ScriptMethods()
{
    return MassPropertiesScript::kMassPropertiesImp;
}

} // namespace Physics2D
