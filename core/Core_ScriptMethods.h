#pragma once

#include "core/Core_ScriptValues.h"
#include "core/Core_String.h"
#include "core/Math_Point2D.h"

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <string_view>

// Builders of script methods over a class's own getters and setters, for the classes
// whose bindings need nothing of their own.
//
// A script method finds its object at stack index 1 and its argument n at index n + 1.
// Called on an object of another class, or without the argument it needs, it changes
// nothing and returns nothing. Numbers and strings are read with the script library's
// checks, so a value of the wrong type raises a script error; integers are the numbers
// truncated toward zero and held within the integer's range.
//
// Getters are called on the object as it is, so a query need not be const (the input
// devices' are not).
//
// Members are called through std::invoke: GCC takes `(self->*member)()` on a member
// of a base that does not start the object for type punning and warns of it.
namespace Lua {

template <class Self>
Self* ToSelf(lua_State* state)
{
    return ToObject<Self>(state, 1);
}

inline int PushNumber(lua_State* state, double value)
{
    lua_pushnumber(state, value);
    return 1;
}

inline int PushString(lua_State* state, const Core::String& text)
{
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

inline int PushBoolean(lua_State* state, bool value)
{
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

// A flag as the number 1 or 0, for the tables that give flags as numbers.
inline int PushFlagAsNumber(lua_State* state, bool flag)
{
    return PushNumber(state, flag ? 1.0 : 0.0);
}

// Pushes the object through its PushToScript, or nil for none.
inline int PushObjectOrNil(lua_State* state, Core::Base* object)
{
    if (object == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    return object->PushToScript(state);
}

// Pushes the object through its PushToScript, or no value (0) for none.
inline int PushObjectOrNothing(lua_State* state, Core::Base* object)
{
    return object != nullptr ? object->PushToScript(state) : 0;
}

// Only nil and false (and a missing value) read as false.
inline bool ToFlag(lua_State* state, int stackIndex)
{
    return lua_toboolean(state, stackIndex) != 0;
}

inline bool IsTable(lua_State* state, int stackIndex)
{
    return lua_type(state, stackIndex) == LUA_TTABLE;
}

// A string value itself (a number is not taken for its text).
inline bool IsString(lua_State* state, int stackIndex)
{
    return lua_type(state, stackIndex) == LUA_TSTRING;
}

inline float ToFloat(lua_State* state, int stackIndex)
{
    return static_cast<float>(luaL_checknumber(state, stackIndex));
}

inline std::int32_t ToInt32(lua_State* state, int stackIndex)
{
    return ToInteger<std::int32_t>(state, stackIndex);
}

inline Core::String ToString(lua_State* state, int stackIndex)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, stackIndex, &length);
    return Core::String(std::string_view(text, length));
}

// Pushes what a getter without arguments answers, as a number.
template <class Self, auto Getter>
int GetNumberMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushNumber(state, std::invoke(Getter, *self)) : 0;
}

// Pushes what a getter without arguments answers, as a string.
template <class Self, auto Getter>
int GetStringMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushString(state, std::invoke(Getter, *self)) : 0;
}

// Pushes what a getter without arguments answers, as a boolean.
template <class Self, auto Getter>
int GetBooleanMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushBoolean(state, std::invoke(Getter, *self)) : 0;
}

// Pushes what a getter without arguments answers with Push; returns what Push returns.
template <class Self, auto Getter, auto Push>
int GetMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    return self != nullptr ? Push(state, std::invoke(Getter, *self)) : 0;
}

// Pushes with Push what the getter answers for argument 1 read by Read.
template <class Self, auto Getter, auto Read, auto Push>
int GetOfMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return Push(state, std::invoke(Getter, *self, Read(state, Argument(1))));
}

// Calls the setter with argument 1 read by Read.
template <class Self, auto Setter, auto Read>
int SetMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        std::invoke(Setter, *self, Read(state, Argument(1)));
    }
    return 0;
}

// Calls the setter with argument 1 read by ReadKey and argument 2 read by Read.
template <class Self, auto Setter, auto ReadKey, auto Read>
int SetOfMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 2)) {
        std::invoke(Setter, *self, ReadKey(state, Argument(1)), Read(state, Argument(2)));
    }
    return 0;
}

// Pushes, as a number, what the getter answers for argument 1 read by Read.
template <class Self, auto Getter, auto Read>
int GetNumberOfMethod(lua_State* state)
{
    return GetOfMethod<Self, Getter, Read, PushNumber>(state);
}

// Calls the operation without arguments; any result is dropped.
template <class Self, auto Operation>
int CallMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr) {
        std::invoke(Operation, *self);
    }
    return 0;
}

inline int DoNothing(lua_State*)
{
    return 0;
}

// Calls the operation with the number at argument 1; any result is dropped.
template <class Self, auto Operation>
int CallWithNumber(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        std::invoke(Operation, *self, ToFloat(state, Argument(1)));
    }
    return 0;
}

// Pushes a point or vector getter's value through the push conversion (which
// picks the script constructor, "CreatePoint" or "CreateVector").
template <class Self, auto Getter, int (*Push)(lua_State*, const Math::Vector2D&)>
int GetVector(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self == nullptr) {
        return 0;
    }
    Push(state, std::invoke(Getter, *self));
    return 1;
}

// Pushes a colour getter's value as a colour table ("CreateColor").
template <class Self, auto Getter>
int GetColorMethod(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    if (self == nullptr) {
        return 0;
    }
    PushColor(state, std::invoke(Getter, *self));
    return 1;
}

// Calls the operation with the object of class Argument at argument 1.
template <class Self, class ArgumentClass, auto Operation>
int CallWithObject(lua_State* state)
{
    Self* self = ToSelf<Self>(state);
    ArgumentClass* argument = ToObject<ArgumentClass>(state, Argument(1));
    if (self != nullptr && argument != nullptr) {
        std::invoke(Operation, *self, argument);
    }
    return 0;
}

} // namespace Lua
