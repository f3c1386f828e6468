/*
 * Builds the radio button's script method table. Its own entries come first: several are copied
 * from the Control table by name, and its own setters and getters are added. Then comes the run of
 * Control entries from SetPositionX through GetControlsCount, without the names it already lists.
 * The vector is a function-local static built on the first call, so the returned pointer stays
 * valid for later calls.
 */
#include "gui/Gui_RadioButton.h"

#include "gui/Gui_ScriptBinding.h"

namespace GUI {

namespace RadioButtonScript {

// Only argument 1 is read, as a point: two numbers move the button to (0, 0).
constexpr void (Control::*kSetPositionToPoint)(const Math::Vector2D&) = &Control::SetPosition;

} // namespace RadioButtonScript

const luaL_Reg* RadioButton::ScriptMethods()
{
    using namespace Script;
    const luaL_Reg* control = Control::ScriptMethods();
    // The excluded names are the Control entries already copied at the front, so they do not
    // appear twice.
    static const std::vector<luaL_Reg> methods = ExtendTable(
        {Method(control, "UpdatePosition"), Method(control, "SetModulationColor"),
         {"SetPosition", SetPoint<RadioButton, RadioButtonScript::kSetPositionToPoint>},
         Method(control, "SetOpacity"), Method(control, "SetVisible"), Method(control, "SetEnabled"),
         {"SetChecked", SetFlag<RadioButton, &RadioButton::SetChecked>},
         {"GetChecked", GetFlag<RadioButton, &RadioButton::GetChecked>}},
        control, "SetPositionX", "GetControlsCount", {"SetVisible", "SetModulationColor", "SetOpacity", "SetEnabled"});
    return methods.data();
}

} // namespace GUI
