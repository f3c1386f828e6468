#include "gui/Gui_RadioButton.h"

#include "gui/Gui_ScriptBinding.h"

namespace GUI {

namespace {

using namespace Script;

// Only argument 1 is read, as a point: two numbers move the button to (0, 0).
constexpr void (Control::*kSetPositionToPoint)(const Math::Vector2D&) = &Control::SetPosition;

} // namespace

const luaL_Reg* RadioButton::ScriptMethods()
{
    const luaL_Reg* control = Control::ScriptMethods();
    static const std::vector<luaL_Reg> methods = ExtendTable(
        {Method(control, "UpdatePosition"), Method(control, "SetModulationColor"),
         {"SetPosition", SetPoint<RadioButton, kSetPositionToPoint>},
         Method(control, "SetOpacity"), Method(control, "SetVisible"), Method(control, "SetEnabled"),
         {"SetChecked", SetFlag<RadioButton, &RadioButton::SetChecked>},
         {"GetChecked", GetFlag<RadioButton, &RadioButton::GetChecked>}},
        control, "SetPositionX", "GetControlsCount", {"SetVisible", "SetModulationColor", "SetOpacity", "SetEnabled"});
    return methods.data();
}

} // namespace GUI
