#include "core/Core_ScriptObject.h"

#include <lua.hpp>

namespace Core {

int PushScriptObject(lua_State* state, Base* object, const char* scriptClassName)
{
    if (state == nullptr) {
        return 0;
    }
    auto** slot = static_cast<Base**>(lua_newuserdata(state, sizeof(Base*)));
    *slot = object;
    lua_getfield(state, LUA_REGISTRYINDEX, scriptClassName);
    if (lua_istable(state, -1)) {
        lua_setmetatable(state, -2);
    } else {
        lua_pop(state, 1);
    }
    return 1;
}

Base* ToScriptObject(lua_State* state, int stackIndex)
{
    if (state == nullptr || lua_type(state, stackIndex) != LUA_TUSERDATA) {
        return nullptr;
    }
    return *static_cast<Base**>(lua_touserdata(state, stackIndex));
}

} // namespace Core
