/*
 * Binds rectangles to Lua as a table of C functions, most of them built from the shared getter and
 * setter templates, each finding its rectangle at stack index 1. ScriptMethods gives that table to
 * the script class "NRectangle". PushToScript pushes this object under that class name.
 * PushNRectangle pushes a new userdata built from a copy of the rectangle, so a result such as
 * Intersect's shares no storage with its operands.
 */
#include "gui/Gui_NRectangleScript.h"

#include "core/Core_ScriptObject.h"
#include "gui/Gui_ScriptBinding.h"

namespace GUI {

namespace NRectangleScript {

using namespace Script;
using Rect = ScriptNRectangle;

// The accessors take the rectangle as the NRectangle that declares them.

int LuaZeroize(lua_State* state)
{
    if (Rect* self = ToSelf<Rect>(state)) {
        // Assigning through the NRectangle base resets only the geometry; the Core::Base part of
        // the userdata is left as it is.
        static_cast<NRectangle&>(*self) = NRectangle();
    }
    return 0;
}

int SetSize(lua_State* state)
{
    Rect* self = ToSelf<Rect>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        // Argument 1 is read as a size table; width is set before height.
        const Math::Vector2D size = Lua::ToSize(state, Argument(1));
        self->SetWidth(size.x);
        self->SetHeight(size.y);
    }
    return 0;
}

int IsInside(lua_State* state)
{
    const Rect* self = ToSelf<Rect>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    // Arguments 1 and 2 are the x and y of the tested point.
    return Lua::PushBoolean(state, self->IsInside(ToFloat(state, Argument(1)), ToFloat(state, Argument(2))));
}

int Translate(lua_State* state)
{
    Rect* self = ToSelf<Rect>(state);
    if (self != nullptr && HasArguments(state, 2)) {
        const float dx = ToFloat(state, Argument(1));
        const float dy = ToFloat(state, Argument(2));
        // Left and bottom are each set from their current value plus the offset, e.g. left 10 with
        // dx 5 becomes 15; width and height are not set here.
        self->SetLeft(self->GetLeft() + dx);
        self->SetBottom(self->GetBottom() + dy);
    }
    return 0;
}

// With method-call syntax the two rectangles are the object and argument 1; the
// result is pushed whether or not it is valid.
int IntersectRectangles(lua_State* state)
{
    const Rect* a = ToSelf<Rect>(state);
    // The second rectangle is argument 1 (stack index 2); if either side is not a rectangle,
    // nothing is pushed.
    const Rect* b = Lua::ToObject<Rect>(state, Argument(1));
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    NRectangle result;
    Intersect(result, *a, *b);
    return PushNRectangle(state, result);
}

// Number getters and setters name NRectangle as Self, so they reach the same base the direct
// accessors use; the null pair ends the table for the Lua registration.
const luaL_Reg kNRectangleMethods[] = {
    {"LuaZeroize", LuaZeroize},
    // A value that is not a point table reads as (0, 0).
    {"SetPosition", SetPoint<Rect, &NRectangle::SetPosition>},
    {"GetPosition", GetPosition<Rect>},
    {"SetSize", SetSize},
    {"GetSize", GetSize<Rect>},
    {"SetLeft", SetNumber<NRectangle, &NRectangle::SetLeft>},
    {"GetLeft", GetNumber<NRectangle, &NRectangle::GetLeft>},
    {"SetBottom", SetNumber<NRectangle, &NRectangle::SetBottom>},
    {"GetBottom", GetNumber<NRectangle, &NRectangle::GetBottom>},
    {"SetWidth", SetNumber<NRectangle, &NRectangle::SetWidth>},
    {"GetWidth", GetNumber<NRectangle, &NRectangle::GetWidth>},
    {"SetHeight", SetNumber<NRectangle, &NRectangle::SetHeight>},
    {"GetHeight", GetNumber<NRectangle, &NRectangle::GetHeight>},
    {"GetRight", GetNumber<NRectangle, &NRectangle::GetRight>},
    {"GetTop", GetNumber<NRectangle, &NRectangle::GetTop>},
    {"IsInside", IsInside},
    {"IsValid", GetFlag<NRectangle, &NRectangle::IsValid>},
    {"Translate", Translate},
    {"Intersect", IntersectRectangles},
    {nullptr, nullptr},
};

} // namespace NRectangleScript

int ScriptNRectangle::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

const luaL_Reg* ScriptNRectangle::ScriptMethods() { return NRectangleScript::kNRectangleMethods; }

int PushNRectangle(lua_State* state, const NRectangle& rectangle)
{
    // The ScriptNRectangle wrapper is built from the plain rectangle and handed to PushCopy with
    // the class name, giving the copy the same methods as any other script rectangle.
    return Lua::PushCopy(state, ScriptNRectangle(rectangle), ScriptNRectangle::GetScriptClassName());
}

} // namespace GUI
