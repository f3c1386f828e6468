/*
 * Binds mouse queries to script names. Each entry of the table, which ends with an empty entry, is
 * a Lua C function that reads the mouse at stack index 1 and pushes one result.
 * MouseImp::ScriptMethods hands the table out.
 */
#include "input/Internal_Mouse.h"

#include "input/Input_DeviceScript.h"

// The script methods of the mouse.
namespace Input {

namespace MouseScript {

using namespace DeviceScript;

// The client position as a point made by the script's "CreatePoint".
int ScriptGetPosition(lua_State* state)
{
    Mouse* mouse = Lua::ToObject<Mouse>(state, 1);
    // Called on something other than a mouse, the script gets no value, not an error.
    if (mouse == nullptr) {
        return 0;
    }
    Lua::PushPoint2D(state, mouse->GetPosition());
    return 1;
}

// Button queries read the button number at index 2 through ButtonQuery. The position and flag
// getters take no argument.
const luaL_Reg kMouseImpMethods[] = {
    {"GetPosition", ScriptGetPosition},
    {"GetPositionX", Lua::GetNumberMethod<Mouse, &Mouse::GetPositionX>},
    {"GetPositionY", Lua::GetNumberMethod<Mouse, &Mouse::GetPositionY>},
    {"IsInWindow", Lua::GetBooleanMethod<Mouse, &Mouse::IsInWindow>},
    {"IsMoved", Lua::GetBooleanMethod<Mouse, &Mouse::IsMoved>},
    {"IsPressed", ButtonQuery<Mouse, &Mouse::IsPressed>},
    {"IsTriggered", ButtonQuery<Mouse, &Mouse::IsTriggered>},
    {"IsDown", ButtonQuery<Mouse, &Mouse::IsDown>},
    {"IsUp", ButtonQuery<Mouse, &Mouse::IsUp>},
    {"IsCursorVisible", Lua::GetBooleanMethod<Mouse, &Mouse::IsCursorVisible>},
    {nullptr, nullptr},
};

} // namespace MouseScript

const luaL_Reg* MouseImp::ScriptMethods()
{
    return MouseScript::kMouseImpMethods;
}

} // namespace Input
