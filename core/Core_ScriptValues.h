#pragma once

#include "core/Core_Base.h"
#include "core/Core_ScriptObject.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "core/Math_Matrix3x3.h"
#include "core/Math_Point2D.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <typeinfo>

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
// The fields "Width" and "Height" as x and y; (0, 0) for a value that is not a table.
Math::Vector2D ToSize(lua_State* state, int stackIndex);
// The fields "Ma00" to "Ma22" (row and column); the identity for a value that is not a table.
Math::Matrix3x3 ToMatrix3x3(lua_State* state, int stackIndex);

// Each leaves a new table on top of the stack and returns its stack index. The
// table comes from the script global constructor; without a working one it is a
// plain table with the same fields.
int PushPoint2D(lua_State* state, const Math::Point2D& point);
int PushVector2D(lua_State* state, const Math::Vector2D& vector);
int PushColor(lua_State* state, const Math::Color& color);
int PushMatrix3x3(lua_State* state, const Math::Matrix3x3& matrix);
// A size table from "CreateSize" with the fields "Width" and "Height".
int PushSize(lua_State* state, float width, float height);
// A new table from the named script global constructor, called without arguments;
// a plain table when the constructor is missing, fails or gives no table. Leaves
// the table on top of the stack and returns its stack index.
int PushConstructed(lua_State* state, const char* constructor);

// Copies values of one state's stack onto another's by type (nil, booleans, light
// userdata, numbers, strings up to a zero byte, engine objects, and point, vector
// and colour tables rebuilt through the destination's constructors); functions and
// threads are skipped; other tables, tables with a field that is not a number and
// userdata holding no live object arrive as nil. A malformed value raises no script
// error in the source, which therefore need not be running. With skip != 0 the positions from skip + 2
// to the top (nothing when the source holds at most one value); else the top count
// values. Returns the number of values pushed.
int CopyValues(lua_State* source, lua_State* destination, int skip, int count);
// Positions first to the end (the top for last == -1; last itself within one state,
// last - 1 between two). Between two states the source is emptied when something
// was copied. Returns the number of values pushed.
int CopyValueRange(lua_State* source, lua_State* destination, int first, int last);


// A script method finds its object at stack index 1 and its argument n at index n + 1.
inline int Argument(int position) { return position + 1; }
// Whether a script method was called with at least one argument after its object.
bool HasArgument(lua_State* state);
// Whether a script method was called with at least count arguments after its object.
bool HasArguments(lua_State* state, int count);

// The number at the index truncated toward zero and held within the integer's
// range; NaN reads as 0. A value that is not a number is a script error.
template <class Integer>
Integer ToInteger(lua_State* state, int stackIndex);

// The object held by a userdata at the index when it is of class T; otherwise null.
template <class T>
T* ToObject(lua_State* state, int stackIndex);

// Pushes a copy of a value object (one whose destructor has nothing to release)
// that lives inside its own userdata, so the script's garbage collector frees it.
// The userdata holds a pointer to the copy like any pushed object and gets the
// metatable registered under the script class name. Returns 1.
template <class T>
int PushCopy(lua_State* state, const T& value, const char* scriptClassName);

// Pushes a copy of a value object that lives as long as its userdata: made with the
// global allocation operator and deleted once the script's collector frees the
// userdata (Core::TieToUserdata), so its destructor runs. The userdata holds a
// pointer to the copy like any pushed object and gets the metatable registered
// under the script class name. Returns 1.
template <class T>
int PushOwnedCopy(lua_State* state, const T& value, const char* scriptClassName);

// Property tables: the fields of a class that a script may read and assign by name.
// The script engine finds the field in the object through `field` and hands its
// address to the getter, which pushes the value and returns 1, or to the setter,
// which stores the value at stack index 3 (where an assignment object.key = value
// puts it) and returns 0. `field` gives null for an object of another class or one
// that does not hold the field: the property then reads as nothing and assigning
// it changes nothing. An entry whose name is null ends a table.
using PropertySetter = int (*)(lua_State* state, void* field);
using PropertyGetter = int (*)(lua_State* state, void* field);
using PropertyField = void* (*)(Core::Base* object);

struct PropertyEntry {
    const char* name;
    PropertySetter setter;
    PropertyGetter getter;
    PropertyField field;
};

// The member of an object of class T, or null when the object is not a T.
template <class T, auto Member>
void* FieldOf(Core::Base* object);

// The accessor pairs. Each getter and setter given a null field does nothing and
// returns 0. A setter given a value of the wrong kind raises a script error,
// except the bool setter (only nil and false are false) and the object setter.
// float: a number, narrowed to the float.
int GetFloatProperty(lua_State* state, void* field);
int SetFloatProperty(lua_State* state, void* field);
// std::uint8_t: 0 to 255; the setter stores the low 8 bits of the truncated number.
int GetByteProperty(lua_State* state, void* field);
int SetByteProperty(lua_State* state, void* field);
// Core::String: a string; the setter takes a number as its text.
int GetStringProperty(lua_State* state, void* field);
int SetStringProperty(lua_State* state, void* field);
// bool.
int GetBoolProperty(lua_State* state, void* field);
int SetBoolProperty(lua_State* state, void* field);
// std::int32_t: the setter truncates and holds the number within the int32 range.
int GetIntProperty(lua_State* state, void* field);
int SetIntProperty(lua_State* state, void* field);
// An object of class T at the field: the getter pushes it through its PushToScript
// (the script refers to the object, not to a copy); the setter copies the T held by
// the userdata at index 3 into it and ignores any other value.
template <class T>
int GetObjectProperty(lua_State* state, void* field);
template <class T>
int SetObjectProperty(lua_State* state, void* field);

