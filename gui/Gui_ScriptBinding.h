#pragma once

#include "core/Core_Base.h"
#include "core/Core_ScriptMethods.h"
#include "core/Core_ScriptValues.h"
#include "core/Core_String.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Building blocks of the GUI classes' script methods.
//
// A script method finds its object at stack index 1 and argument n at index n + 1.
// Called on an object of another class, or without an argument it needs, it changes
// nothing and pushes nothing. Numbers and strings are checked (anything else is a
// script error, raised before the object is touched); a flag is any value, false for
// nil and false. Flags are pushed as booleans; an object getter pushes the object
// through its PushToScript, or nothing when there is none.
namespace GUI::Script {

using Lua::Argument;
using Lua::GetColorMethod;
using Lua::HasArguments;

template <class Self>
Self* ToSelf(lua_State* state)
{
    return Lua::ToObject<Self>(state, 1);
}

inline float ToFloat(lua_State* state, int stackIndex)
{
    return static_cast<float>(luaL_checknumber(state, stackIndex));
}

inline bool ToFlag(lua_State* state, int stackIndex) { return lua_toboolean(state, stackIndex) != 0; }

inline Core::String ToText(lua_State* state, int stackIndex)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, stackIndex, &length);
    return Core::String(text, static_cast<std::uint32_t>(length));
}

inline int PushNumber(lua_State* state, double value)
{
    lua_pushnumber(state, value);
    return 1;
}

inline int PushFlag(lua_State* state, bool flag)
{
    lua_pushboolean(state, flag ? 1 : 0);
    return 1;
}

inline int PushText(lua_State* state, const Core::String& text)
{
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

inline int PushObject(lua_State* state, Core::Base* object)
{
    return object != nullptr ? object->PushToScript(state) : 0;
}

// The readers of one argument for the setters below.
struct NumberArgument {
    static float Read(lua_State* state, int stackIndex) { return ToFloat(state, stackIndex); }
};
struct FlagArgument {
    static bool Read(lua_State* state, int stackIndex) { return ToFlag(state, stackIndex); }
};
struct TextArgument {
    static Core::String Read(lua_State* state, int stackIndex) { return ToText(state, stackIndex); }
};

// Calls the setter with argument 1 read by Reader.
template <class Self, class Reader, auto Setter>
int Set(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        (self->*Setter)(Reader::Read(state, Argument(1)));
    }
    return 0;
}

template <class Self, auto Setter>
int SetNumber(lua_State* state)
{
    return Set<Self, NumberArgument, Setter>(state);
}

template <class Self, auto Setter>
int SetFlag(lua_State* state)
{
    return Set<Self, FlagArgument, Setter>(state);
}

template <class Self, auto Setter>
int SetText(lua_State* state)
{
    return Set<Self, TextArgument, Setter>(state);
}

// Pushes what the getter answers with Push.
template <class Self, auto Getter, auto Push>
int Get(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    return self != nullptr ? Push(state, (self->*Getter)()) : 0;
}

template <class Self, auto Getter>
int GetNumber(lua_State* state)
{
    return Get<Self, Getter, PushNumber>(state);
}

template <class Self, auto Getter>
int GetFlag(lua_State* state)
{
    return Get<Self, Getter, PushFlag>(state);
}

template <class Self, auto Getter>
int GetText(lua_State* state)
{
    return Get<Self, Getter, PushText>(state);
}

// Colours cross as tables with R, G, B and A.
template <class Self, auto Setter>
int SetColor(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        (self->*Setter)(Lua::ToColor(state, Argument(1)));
    }
    return 0;
}

template <class Self, auto Operation>
int Call(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr) {
        (self->*Operation)();
    }
    return 0;
}

// Pushes the object that argument 1 selects: a number by position (truncated; nothing
// when negative or at or past the end), a string by name; nothing for other kinds.
template <class Self, auto ByIndex, auto ByName>
int SelectByIndexOrName(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const int argument = Argument(1);
    if (lua_type(state, argument) == LUA_TNUMBER) {
        const auto index = Lua::ToInteger<std::int64_t>(state, argument);
        return index >= 0 ? PushObject(state, (self->*ByIndex)(static_cast<std::size_t>(index))) : 0;
    }
    if (lua_type(state, argument) == LUA_TSTRING) {
        return PushObject(state, (self->*ByName)(ToText(state, argument)));
    }
    return 0;
}

// The entry of that name in a table (which must hold it).
luaL_Reg Method(const luaL_Reg* table, const char* name);

// A method table: a class's own entries, then the base table's entries from first to
// last without the excluded names, then the null entry that ends a table.
std::vector<luaL_Reg> ExtendTable(std::initializer_list<luaL_Reg> own, const luaL_Reg* base, const char* first,
                                  const char* last, std::initializer_list<const char*> excluded);

} // namespace GUI::Script
