#include "gui/Gui_Control.h"

#include "gui/Gui_NRectangleScript.h"
#include "gui/Gui_ScriptBinding.h"

namespace GUI {

namespace {

using namespace Script;

// One argument: a point table; two or more: x and y.
int SetPosition(lua_State* state)
{
    Control* self = ToSelf<Control>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    if (HasArguments(state, 2)) {
        self->SetPosition(ToFloat(state, Argument(1)), ToFloat(state, Argument(2)));
    } else {
        self->SetPosition(Lua::ToVector2D(state, Argument(1)));
    }
    return 0;
}

int GetPosition(lua_State* state)
{
    const Control* self = ToSelf<Control>(state);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushPoint2D(state, self->GetPosition());
    return 1;
}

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

int SetControlSize(lua_State* state)
{
    Control* self = ToSelf<Control>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->SetControlSize(Lua::ToSize(state, Argument(1)));
    }
    return 0;
}

int GetControlSize(lua_State* state)
{
    const Control* self = ToSelf<Control>(state);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushSize(state, self->GetWidth(), self->GetHeight());
    return 1;
}

int SetTabIndex(lua_State* state)
{
    Control* self = ToSelf<Control>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->SetTabIndex(Lua::ToInteger<std::int32_t>(state, Argument(1)));
    }
    return 0;
}

template <const NRectangle& (Control::*Getter)() const>
int GetRectangle(lua_State* state)
{
    const Control* self = ToSelf<Control>(state);
    return self != nullptr ? PushNRectangle(state, (self->*Getter)()) : 0;
}

// No reference is held: the object must outlive its use as user data.
int SetUserData(lua_State* state)
{
    Control* self = ToSelf<Control>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->SetUserData(Lua::ToObject<Core::Object>(state, Argument(1)));
    }
    return 0;
}

int GetUserData(lua_State* state)
{
    const Control* self = ToSelf<Control>(state);
    return self != nullptr ? PushObject(state, self->GetUserData()) : 0;
}

int AddControl(lua_State* state)
{
    Control* self = ToSelf<Control>(state);
    Control* child = Lua::ToObject<Control>(state, Argument(1));
    if (self != nullptr && child != nullptr) {
        self->AddControl(child);
    }
    return 0;
}

int GetParent(lua_State* state)
{
    const Control* self = ToSelf<Control>(state);
    return self != nullptr ? PushObject(state, self->GetParent()) : 0;
}

const luaL_Reg ControlMethods[] = {
    {"SetPosition", SetPosition},
    {"SetPositionX", SetNumber<Control, &Control::SetPositionX>},
    {"SetPositionY", SetNumber<Control, &Control::SetPositionY>},
    {"GetPosition", GetPosition},
    {"GetPositionX", GetPositionX},
    {"GetPositionY", GetPositionY},
    {"SetWidth", SetNumber<Control, &Control::SetWidth>},
    {"GetWidth", GetNumber<Control, &Control::GetWidth>},
    {"SetHeight", SetNumber<Control, &Control::SetHeight>},
    {"GetHeight", GetNumber<Control, &Control::GetHeight>},
    {"SetControlSize", SetControlSize},
    {"GetControlSize", GetControlSize},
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
    {"SetTabIndex", SetTabIndex},
    {"GetTabIndex", GetNumber<Control, &Control::GetTabIndex>},
    {"Destroy", Call<Control, &Control::Destroy>},
    {"GetRectangle", GetRectangle<&Control::GetRectangle>},
    {"GetClientRectangle", GetRectangle<&Control::GetClientRectangle>},
    {"GetFocused", GetFlag<Control, &Control::IsFocused>},
    {"SetUserData", SetUserData},
    {"GetUserData", GetUserData},
    {"AddControl", AddControl},
    {"GetControl", SelectByIndexOrName<Control, &Control::GetChild, &Control::FindChild>},
    {"GetParent", GetParent},
    {"GetControlsCount", GetNumber<Control, &Control::GetControlsCount>},
    {"UpdatePosition", Call<Control, &Control::UpdatePosition>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* Control::ScriptMethods() { return ControlMethods; }

} // namespace GUI
