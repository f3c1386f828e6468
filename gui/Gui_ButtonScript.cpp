#include "gui/Gui_Button.h"

#include "gui/Gui_ScriptBinding.h"

namespace GUI {

// The button's own setters come first; they are the control's methods, which reach the
// skin through the button's overrides.
const luaL_Reg* Button::ScriptMethods()
{
    const luaL_Reg* control = Control::ScriptMethods();
    static const std::vector<luaL_Reg> methods = Script::ExtendTable(
        {Script::Method(control, "SetModulationColor"), Script::Method(control, "SetPosition"),
         Script::Method(control, "SetOpacity"), Script::Method(control, "SetVisible"),
         Script::Method(control, "SetEnabled"), Script::Method(control, "UpdatePosition")},
        control, "SetPositionX", "GetControlsCount", {"SetVisible", "SetModulationColor", "SetOpacity", "SetEnabled"});
    return methods.data();
}

} // namespace GUI
