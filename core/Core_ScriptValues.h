#pragma once

#include "core/Core_Base.h"
#include "core/Math_Color.h"
#include "core/Math_Matrix3x3.h"
#include "core/Math_Point2D.h"

#include <cstddef>
#include <new>

struct lua_State;

// Conversion of the engine's value types to and from script values. Points,
// vectors, colours and 3x3 matrices cross as tables made by the script library's
// constructors ("CreatePoint", "CreateVector", "CreateColor", "CreateMatrix")
// with number fields; shapes cross as userdata holding an object pointer.
namespace Lua {

// The fields "X" and "Y" of the table at the index; (0, 0) for any other value.
// A field that is not a number raises a script error. The stack is left as it was.
Math::Point2D ToPoint2D(lua_State* state, int stackIndex);
Math::Vector2D ToVector2D(lua_State* state, int stackIndex);
// The fields "R", "G", "B", "A"; (0, 0, 0, 1) for a value that is not a table.
Math::Color ToColor(lua_State* state, int stackIndex);
// The fields "Ma00" to "Ma22" (row and column); the identity for a value that is not a table.
Math::Matrix3x3 ToMatrix3x3(lua_State* state, int stackIndex);

// Each leaves a new table on top of the stack and returns its stack index. The
// table comes from the script global constructor; without a working one it is a
// plain table with the same fields.
int PushPoint2D(lua_State* state, const Math::Point2D& point);
int PushVector2D(lua_State* state, const Math::Vector2D& vector);
int PushColor(lua_State* state, const Math::Color& color);
int PushMatrix3x3(lua_State* state, const Math::Matrix3x3& matrix);

// Whether a script method was called with at least one argument after its object.
bool HasArgument(lua_State* state);

// The object held by a userdata at the index when it is of class T; otherwise null.
template <class T>
T* ToObject(lua_State* state, int stackIndex);

// Pushes a copy of a value object (one whose destructor has nothing to release)
// that lives inside its own userdata, so the script's garbage collector frees it.
// The userdata holds a pointer to the copy like any pushed object and gets the
// metatable registered under the script class name. Returns 1.
template <class T>
int PushCopy(lua_State* state, const T& value, const char* scriptClassName);

namespace Detail {

Core::Base* ToBase(lua_State* state, int stackIndex);
void* NewObjectUserdata(lua_State* state, std::size_t size, const char* scriptClassName);

template <class T>
struct OwnedObject {
    Core::Base* object;
    T value;
};

} // namespace Detail

template <class T>
T* ToObject(lua_State* state, int stackIndex)
{
    return dynamic_cast<T*>(Detail::ToBase(state, stackIndex));
}

template <class T>
int PushCopy(lua_State* state, const T& value, const char* scriptClassName)
{
    using Block = Detail::OwnedObject<T>;
    static_assert(alignof(Block) <= alignof(double), "script userdata is aligned for doubles and pointers only");
    void* memory = Detail::NewObjectUserdata(state, sizeof(Block), scriptClassName);
    auto* block = new (memory) Block{nullptr, value};
    block->object = &block->value;
    return 1;
}

} // namespace Lua
