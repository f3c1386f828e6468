#include "input/Internal_Keyboard.h"

#include "input/Input_DeviceScript.h"

// The script methods of the keyboard.
namespace Input {

namespace KeyboardScript {

using namespace DeviceScript;

// The key code that the search finds, or nothing when no key qualifies.
template <bool (Keyboard::*Find)(std::int32_t&)>
int PushFoundKey(lua_State* state)
{
    Keyboard* keyboard = Lua::ToObject<Keyboard>(state, 1);
    std::int32_t keyCode = 0;
    if (keyboard == nullptr || !(keyboard->*Find)(keyCode)) {
        return 0;
    }
    lua_pushinteger(state, keyCode);
    return 1;
}

// The character code that the key types, 0 for none.
int ScriptGetKeyAsChar(lua_State* state)
{
    Keyboard* keyboard = Lua::ToObject<Keyboard>(state, 1);
    if (keyboard == nullptr || !HasArgument(state)) {
        return 0;
    }
    lua_pushinteger(state, static_cast<unsigned char>(keyboard->GetKeyAsChar(ToCode(state, 2))));
    return 1;
}

const luaL_Reg kKeyboardImpMethods[] = {
    {"IsPressed", ButtonQuery<Keyboard, &Keyboard::IsPressed>},
    {"IsTriggered", ButtonQuery<Keyboard, &Keyboard::IsTriggered>},
    {"IsDown", ButtonQuery<Keyboard, &Keyboard::IsDown>},
    {"IsUp", ButtonQuery<Keyboard, &Keyboard::IsUp>},
    {"AnyKey", Lua::GetBooleanMethod<Keyboard, &Keyboard::AnyKey>},
    {"GetPressed", PushFoundKey<&Keyboard::GetPressed>},
    {"GetTriggered", PushFoundKey<&Keyboard::GetTriggered>},
    {"GetKeyAsChar", ScriptGetKeyAsChar},
    {nullptr, nullptr},
};

} // namespace KeyboardScript

const luaL_Reg* KeyboardImp::ScriptMethods()
{
    return KeyboardScript::kKeyboardImpMethods;
}

} // namespace Input
