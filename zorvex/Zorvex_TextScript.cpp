// The text's script constructor and its script methods ("Text"), in the convention
// of zorvex/Zorvex_ScriptBinding.h.

#include "zorvex/Zorvex_ScriptBinding.h"
#include "zorvex/Zorvex_Text.h"

#include <lua.hpp>

namespace Zorvex {

namespace TextScript {

using namespace Script;
using T = Text;

const luaL_Reg kTextImp[] = {
    {"ObjectFunction", ObjectFunction<T>},
    {"SaveNetworkData", SaveNetworkData},
    {"LoadNetworkData", LoadNetworkData},
    {"SetText", Lua::SetMethod<T, &T::SetText, Lua::ToString>},
    {"GetText", Lua::GetStringMethod<T, &T::GetText>},
    {"SetHUDObject", Lua::SetMethod<T, &T::SetHUDObject, ToFlag>},
    {"IsHUDObject", GetBooleanMethod<T, &T::IsHUDObject>},
    {"Clone", Clone<T>},
    {nullptr, nullptr},
};

} // namespace TextScript

Text::Text(lua_State* state) : GameObject(state)
{
    // Anything but a string (or number) reads as the empty text, or the default font.
    if (lua_gettop(state) >= 2) {
        Initialize(lua_tostring(state, 1), lua_tostring(state, 2));
    }
}

const luaL_Reg* Text::ScriptMethods()
{
    static const std::vector<luaL_Reg> methods = Script::ComposeGameObjectMethods(TextScript::kTextImp, false);
    return methods.data();
}

} // namespace Zorvex
