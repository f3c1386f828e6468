/*
 * Builds the script method table for forms. It joins the form's own entries with entries taken by
 * name from the control's table. The table is built once and returned as a pointer into a static
 * vector. Its getters and setters go through Script's flag, text, colour and number adapters, one
 * for each value type.
 */
#include "gui/Gui_Form.h"

#include "gui/Gui_ScriptBinding.h"

namespace GUI {

// "Close" runs the close handler; the control's "Destroy" asks for the deletion alone.
const luaL_Reg* Form::ScriptMethods()
{
    using namespace Script;
    const luaL_Reg* control = Control::ScriptMethods();
    // A function-local static is initialised only on the first call, so the control's table is
    // read into it only once. Later calls return the same table unchanged.
    static const std::vector<luaL_Reg> methods = ExtendTable(
        {{"Close", Lua::CallMethod<Form, &Form::Close>},
         Method(control, "SetPosition"),
         Method(control, "SetOpacity"),
         Method(control, "SetVisible"),
         {"SetModal", SetFlag<Form, &Form::SetModal>},
         {"GetModal", GetFlag<Form, &Form::GetModal>},
         {"SetShowOnlyControls", SetFlag<Form, &Form::SetShowOnlyControls>},
         {"GetShowOnlyControls", GetFlag<Form, &Form::GetShowOnlyControls>},
         {"SetPicture", Script::SetText<Form, &Form::SetPicture>},
         {"GetPicture", Script::GetText<Form, &Form::GetPicture>},
         {"SetInactiveModulationColor", SetColor<Form, &Form::SetInactiveModulationColor>},
         {"GetInactiveModulationColor", GetColorMethod<Form, &Form::GetInactiveModulationColor>},
         {"SetCloseButtonVisible", SetFlag<Form, &Form::SetCloseButtonVisible>},
         {"GetCloseButtonVisible", GetFlag<Form, &Form::GetCloseButtonVisible>},
         {"SetCaptionHeight", SetNumber<Form, &Form::SetCaptionHeight>},
         {"GetCaptionHeight", GetNumber<Form, &Form::GetCaptionHeight>},
         {"SetBottomBorderHeight", SetNumber<Form, &Form::SetBottomBorderHeight>},
         {"GetBottomBorderHeight", GetNumber<Form, &Form::GetBottomBorderHeight>},
         {"SetLeftBorderWidth", SetNumber<Form, &Form::SetLeftBorderWidth>},
         {"GetLeftBorderWidth", GetNumber<Form, &Form::GetLeftBorderWidth>},
         {"SetRightBorderWidth", SetNumber<Form, &Form::SetRightBorderWidth>},
         {"GetRightBorderWidth", GetNumber<Form, &Form::GetRightBorderWidth>}},
        control, "SetPositionX", "GetControlsCount", {"SetVisible", "SetOpacity"});
    // The vector is static, so the pointer stays valid for the rest of the program.
    return methods.data();
}

} // namespace GUI
