// The viewport's script methods and its script constructor. A method finds its
// viewport at stack index 1 and its argument n at index n + 1; called on anything
// but a viewport, or without the arguments it needs, it changes nothing and pushes
// nothing. A number or string argument of the wrong type is a script error.

#include "core/Core_ScriptMethods.h"
#include "core/Core_ScriptValues.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Viewport.h"

#include <lua.hpp>

namespace Zorvex {

namespace ViewportScript {

using Lua::Argument;
using Lua::HasArguments;

Viewport* ToViewport(lua_State* state)
{
    return Lua::ToObject<Viewport>(state, 1);
}

std::int32_t IntegerArgument(lua_State* state, int position)
{
    return Lua::ToInteger<std::int32_t>(state, Argument(position));
}

float NumberArgument(lua_State* state, int position)
{
    return static_cast<float>(luaL_checknumber(state, Argument(position)));
}

int PushInteger(lua_State* state, std::int32_t value)
{
    lua_pushinteger(state, value);
    return 1;
}

int Set(lua_State* state)
{
    Viewport* viewport = ToViewport(state);
    if (viewport != nullptr && HasArguments(state, 4)) {
        viewport->Set(IntegerArgument(state, 1), IntegerArgument(state, 2), IntegerArgument(state, 3),
                      IntegerArgument(state, 4));
    }
    return 0;
}

int Get(lua_State* state)
{
    const Viewport* viewport = ToViewport(state);
    if (viewport == nullptr) {
        return 0;
    }
    std::int32_t rectangle[4] = {};
    viewport->Get(rectangle[0], rectangle[1], rectangle[2], rectangle[3]);
    for (std::int32_t value : rectangle) {
        PushInteger(state, value);
    }
    return 4;
}

// Two numbers x, y, or one point table.
int SetPosition(lua_State* state)
{
    Viewport* viewport = ToViewport(state);
    if (viewport == nullptr) {
        return 0;
    }
    if (HasArguments(state, 2)) {
        viewport->SetPosition(NumberArgument(state, 1), NumberArgument(state, 2));
    } else if (HasArguments(state, 1) && lua_istable(state, Argument(1))) {
        viewport->SetPosition(Lua::ToPoint2D(state, Argument(1)));
    }
    return 0;
}

int GetPosition(lua_State* state)
{
    const Viewport* viewport = ToViewport(state);
    if (viewport == nullptr) {
        return 0;
    }
    Lua::PushPoint2D(state, viewport->GetPosition());
    return 1;
}

int SetClearColor(lua_State* state)
{
    Viewport* viewport = ToViewport(state);
    if (viewport != nullptr && HasArguments(state, 1) && lua_istable(state, Argument(1))) {
        viewport->SetClearColor(Lua::ToColor(state, Argument(1)));
    }
    return 0;
}

int GetClearColor(lua_State* state)
{
    const Viewport* viewport = ToViewport(state);
    if (viewport == nullptr) {
        return 0;
    }
    Lua::PushColor(state, viewport->GetClearColor());
    return 1;
}

// Anything but a camera changes nothing.
int SetCamera(lua_State* state)
{
    Viewport* viewport = ToViewport(state);
    Camera* camera = Lua::ToObject<Camera>(state, Argument(1));
    if (viewport != nullptr && camera != nullptr) {
        viewport->SetCamera(camera);
    }
    return 0;
}

int GetCamera(lua_State* state)
{
    const Viewport* viewport = ToViewport(state);
    Camera* camera = viewport != nullptr ? viewport->GetCamera() : nullptr;
    return camera != nullptr ? camera->PushToScript(state) : 0;
}

const luaL_Reg kViewportImp[] = {
    {"GetWidth", Lua::GetNumberMethod<Viewport, &Viewport::GetWidth>},
    {"GetHeight", Lua::GetNumberMethod<Viewport, &Viewport::GetHeight>},
    {"Set", Set},
    {"Get", Get},
    {"SetWidth", Lua::SetMethod<Viewport, &Viewport::SetWidth, Lua::ToInt32>},
    {"SetHeight", Lua::SetMethod<Viewport, &Viewport::SetHeight, Lua::ToInt32>},
    {"SetPosition", SetPosition},
    {"SetPositionX", Lua::SetMethod<Viewport, &Viewport::SetPositionX, Lua::ToFloat>},
    {"SetPositionY", Lua::SetMethod<Viewport, &Viewport::SetPositionY, Lua::ToFloat>},
    {"GetPosition", GetPosition},
    {"GetPositionX", Lua::GetNumberMethod<Viewport, &Viewport::GetPositionX>},
    {"GetPositionY", Lua::GetNumberMethod<Viewport, &Viewport::GetPositionY>},
    {"SetClearColor", SetClearColor},
    {"GetClearColor", GetClearColor},
    {"SetCamera", SetCamera},
    {"GetCamera", GetCamera},
    {"SetName", Lua::SetMethod<Viewport, &Viewport::SetName, Lua::ToString>},
    {"GetName", Lua::GetStringMethod<Viewport, &Viewport::GetName>},
    {"SetBackground", Lua::SetMethod<Viewport, &Viewport::SetBackground, Lua::ToString>},
    {"GetBackground", Lua::GetStringMethod<Viewport, &Viewport::GetBackground>},
    {nullptr, nullptr},
};

// With exactly four arguments, the rectangle they give (integers, truncated);
// otherwise 800 x 600 at (0, 0). Nothing raises a script error here: an error
// would leave the constructor half-way.
std::int32_t ScriptRectangle(lua_State* state, int position, std::int32_t fallback)
{
    if (state == nullptr || lua_gettop(state) != 4 || !lua_isnumber(state, position)) {
        return fallback;
    }
    return Lua::ToInteger<std::int32_t>(state, position);
}

} // namespace ViewportScript

Viewport::Viewport(lua_State* state)
    : Viewport(ViewportScript::ScriptRectangle(state, 1, 0), ViewportScript::ScriptRectangle(state, 2, 0), ViewportScript::ScriptRectangle(state, 3, 800),
               ViewportScript::ScriptRectangle(state, 4, 600))
{
}

const luaL_Reg* Viewport::ScriptMethods()
{
    return ViewportScript::kViewportImp;
}

} // namespace Zorvex