// A script function: its first argument truncated toward zero. A value that is not a
// number raises a script error.
int ReturnNumber(lua_State* state);

namespace Detail {

Core::Base* ToBase(lua_State* state, int stackIndex);
double TruncatedNumber(lua_State* state, int stackIndex);
void* NewObjectUserdata(lua_State* state, std::size_t size, const char* scriptClassName);

// What ToObject<T> last learned, per thread: whether objects of one most-derived
// class, named through one of their Base parts, are a T reached by static_cast.
struct CastCache {
    const std::type_info* type = nullptr;
    std::ptrdiff_t baseOffset = 0;
    enum Answer : std::uint8_t { NotT, StaticCast, DynamicCast } answer = NotT;
};

// dynamic_cast<T*>(object), done in full only when the object's class (or which of
// its Base parts the pointer names) differs from the last one seen: a script calling
// the methods of one class again and again then pays two vtable loads per call. The
// static_cast is taken only where it lands on the very T the dynamic_cast found (a
// class holding Base twice keeps the full cast).
template <class T>
T* CastTo(Core::Base* object)
{
    if constexpr (!requires(Core::Base* base) { static_cast<T*>(base); }) {
        return dynamic_cast<T*>(object);
    } else {
        if (object == nullptr) {
            return nullptr;
        }
        thread_local CastCache cache;
        const std::type_info& type = typeid(*object);
        const std::ptrdiff_t baseOffset =
            reinterpret_cast<const char*>(object) - static_cast<const char*>(dynamic_cast<const void*>(object));
        if (cache.type != &type || cache.baseOffset != baseOffset) {
            T* typed = dynamic_cast<T*>(object);
            cache.type = &type;
            cache.baseOffset = baseOffset;
            if (typed == nullptr) {
                cache.answer = CastCache::NotT;
            } else {
                const bool sameBase = static_cast<const Core::Base*>(typed) == object;
                cache.answer = sameBase ? CastCache::StaticCast : CastCache::DynamicCast;
            }
        }
        switch (cache.answer) {
        case CastCache::StaticCast:
            return static_cast<T*>(object);
        case CastCache::DynamicCast:
            return dynamic_cast<T*>(object);
        default:
            return nullptr;
        }
    }
}

template <class T>
struct OwnedObject {
    Core::ScriptObjectBlock block;
    T value;
};

} // namespace Detail

template <class T>
T* ToObject(lua_State* state, int stackIndex)
{
    return Detail::CastTo<T>(Detail::ToBase(state, stackIndex));
}

template <class Integer>
Integer ToInteger(lua_State* state, int stackIndex)
{
    using Limits = std::numeric_limits<Integer>;
    const double value = Detail::TruncatedNumber(state, stackIndex);
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(Limits::min())) {
        return Limits::min();
    }
    if (value >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    return static_cast<Integer>(value);
}

template <class T, auto Member>
void* FieldOf(Core::Base* object)
{
    T* typed = Detail::CastTo<T>(object);
    return typed != nullptr ? static_cast<void*>(&(typed->*Member)) : nullptr;
}

template <class T>
int GetObjectProperty(lua_State* state, void* field)
{
    return field != nullptr ? static_cast<T*>(field)->PushToScript(state) : 0;
}

template <class T>
int SetObjectProperty(lua_State* state, void* field)
{
    const T* value = ToObject<T>(state, 3);
    if (field != nullptr && value != nullptr) {
        *static_cast<T*>(field) = *value;
    }
    return 0;
}

template <class T>
int PushCopy(lua_State* state, const T& value, const char* scriptClassName)
{
    using Block = Detail::OwnedObject<T>;
    static_assert(alignof(Block) <= alignof(double), "script userdata is aligned for doubles and pointers only");
    void* memory = Detail::NewObjectUserdata(state, sizeof(Block), scriptClassName);
    auto* owned = new (memory) Block{{nullptr, 0}, value};
    owned->block.object = &owned->value;
    return 1;
}

template <class T>
int PushOwnedCopy(lua_State* state, const T& value, const char* scriptClassName)
{
    T* copy = new T(value);
    auto* block = static_cast<Core::ScriptObjectBlock*>(Detail::NewObjectUserdata(state, sizeof(Core::ScriptObjectBlock),
                                                                                  scriptClassName));
    *block = Core::ScriptObjectBlock{copy, 0};
    Core::TieToUserdata(state, -1, [](void* target) { delete static_cast<T*>(target); }, copy);
    return 1;
}

} // namespace Lua
