/*
 * Binds Control's methods to Lua by name through a table of name and function pairs that ends in a
 * null pair, which Control::ScriptMethods hands out. Most entries are template adapters from the
 * script binding that read the self object and the call's arguments, then call one setter or
 * getter. SetPosition, GetPositionX and GetPositionY are written by hand because position takes
 * either a vector or two numbers and can be read one component at a time. Each of these three
 * returns 0 when ToSelf yields null, so the script then gets no value back.
 */
#include "gui/Gui_Control.h"

#include "gui/Gui_NRectangleScript.h"
#include "gui/Gui_ScriptBinding.h"

namespace GUI {

namespace ControlScript {

using namespace Script;

// One argument: a point table; two or more: x and y.
int SetPosition(lua_State* state)
{
    Control* self = ToSelf<Control>(state);
    // With a null self or no first argument, nothing is changed and nothing is pushed to the
    // script.
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    // A second argument selects the two-number form, so SetPosition(10, 20) sets x 10 and y 20. A
    // lone argument is read as a vector, and arguments past the second are never read.
    if (HasArguments(state, 2)) {
        self->SetPosition(ToFloat(state, Argument(1)), ToFloat(state, Argument(2)));
    } else {
        self->SetPosition(Lua::ToVector2D(state, Argument(1)));
    }
    return 0;
}

// Returns only the x component, so scripts need not unpack a vector. The result is PushNumber's
// count, or 0 when there is no self.
int GetPositionX(lua_State* state)
{
    const Control* self = ToSelf<Control>(state);
    return self != nullptr ? PushNumber(state, self->GetPosition().x) : 0;
}

int GetPositionY(lua_State* state)
{
    const Control* self = ToSelf<Control>(state);
    return self != nullptr ? PushNumber(state, self->GetPosition().y) : 0;
}

// Lua looks entries up by name, so their order does not matter. The closing null pair is the
// terminator that luaL_Reg arrays need when they are registered.
const luaL_Reg kControlMethods[] = {
    {"SetPosition", SetPosition},
    {"SetPositionX", SetNumber<Control, &Control::SetPositionX>},
    {"SetPositionY", SetNumber<Control, &Control::SetPositionY>},
    {"GetPosition", GetPosition<Control>},
    {"GetPositionX", GetPositionX},
    {"GetPositionY", GetPositionY},
    {"SetWidth", SetNumber<Control, &Control::SetWidth>},
    {"GetWidth", GetNumber<Control, &Control::GetWidth>},
    {"SetHeight", SetNumber<Control, &Control::SetHeight>},
    {"GetHeight", GetNumber<Control, &Control::GetHeight>},
    {"SetControlSize", Lua::SetMethod<Control, &Control::SetControlSize, Lua::ToSize>},
    {"GetControlSize", GetSize<Control>},
    {"SetSkin", SetText<Control, &Control::SetSkin>},
    {"GetSkin", GetText<Control, &Control::GetSkin>},
    {"SetText", SetText<Control, &Control::SetText>},
    {"GetText", GetText<Control, &Control::GetText>},
    {"SetVisible", SetFlag<Control, &Control::SetVisible>},
    {"GetVisible", GetFlag<Control, &Control::GetVisible>},
    {"SetFont", SetText<Control, &Control::SetFont>},
    {"GetFont", GetText<Control, &Control::GetFontName>},
    {"SetModulationColor", SetColor<Control, &Control::SetModulationColor>},
    {"GetModulationColor", GetColorMethod<Control, &Control::GetModulationColor>},
    {"SetTextModulationColor", SetColor<Control, &Control::SetTextModulationColor>},
    {"GetTextModulationColor", GetColorMethod<Control, &Control::GetTextModulationColor>},
    {"SetOpacity", SetNumber<Control, &Control::SetOpacity>},
    {"GetOpacity", GetNumber<Control, &Control::GetOpacity>},
    {"SetEnabled", SetFlag<Control, &Control::SetEnabled>},
    {"GetEnabled", GetFlag<Control, &Control::GetEnabled>},
    {"SetName", SetText<Control, &Control::SetName>},
    {"GetName", GetText<Control, &Control::GetName>},
    {"SetTabStop", SetFlag<Control, &Control::SetTabStop>},
    {"GetTabStop", GetFlag<Control, &Control::GetTabStop>},
    {"SetTabIndex", Lua::SetMethod<Control, &Control::SetTabIndex, Lua::ToInt32>},
    {"GetTabIndex", GetNumber<Control, &Control::GetTabIndex>},
    {"Destroy", Lua::CallMethod<Control, &Control::Destroy>},
    {"GetRectangle", Lua::GetMethod<Control, &Control::GetRectangle, PushNRectangle>},
    {"GetClientRectangle", Lua::GetMethod<Control, &Control::GetClientRectangle, PushNRectangle>},
    {"GetFocused", GetFlag<Control, &Control::IsFocused>},
    // No reference is held: the object must outlive its use as user data.
    {"SetUserData", Lua::SetMethod<Control, &Control::SetUserData, Lua::ToObject<Core::Object>>},
    {"GetUserData", Lua::GetMethod<Control, &Control::GetUserData, PushObjectOrNothing>},
    {"AddControl", Lua::CallWithObject<Control, Control, &Control::AddControl>},
    {"GetControl", SelectByIndexOrName<Control, &Control::GetChild, &Control::FindChild>},
    {"GetParent", Lua::GetMethod<Control, &Control::GetParent, PushObjectOrNothing>},
    {"GetControlsCount", GetNumber<Control, &Control::GetControlsCount>},
    {"UpdatePosition", Lua::CallMethod<Control, &Control::UpdatePosition>},
    {nullptr, nullptr},
};

} // namespace ControlScript

// Every call returns the same static table, which callers must not free or change.
const luaL_Reg* Control::ScriptMethods() { return ControlScript::kControlMethods; }

} // namespace GUI
