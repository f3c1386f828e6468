#include "core/Core_ScriptValues.h"

#include "core/Core_ScriptObject.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace Lua {

namespace {

const char* const kMatrixFields[9] = {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11", "Ma12", "Ma20", "Ma21", "Ma22"};

// The number field of the table at an absolute index; a script error when it is not a number.
float NumberField(lua_State* state, int tableIndex, const char* name)
{
    lua_getfield(state, tableIndex, name);
    if (lua_isnumber(state, -1) == 0) {
        luaL_error(state, "field '%s' is not a number", name);
    }
    const auto value = static_cast<float>(lua_tonumber(state, -1));
    lua_pop(state, 1);
    return value;
}

// Reads the named number fields into the floats when the value at the index is a
// table; returns false (and reads nothing) for any other value.
bool ReadFields(lua_State* state, int stackIndex, std::initializer_list<std::pair<const char*, float*>> fields)
{
    const int table = Core::AbsoluteStackIndex(state, stackIndex);
    if (!lua_istable(state, table)) {
        return false;
    }
    for (const auto& [name, target] : fields) {
        *target = NumberField(state, table, name);
    }
    return true;
}

// PushConstructed; a plain table gets room for fieldCount named fields, so that
// filling it does not grow it field by field.
int PushConstructedTable(lua_State* state, const char* constructor, int fieldCount)
{
    lua_getglobal(state, constructor);
    // Calling a missing constructor would fail too, but only after building an
    // error message: a game without one would pay for that on every point it reads.
    if (lua_isnil(state, -1) || lua_pcall(state, 0, 1, 0) != 0 || !lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_createtable(state, 0, fieldCount);
    }
    return lua_gettop(state);
}

int PushFields(lua_State* state, const char* constructor, std::initializer_list<std::pair<const char*, float>> fields)
{
    const int table = PushConstructedTable(state, constructor, static_cast<int>(fields.size()));
    for (const auto& [name, value] : fields) {
        lua_pushnumber(state, value);
        lua_setfield(state, table, name);
    }
    return table;
}

} // namespace

int PushConstructed(lua_State* state, const char* constructor)
{
    return PushConstructedTable(state, constructor, 0);
}

Math::Point2D ToPoint2D(lua_State* state, int stackIndex)
{
    Math::Point2D point;
    ReadFields(state, stackIndex, {{"X", &point.x}, {"Y", &point.y}});
    return point;
}

Math::Vector2D ToVector2D(lua_State* state, int stackIndex)
{
    return ToPoint2D(state, stackIndex);
}

Math::Color ToColor(lua_State* state, int stackIndex)
{
    Math::Color color;
    ReadFields(state, stackIndex, {{"R", &color.r}, {"G", &color.g}, {"B", &color.b}, {"A", &color.a}});
    return color;
}

Math::Matrix3x3 ToMatrix3x3(lua_State* state, int stackIndex)
{
    Math::Matrix3x3 m;
    ReadFields(state, stackIndex,
               {{kMatrixFields[0], &m.m00}, {kMatrixFields[1], &m.m01}, {kMatrixFields[2], &m.m02},
                {kMatrixFields[3], &m.m10}, {kMatrixFields[4], &m.m11}, {kMatrixFields[5], &m.m12},
                {kMatrixFields[6], &m.m20}, {kMatrixFields[7], &m.m21}, {kMatrixFields[8], &m.m22}});
    return m;
}

Math::Vector2D ToSize(lua_State* state, int stackIndex)
{
    Math::Vector2D size;
    ReadFields(state, stackIndex, {{"Width", &size.x}, {"Height", &size.y}});
    return size;
}

int PushSize(lua_State* state, float width, float height)
{
    return PushFields(state, "CreateSize", {{"Width", width}, {"Height", height}});
}

int PushPoint2D(lua_State* state, const Math::Point2D& point)
{
    return PushFields(state, "CreatePoint", {{"X", point.x}, {"Y", point.y}});
}

int PushVector2D(lua_State* state, const Math::Vector2D& vector)
{
    return PushFields(state, "CreateVector", {{"X", vector.x}, {"Y", vector.y}});
}

int PushColor(lua_State* state, const Math::Color& color)
{
    return PushFields(state, "CreateColor", {{"R", color.r}, {"G", color.g}, {"B", color.b}, {"A", color.a}});
}

int PushMatrix3x3(lua_State* state, const Math::Matrix3x3& m)
{
    return PushFields(state, "CreateMatrix",
                      {{kMatrixFields[0], m.m00}, {kMatrixFields[1], m.m01}, {kMatrixFields[2], m.m02},
                       {kMatrixFields[3], m.m10}, {kMatrixFields[4], m.m11}, {kMatrixFields[5], m.m12},
                       {kMatrixFields[6], m.m20}, {kMatrixFields[7], m.m21}, {kMatrixFields[8], m.m22}});
}

bool HasArgument(lua_State* state)
{
    return HasArguments(state, 1);
}

bool HasArguments(lua_State* state, int count)
{
    return lua_gettop(state) >= Argument(count);
}

int GetFloatProperty(lua_State* state, void* field)
{
    if (field == nullptr) {
        return 0;
    }
    lua_pushnumber(state, *static_cast<const float*>(field));
    return 1;
}

int SetFloatProperty(lua_State* state, void* field)
{
    if (field != nullptr) {
        *static_cast<float*>(field) = static_cast<float>(luaL_checknumber(state, 3));
    }
    return 0;
}

int GetByteProperty(lua_State* state, void* field)
{
    if (field == nullptr) {
        return 0;
    }
    lua_pushnumber(state, *static_cast<const std::uint8_t*>(field));
    return 1;
}

int SetByteProperty(lua_State* state, void* field)
{
    if (field != nullptr) {
        *static_cast<std::uint8_t*>(field) = static_cast<std::uint8_t>(ToInteger<std::int64_t>(state, 3) & 0xFF);
    }
    return 0;
}

int GetStringProperty(lua_State* state, void* field)
{
    if (field == nullptr) {
        return 0;
    }
    const auto& text = *static_cast<const Core::String*>(field);
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

int SetStringProperty(lua_State* state, void* field)
{
    if (field != nullptr) {
        std::size_t length = 0;
        const char* text = luaL_checklstring(state, 3, &length);
        *static_cast<Core::String*>(field) = Core::String(text, static_cast<std::uint32_t>(length));
    }
    return 0;
}

int GetBoolProperty(lua_State* state, void* field)
{
    if (field == nullptr) {
        return 0;
    }
    lua_pushboolean(state, *static_cast<const bool*>(field) ? 1 : 0);
    return 1;
}

int SetBoolProperty(lua_State* state, void* field)
{
    if (field != nullptr) {
        *static_cast<bool*>(field) = lua_toboolean(state, 3) != 0;
    }
    return 0;
}

int GetIntProperty(lua_State* state, void* field)
{
    if (field == nullptr) {
        return 0;
    }
    lua_pushnumber(state, *static_cast<const std::int32_t*>(field));
    return 1;
}

int SetIntProperty(lua_State* state, void* field)
{
    if (field != nullptr) {
        *static_cast<std::int32_t*>(field) = ToInteger<std::int32_t>(state, 3);
    }
    return 0;
}

int ReturnNumber(lua_State* state)
{
    lua_pushnumber(state, Detail::TruncatedNumber(state, 1));
    return 1;
}

namespace Detail {

Core::Base* ToBase(lua_State* state, int stackIndex)
{
    return Core::ToScriptObject(state, stackIndex);
}

double TruncatedNumber(lua_State* state, int stackIndex)
{
    return std::trunc(luaL_checknumber(state, stackIndex));
}

void* NewObjectUserdata(lua_State* state, std::size_t size, const char* scriptClassName)
{
    return Core::NewScriptUserdata(state, size, scriptClassName);
}

} // namespace Detail

} // namespace Lua

namespace Lua {

namespace {

struct ValueClass {
    const char* className;
    const char* constructor;
    std::vector<const char*> fields;
};

const ValueClass* FindValueClass(const char* className)
{
    static const ValueClass valueClasses[] = {
        {"Point2D", "CreatePoint", {"X", "Y"}},
        {"Vector2D", "CreateVector", {"X", "Y"}},
        {"Color", "CreateColor", {"R", "G", "B", "A"}},
    };
    for (const ValueClass& valueClass : valueClasses) {
        if (std::strcmp(valueClass.className, className) == 0) {
            return &valueClass;
        }
    }
    return nullptr;
}

// The source table's value class, or null when its "className" names none.
const ValueClass* ValueClassOf(lua_State* source, int position)
{
    lua_getfield(source, position, "className");
    const char* className = lua_type(source, -1) == LUA_TSTRING ? lua_tostring(source, -1) : nullptr;
    const ValueClass* valueClass = className != nullptr ? FindValueClass(className) : nullptr;
    lua_pop(source, 1);
    return valueClass;
}

// A point, vector or colour table rebuilt through the destination's constructor;
// false for any other table. The source may be a state that is not running, where a
// script error could not be caught: a field that is not a number gives false too.
bool CopyValueTable(lua_State* source, lua_State* destination, int position)
{
    const ValueClass* valueClass = ValueClassOf(source, position);
    if (valueClass == nullptr) {
        return false;
    }
    std::vector<lua_Number> values;
    for (const char* field : valueClass->fields) {
        lua_getfield(source, position, field);
        const bool isNumber = lua_isnumber(source, -1) != 0;
        values.push_back(lua_tonumber(source, -1));
        lua_pop(source, 1);
        if (!isNumber) {
            return false;
        }
    }
    const int fieldCount = static_cast<int>(valueClass->fields.size());
    const int table = PushConstructedTable(destination, valueClass->constructor, fieldCount);
    for (std::size_t i = 0; i < values.size(); ++i) {
        lua_pushnumber(destination, static_cast<float>(values[i]));
        lua_setfield(destination, table, valueClass->fields[i]);
    }
    return true;
}

bool ShareUniverse(lua_State* first, lua_State* second)
{
    return lua_topointer(first, LUA_REGISTRYINDEX) == lua_topointer(second, LUA_REGISTRYINDEX);
}

// An engine object: within one script universe the userdata itself (a copy owned by
// its userdata stays alive with it), else the object pushed into the destination.
void CopyObject(lua_State* source, lua_State* destination, int position)
{
    Core::Base* object = Core::ToScriptObject(source, position);
    if (object != nullptr && ShareUniverse(source, destination)) {
        lua_pushvalue(source, position);
        lua_xmove(source, destination, 1);
    } else if (object == nullptr || object->PushToScript(destination) == 0) {
        lua_pushnil(destination);
    }
}

// Pushes the source's value at the position onto the destination; false when the
// kind of value is not copied (functions, threads). A table that is no point, vector
// or colour and a userdata that holds no live object arrive as nil.
bool CopyValue(lua_State* source, lua_State* destination, int position)
{
    switch (lua_type(source, position)) {
    case LUA_TNIL:
        lua_pushnil(destination);
        return true;
    case LUA_TBOOLEAN:
        lua_pushboolean(destination, lua_toboolean(source, position));
        return true;
    case LUA_TLIGHTUSERDATA:
        lua_pushlightuserdata(destination, lua_touserdata(source, position));
        return true;
    case LUA_TNUMBER:
        lua_pushnumber(destination, lua_tonumber(source, position));
        return true;
    case LUA_TSTRING:
        // Up to the first zero byte.
        lua_pushstring(destination, lua_tostring(source, position));
        return true;
    case LUA_TTABLE:
        if (!CopyValueTable(source, destination, position)) {
            lua_pushnil(destination);
        }
        return true;
    case LUA_TUSERDATA:
        CopyObject(source, destination, position);
        return true;
    default:
        return false;
    }
}

int CopyPositions(lua_State* source, lua_State* destination, int first, int last)
{
    const int top = lua_gettop(source);
    lua_checkstack(destination, top + 1);
    int pushed = 0;
    for (int position = std::max(first, 1); position <= std::min(last, top); ++position) {
        pushed += CopyValue(source, destination, position) ? 1 : 0;
    }
    return pushed;
}

} // namespace

int CopyValues(lua_State* source, lua_State* destination, int skip, int count)
{
    const int top = lua_gettop(source);
    if (skip != 0) {
        return top <= 1 ? 0 : CopyPositions(source, destination, skip + 2, top);
    }
    if (count != 0 && top > count) {
        return CopyPositions(source, destination, top - count + 1, top);
    }
    return CopyPositions(source, destination, 1, count);
}

int CopyValueRange(lua_State* source, lua_State* destination, int first, int last)
{
    const int end = last == -1 ? lua_gettop(source) : (source == destination ? last : last - 1);
    const int pushed = CopyPositions(source, destination, first, end);
    if (source != destination && pushed > 0) {
        lua_settop(source, 0);
    }
    return pushed;
}

} // namespace Lua
