#include "core/Core_ScriptObject.h"

#include <lua.hpp>

namespace Core {

namespace {

// Registry key of the weak-keyed set of userdata that hold engine objects.
const char* const EngineObjectsKey = "Core.EngineObjects";

void PushEngineObjectSet(lua_State* state)
{
    lua_getfield(state, LUA_REGISTRYINDEX, EngineObjectsKey);
    if (lua_istable(state, -1)) {
        return;
    }
    lua_pop(state, 1);
    lua_newtable(state);
    lua_newtable(state);
    lua_pushstring(state, "k");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_pushvalue(state, -1);
    lua_setfield(state, LUA_REGISTRYINDEX, EngineObjectsKey);
}

bool IsEngineObject(lua_State* state, int stackIndex)
{
    const int absolute = AbsoluteStackIndex(state, stackIndex);
    PushEngineObjectSet(state);
    lua_pushvalue(state, absolute);
    lua_rawget(state, -2);
    const bool listed = lua_toboolean(state, -1) != 0;
    lua_pop(state, 2);
    return listed;
}

} // namespace

int AbsoluteStackIndex(lua_State* state, int stackIndex)
{
    return stackIndex < 0 && stackIndex > LUA_REGISTRYINDEX ? lua_gettop(state) + stackIndex + 1 : stackIndex;
}

void* NewScriptUserdata(lua_State* state, std::size_t size, const char* scriptClassName)
{
    void* memory = lua_newuserdata(state, size);
    lua_getfield(state, LUA_REGISTRYINDEX, scriptClassName);
    if (lua_istable(state, -1)) {
        lua_setmetatable(state, -2);
    } else {
        lua_pop(state, 1);
    }
    PushEngineObjectSet(state);
    lua_pushvalue(state, -2);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
    return memory;
}

int PushScriptObject(lua_State* state, Base* object, const char* scriptClassName)
{
    if (state == nullptr) {
        return 0;
    }
    *static_cast<Base**>(NewScriptUserdata(state, sizeof(Base*), scriptClassName)) = object;
    return 1;
}

Base* ToScriptObject(lua_State* state, int stackIndex)
{
    if (state == nullptr || lua_type(state, stackIndex) != LUA_TUSERDATA || !IsEngineObject(state, stackIndex)) {
        return nullptr;
    }
    return *static_cast<Base**>(lua_touserdata(state, stackIndex));
}

} // namespace Core
