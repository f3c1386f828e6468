#include "input/Internal_Mouse.h"

#include "input/Input_DeviceScript.h"

// The script methods of the mouse.
namespace Input {

namespace {

using namespace DeviceScript;

// The client position as a point made by the script's "CreatePoint".
int ScriptGetPosition(lua_State* state)
{
    Mouse* mouse = Lua::ToObject<Mouse>(state, 1);
    if (mouse == nullptr) {
        return 0;
    }
    Lua::PushPoint2D(state, mouse->GetPosition());
    return 1;
}

const luaL_Reg MouseImpMethods[] = {
    {"GetPosition", ScriptGetPosition},
    {"GetPositionX", PushNumber<Mouse, &Mouse::GetPositionX>},
    {"GetPositionY", PushNumber<Mouse, &Mouse::GetPositionY>},
    {"IsInWindow", PushFlag<Mouse, &Mouse::IsInWindow>},
    {"IsMoved", PushFlag<Mouse, &Mouse::IsMoved>},
    {"IsPressed", PushFlagOf<Mouse, &Mouse::IsPressed>},
    {"IsTriggered", PushFlagOf<Mouse, &Mouse::IsTriggered>},
    {"IsDown", PushFlagOf<Mouse, &Mouse::IsDown>},
    {"IsUp", PushFlagOf<Mouse, &Mouse::IsUp>},
    {"IsCursorVisible", PushFlag<Mouse, &Mouse::IsCursorVisible>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* MouseImp::ScriptMethods()
{
    return MouseImpMethods;
}

} // namespace Input
