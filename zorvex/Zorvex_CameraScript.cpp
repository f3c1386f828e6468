// The camera's own script methods and its script constructor. A method finds its
// camera at stack index 1 and its argument n at index n + 1; called on anything
// but a camera it does nothing and pushes nothing.

#include "core/Core_ScriptValues.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_ScriptBinding.h"

#include <lua.hpp>

namespace Zorvex {

namespace CameraScript {

constexpr float kDefaultFieldOfView = 45.0f;

// The first argument when it is a number, else 45. Nothing raises a script error
// here: an error would leave the constructor half-way.
float ScriptFieldOfView(lua_State* state)
{
    return state != nullptr && lua_isnumber(state, 1) ? static_cast<float>(lua_tonumber(state, 1))
                                                      : kDefaultFieldOfView;
}

Camera* ToCamera(lua_State* state)
{
    return Lua::ToObject<Camera>(state, 1);
}

int SetFOV(lua_State* state)
{
    Camera* camera = ToCamera(state);
    if (camera != nullptr && Lua::HasArgument(state)) {
        camera->SetFOV(static_cast<float>(luaL_checknumber(state, Lua::Argument(1))));
    }
    return 0;
}

int GetFOV(lua_State* state)
{
    const Camera* camera = ToCamera(state);
    if (camera == nullptr) {
        return 0;
    }
    lua_pushnumber(state, camera->GetFOV());
    return 1;
}

int UpdateFromKeyboard(lua_State* state)
{
    if (Camera* camera = ToCamera(state)) {
        camera->UpdateFromKeyboard();
    }
    return 0;
}

int MakeActiveListener(lua_State* state)
{
    if (Camera* camera = ToCamera(state)) {
        camera->MakeActiveListener();
    }
    return 0;
}

int IsActiveListener(lua_State* state)
{
    const Camera* camera = ToCamera(state);
    if (camera == nullptr) {
        return 0;
    }
    lua_pushboolean(state, camera->IsActiveListener());
    return 1;
}

const luaL_Reg kCameraImp[] = {
    {"ObjectFunction", Script::ObjectFunction<Camera>},
    {"SaveNetworkData", Script::SaveNetworkData},
    {"LoadNetworkData", Script::LoadNetworkData},
    {"SetFOV", SetFOV},
    {"GetFOV", GetFOV},
    {"UpdateFromKeyboard", UpdateFromKeyboard},
    {"MakeActiveListener", MakeActiveListener},
    {"IsActiveListener", IsActiveListener},
    {"Clone", Script::Clone<Camera>},
    {nullptr, nullptr},
};

} // namespace CameraScript

Camera::Camera(lua_State* state) : GameObject(state), fieldOfView_(CameraScript::ScriptFieldOfView(state))
{
    Initialize();
}

const luaL_Reg* Camera::ScriptMethods()
{
    static const std::vector<luaL_Reg> methods = Script::ComposeGameObjectMethods(CameraScript::kCameraImp, false);
    return methods.data();
}

} // namespace Zorvex
