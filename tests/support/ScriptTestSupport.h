#pragma once

// Lua helpers shared by the tests of the script method tables and script values.

#include "core/Core_ScriptObject.h"
#include "core/Core_ScriptValues.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace ScriptTest {

// The global of that name as a number as the state sees it; -1 when it is not a number.
inline double GlobalNumber(lua_State* state, const char* name)
{
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    const double value = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : -1.0;
    lua_pop(state, 1);
    return value;
}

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

namespace Detail {

// The property entry named by the key at stack index 2, from the table held as
// light userdata in the upvalue; null when there is none.
inline const Lua::PropertyEntry* FindProperty(lua_State* state, int upvalue)
{
    const auto* entry = static_cast<const Lua::PropertyEntry*>(lua_touserdata(state, lua_upvalueindex(upvalue)));
    const char* key = lua_type(state, 2) == LUA_TSTRING ? lua_tostring(state, 2) : nullptr;
    for (; entry != nullptr && entry->name != nullptr && key != nullptr; ++entry) {
        if (std::strcmp(entry->name, key) == 0) {
            return entry;
        }
    }
    return nullptr;
}

inline void* PropertyField(lua_State* state, const Lua::PropertyEntry& entry)
{
    return entry.field(Core::ToScriptObject(state, 1));
}

// __index(object, key): the method of that name, else the property's value.
inline int IndexObject(lua_State* state)
{
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(1));
    if (!lua_isnil(state, -1)) {
        return 1;
    }
    lua_pop(state, 1);
    const Lua::PropertyEntry* entry = FindProperty(state, 2);
    return entry != nullptr ? entry->getter(state, PropertyField(state, *entry)) : 0;
}

// __newindex(object, key, value): the property's setter; other keys are ignored.
inline int AssignProperty(lua_State* state)
{
    if (const Lua::PropertyEntry* entry = FindProperty(state, 1)) {
        entry->setter(state, PropertyField(state, *entry));
    }
    return 0;
}

} // namespace Detail

// Registers a class's methods and properties under its script class name, the way
// a script engine would install them: reading a name of an object of the class
// gives the method, else the property's value; assigning a property calls its
// setter. Either table may be null.
inline void RegisterClass(lua_State* state, const char* scriptClass, const luaL_Reg* methods,
                          const Lua::PropertyEntry* properties)
{
    static const luaL_Reg noMethods[] = {{nullptr, nullptr}};
    lua_newtable(state);
    lua_newtable(state);
    luaL_register(state, nullptr, methods != nullptr ? methods : noMethods);
    lua_pushlightuserdata(state, const_cast<Lua::PropertyEntry*>(properties));
    lua_pushcclosure(state, Detail::IndexObject, 2);
    lua_setfield(state, -2, "__index");
    lua_pushlightuserdata(state, const_cast<Lua::PropertyEntry*>(properties));
    lua_pushcclosure(state, Detail::AssignProperty, 1);
    lua_setfield(state, -2, "__newindex");
    lua_setfield(state, LUA_REGISTRYINDEX, scriptClass);
}

// The property names of a table in table order; every entry must have its accessors.
inline std::vector<std::string> PropertyNamesOf(const Lua::PropertyEntry* table)
{
    std::vector<std::string> names;
    for (; table->name != nullptr; ++table) {
        EXPECT_TRUE(table->setter != nullptr && table->getter != nullptr && table->field != nullptr) << table->name;
        names.emplace_back(table->name);
    }
    return names;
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

// A script chunk and the values it returns, formatted and separated by spaces
// ("error" when it raises a script error).
struct ScriptCase {
    const char* code;
    const char* returns;
};

template <class Format>
void ExpectCalls(lua_State* state, const std::vector<ScriptCase>& cases, Format format)
{
    for (const ScriptCase& scriptCase : cases) {
        EXPECT_EQ(CallAndFormat(state, scriptCase.code, " ", format), scriptCase.returns) << scriptCase.code;
    }
}

} // namespace ScriptTest
