#pragma once

#include "collision/Collision_CollisionId.h"
#include "collision/Collision_FlipVariant.h"
#include "collision/Collision_QelRectScript.h"
#include "core/Core_ScriptMethods.h"
#include "core/Core_ScriptValues.h"
#include "core/Math_Point2D.h"

#include <lua.hpp>

#include <cstdint>
#include <vector>

// Building blocks of the collision classes' script methods.
//
// A script method finds its object at stack index 1 and its argument n at index
// n + 1. Called on an object of another class, without the arguments it needs, or
// with an object argument of the wrong class, it changes nothing and returns
// nothing. Numbers are read as numbers (anything else is a script error); indices
// are the numbers truncated to integers; z groups, layer indices and hot-spot
// indices are the low 8 bits of that integer; booleans follow the script's truth
// test (only nil and false are false). Collision ids cross as their unsigned
// 32-bit value, so that an id of a layer of 128 or more is a positive number.
//
// Results: numbers as numbers, booleans as booleans, points and vectors through
// "CreatePoint" and "CreateVector", rectangles as a copy ("QelRect"), objects
// through their PushToScript (the script refers to the engine's object), and lists
// as a new table keyed 1, 2, 3 ... over the list's entries. A getter whose object
// or list does not exist pushes nothing.
namespace Collision2D::Script {

using Lua::Argument;
using Lua::CallWithObject;
using Lua::GetBooleanMethod;
using Lua::GetNumberMethod;
using Lua::GetOfMethod;
using Lua::HasArguments;
using Lua::PushBoolean;
using Lua::PushNumber;
using Lua::SetMethod;
using Lua::SetOfMethod;
using Lua::ToFlag;
using Lua::ToFloat;
using Lua::ToInt32;
using Lua::ToInteger;
using Lua::ToSelf;

inline std::uint8_t ToByte(lua_State* state, int stackIndex)
{
    return static_cast<std::uint8_t>(ToInteger<std::int64_t>(state, stackIndex) & 0xFF);
}

inline CollisionId ToCollisionId(lua_State* state, int stackIndex)
{
    return static_cast<CollisionId>(ToInteger<std::uint32_t>(state, stackIndex));
}

inline int PushCollisionId(lua_State* state, CollisionId id)
{
    return PushNumber(state, static_cast<std::uint32_t>(id));
}

inline int PushPoint(lua_State* state, const Math::Point2D& point)
{
    Lua::PushPoint2D(state, point);
    return 1;
}

// A table of the list's objects, in list order; null entries take no key.
template <class List>
int PushObjectList(lua_State* state, const List* list)
{
    if (list == nullptr) {
        return 0;
    }
    lua_newtable(state);
    int key = 1;
    for (const auto& entry : *list) {
        if (entry != nullptr && entry->PushToScript(state) == 1) {
            lua_rawseti(state, -2, key++);
        }
    }
    return 1;
}

template <class List>
int PushObjectList(lua_State* state, const List& list)
{
    return PushObjectList(state, &list);
}

// PushObjectList for the method builders, which take their push function as a value.
inline constexpr auto PushObjectListOf = [](lua_State* state, const auto& list) { return PushObjectList(state, list); };

// A table of copies of the first count values of the list ("Circle2D" or
// "LineSegment2D" userdata), so that the script keeps them whatever the list does.
template <class Value>
int PushCopyList(lua_State* state, const std::vector<Value>& list, std::size_t count, const char* scriptClassName)
{
    lua_newtable(state);
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Lua::PushCopy(state, list[i], scriptClassName);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// A table of the first count points of the list.
inline int PushPointList(lua_State* state, const std::vector<Math::Point2D>& list, std::size_t count)
{
    lua_newtable(state);
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Lua::PushPoint2D(state, list[i]);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Method builders over an object's own getters and setters.

template <class Self, auto Getter>
int GetRectangle(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushQelRect(state, (self->*Getter)()) : 0;
}

template <class Self, auto Getter>
int GetObjectList(lua_State* state)
{
    const Self* self = ToSelf<Self>(state);
    return self != nullptr ? PushObjectList(state, (self->*Getter)()) : 0;
}

inline Math::Point2D ToPoint(lua_State* state, int stackIndex)
{
    return Lua::ToPoint2D(state, stackIndex);
}

// Property field of a frame shape's flip variant.
template <class Shape, FlipVariant Variant>
void* VariantField(Core::Base* object)
{
    Shape* shape = dynamic_cast<Shape*>(object);
    return shape != nullptr ? static_cast<void*>(&shape->Variant(Variant)) : nullptr;
}

} // namespace Collision2D::Script
