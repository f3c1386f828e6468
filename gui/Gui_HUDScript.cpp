/*
 * Exposes the HUD to Lua scripts. Pushing it gives an object of class "HUD", and the method table
 * lets scripts toggle the arrow cursor, add a form, get a form by index or name, and check whether
 * Read is running.
 */
#include "gui/Gui_HUD.h"

#include "core/Core_ScriptObject.h"
#include "gui/Gui_ScriptBinding.h"

namespace GUI {

namespace HUDScript {

using namespace Script;

// Lua registration stops at the final null pair.
const luaL_Reg kHUDMethods[] = {
    {"ShowCursor", SetFlag<HUD, &HUD::SetCursorVisible>},
    {"IsCursorVisible", GetFlag<HUD, &HUD::IsCursorVisible>},
    {"AddForm", Lua::CallWithObject<HUD, Form, &HUD::AddForm>},
    {"GetForm", SelectByIndexOrName<HUD, &HUD::GetForm, &HUD::GetFormByName>},
    {"IsLoading", GetFlag<HUD, &HUD::IsLoading>},
    {nullptr, nullptr},
};

} // namespace HUDScript

int HUD::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, "HUD");
}

const luaL_Reg* HUD::ScriptMethods() { return HUDScript::kHUDMethods; }

} // namespace GUI
