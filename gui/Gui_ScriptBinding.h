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
using Lua::PushNumber;
using Lua::PushObjectOrNothing;
using Lua::ToFloat;
using Lua::ToFlag;
using Lua::ToSelf;

// Getters and setters of one value: numbers, flags and texts.
template <class Self, auto Setter>
constexpr lua_CFunction SetNumber = Lua::SetMethod<Self, Setter, ToFloat>;
template <class Self, auto Setter>
constexpr lua_CFunction SetFlag = Lua::SetMethod<Self, Setter, ToFlag>;
template <class Self, auto Setter>
constexpr lua_CFunction SetText = Lua::SetMethod<Self, Setter, Lua::ToString>;
template <class Self, auto Getter>
constexpr lua_CFunction GetNumber = Lua::GetNumberMethod<Self, Getter>;
template <class Self, auto Getter>
constexpr lua_CFunction GetFlag = Lua::GetBooleanMethod<Self, Getter>;
template <class Self, auto Getter>
constexpr lua_CFunction GetText = Lua::GetStringMethod<Self, Getter>;

// Positions cross as point tables, sizes as tables with Width and Height.
template <class Self, auto Setter>
constexpr lua_CFunction SetPoint = Lua::SetMethod<Self, Setter, Lua::ToVector2D>;
template <class Self>
constexpr lua_CFunction GetPosition = Lua::GetVector<Self, &Self::GetPosition, Lua::PushPoint2D>;

template <class Self>
int GetSize(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushSize(state, self->GetWidth(), self->GetHeight());
    return 1;
}

// Colours cross as tables with R, G, B and A.
template <class Self, auto Setter>
constexpr lua_CFunction SetColor = Lua::SetMethod<Self, Setter, Lua::ToColor>;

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
        return index >= 0 ? PushObjectOrNothing(state, (self->*ByIndex)(static_cast<std::size_t>(index))) : 0;
    }
    if (lua_type(state, argument) == LUA_TSTRING) {
        return PushObjectOrNothing(state, (self->*ByName)(Lua::ToString(state, argument)));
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
