#pragma once

// Lua helpers shared by the tests of the script method tables and script values.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace ScriptTest {

// A Lua state with the standard libraries; the caller closes it.
inline lua_State* NewState()
{
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    return state;
}

// The script library's value constructors as scripts see them: CreatePoint,
// CreateVector, CreateColor and CreateMatrix each return an empty table of their
// value class, which the bindings fill.
inline void DefineValueConstructors(lua_State* state)
{
    EXPECT_EQ(luaL_dostring(state, R"(
        function CreatePoint() return { className = "Point2D" } end
        function CreateVector() return { className = "Vector2D" } end
        function CreateColor() return { className = "Color" } end
        function CreateMatrix() return { className = "Matrix" } end
    )"), 0) << lua_tostring(state, -1);
}

// Registers a method table under a script class name, as the metatable (through
// __index) that the userdata of that class get when they are pushed.
inline void RegisterMethods(lua_State* state, const char* scriptClass, const luaL_Reg* methods)
{
    lua_newtable(state);
    lua_newtable(state);
    luaL_register(state, nullptr, methods);
    lua_setfield(state, -2, "__index");
    lua_setfield(state, LUA_REGISTRYINDEX, scriptClass);
}

// The method names of a table in table order; every entry must have a binding.
inline std::vector<std::string> NamesOf(const luaL_Reg* table)
{
    std::vector<std::string> names;
    for (; table->name != nullptr; ++table) {
        EXPECT_NE(table->func, nullptr) << table->name;
        names.emplace_back(table->name);
    }
    return names;
}

// Runs the chunk and joins the values it returns, each formatted by format(stack
// index), with the separator between them; "error" when the chunk does not compile
// or raises an error. The stack is left as it was.
template <class Format>
std::string CallAndFormat(lua_State* state, const std::string& code, const char* separator, Format format)
{
    const int base = lua_gettop(state);
    if (luaL_loadstring(state, code.c_str()) != 0 || lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
        lua_settop(state, base);
        return "error";
    }
    std::string text;
    for (int index = base + 1; index <= lua_gettop(state); ++index) {
        text += (index > base + 1 ? separator : "") + format(index);
    }
    lua_settop(state, base);
    return text;
}

} // namespace ScriptTest
