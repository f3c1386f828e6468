/*
 * Turns script values into the tagged network block and back. WriteNetworkValues writes a count,
 * then uses WriteValue to write a tag and payload for each stack slot. Tables are written by their
 * className, plus their numeric fields for the three known classes. ReadNetworkValues reads the
 * block into NetworkValue records and drops values whose tag carries no payload. PushNetworkValues
 * turns those records back into Lua values, building points, vectors and colours through the
 * script constructors named in kTableClasses.
 */
#include "script/Lua_NetworkValues.h"

#include "core/Core_File.h"
#include "core/Core_ScriptValues.h"

#include <lua.hpp>

#include <string_view>

namespace Lua {

namespace {

// The tables that travel with their fields; any other class name travels alone.
struct TableClass {
    const char* className;
    const char* constructor;
    NetworkValue::Kind kind;
    // How many leading entries of fields are used; this is also how many doubles travel and how
    // many entries of NetworkValue::numbers are filled.
    int fieldCount;
    const char* fields[4];
};

// Both lookups search this table. Every kind other than Nil, Boolean, Number and String must
// appear here, because PushValue relies on finding it.
constexpr TableClass kTableClasses[] = {
    {"Point2D", "CreatePoint", NetworkValue::Kind::Point, 2, {"X", "Y"}},
    {"Vector2D", "CreateVector", NetworkValue::Kind::Vector, 2, {"X", "Y"}},
    {"Color", "CreateColor", NetworkValue::Kind::Color, 4, {"R", "G", "B", "A"}},
};

const TableClass* FindTableClass(std::string_view className)
{
    for (const TableClass& tableClass : kTableClasses) {
        if (className == tableClass.className) {
            return &tableClass;
        }
    }
    return nullptr;
}

const TableClass* FindTableClass(NetworkValue::Kind kind)
{
    for (const TableClass& tableClass : kTableClasses) {
        if (kind == tableClass.kind) {
            return &tableClass;
        }
    }
    return nullptr;
}

void WriteTag(Core::File& file, const char* tag)
{
    file.WriteString(Core::String(tag));
}

// The table's "className" field as a string (a number counts as its text); the
// argument error of the table's position when it is neither.
Core::String ClassNameOf(lua_State* state, int stackIndex)
{
    lua_getfield(state, stackIndex, "className");
    // luaL_argerror does not return, so a table without a usable className never reaches the copy
    // below.
    if (lua_isstring(state, -1) == 0) {
        luaL_argerror(state, stackIndex, "table without a className");
    }
    std::size_t length = 0;
    // When className is a number, lua_tolstring converts the copy on the stack, not the table's
    // field.
    const char* text = lua_tolstring(state, -1, &length);
    Core::String className(std::string_view(text, length));
    lua_pop(state, 1);
    return className;
}

double NumberField(lua_State* state, int stackIndex, const char* field)
{
    lua_getfield(state, stackIndex, field);
    if (lua_isnumber(state, -1) == 0) {
        luaL_argerror(state, stackIndex, "a field is not a number");
    }
    const double value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return value;
}

void WriteTableValue(lua_State* state, Core::File& file, int stackIndex)
{
    WriteTag(file, "ttable");
    const Core::String className = ClassNameOf(state, stackIndex);
    // The class name is written even when the class is unknown, so the reader can read past it.
    file << className;
    if (const TableClass* tableClass = FindTableClass(std::string_view(className.data(), className.size()))) {
        for (int i = 0; i < tableClass->fieldCount; ++i) {
            file << NumberField(state, stackIndex, tableClass->fields[i]);
        }
    }
}

void WriteValue(lua_State* state, Core::File& file, int stackIndex)
{
    switch (lua_type(state, stackIndex)) {
    case LUA_TBOOLEAN:
        WriteTag(file, "tbool");
        file << static_cast<unsigned char>(lua_toboolean(state, stackIndex) != 0 ? 1 : 0);
        break;
    case LUA_TLIGHTUSERDATA:
        WriteTag(file, "tldata");
        break;
    case LUA_TNUMBER:
        WriteTag(file, "tnum");
        file << static_cast<double>(lua_tonumber(state, stackIndex));
        break;
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, stackIndex, &length);
        WriteTag(file, "string");
        file << Core::String(std::string_view(text, length));
        break;
    }
    case LUA_TTABLE:
        WriteTableValue(state, file, stackIndex);
        break;
    case LUA_TFUNCTION:
        WriteTag(file, "tfun");
        break;
    case LUA_TUSERDATA:
        WriteTag(file, "tuser");
        break;
    default: // nil, and a coroutine, which cannot travel
        WriteTag(file, "nil");
        break;
    }
}

// Reads the payload that follows a tag; false for a value that comes back as none.
bool ReadPayload(Core::File& file, std::string_view tag, NetworkValue& value)
{
    if (tag == "string") {
        value.kind = NetworkValue::Kind::String;
        file >> value.text;
        return true;
    }
    if (tag == "nil") {
        value.kind = NetworkValue::Kind::Nil;
        return true;
    }
    if (tag == "tbool") {
        unsigned char flag = 0;
        file >> flag;
        value.kind = NetworkValue::Kind::Boolean;
        value.numbers[0] = flag != 0 ? 1.0 : 0.0;
        return true;
    }
    if (tag == "tnum") {
        value.kind = NetworkValue::Kind::Number;
        file >> value.numbers[0];
        return true;
    }
    if (tag != "ttable") {
        return false; // "tuser", "tldata", "tfun" and unknown tags carry nothing
    }
    // The class name is read before the lookup, so an unknown class is consumed and then dropped
    // as no value.
    Core::String className;
    file >> className;
    const TableClass* tableClass = FindTableClass(std::string_view(className.data(), className.size()));
    if (tableClass == nullptr) {
        return false;
    }
    value.kind = tableClass->kind;
    // Only the first fieldCount numbers are set. The rest keep whatever an earlier value in the
    // block left there, and PushValue reads no further than fieldCount.
    for (int i = 0; i < tableClass->fieldCount; ++i) {
        file >> value.numbers[i];
    }
    return true;
}

void PushValue(lua_State* state, const NetworkValue& value)
{
    switch (value.kind) {
    case NetworkValue::Kind::Nil:
        lua_pushnil(state);
        return;
    case NetworkValue::Kind::Boolean:
        lua_pushboolean(state, value.numbers[0] != 0.0 ? 1 : 0);
        return;
    case NetworkValue::Kind::Number:
        lua_pushnumber(state, value.numbers[0]);
        return;
    case NetworkValue::Kind::String:
        lua_pushlstring(state, value.text.data(), value.text.size());
        return;
    default:
        break;
    }
    // Only Point, Vector and Color reach this line, and each has an entry in kTableClasses, so
    // tableClass is never null.
    const TableClass* tableClass = FindTableClass(value.kind);
    // PushConstructed's result is used as the table's stack index for lua_setfield.
    const int table = PushConstructed(state, tableClass->constructor);
    for (int i = 0; i < tableClass->fieldCount; ++i) {
        lua_pushnumber(state, value.numbers[i]);
        lua_setfield(state, table, tableClass->fields[i]);
    }
}

} // namespace

void WriteNetworkValues(lua_State* state, Core::File& file, int first, int last)
{
    // Example: first 2 and last 4 give 3 values. When last is below first, the count is 0 or less
    // and nothing is written, not even a count.
    const int count = last - first + 1;
    if (count <= 0) {
        return;
    }
    if (count > kMaxNetworkValues) {
        // luaL_error does not return, and the count has not been written yet, so this call writes
        // nothing when the limit is passed.
        luaL_error(state, "at most %d values travel in one block", static_cast<int>(kMaxNetworkValues));
    }
    file << static_cast<std::int32_t>(count);
    for (int position = first; position <= last; ++position) {
        WriteValue(state, file, position);
    }
}

bool ReadNetworkValues(Core::File& file, std::vector<NetworkValue>& values)
{
    values.clear();
    std::int32_t count = 0;
    // Every value starts with a tag of at least its 4-byte length.
    if (!file.ReadCount(count, 4)) {
        return false;
    }
    // A count of zero or less passes this check and the loop does not run, so the result is true
    // with no values.
    if (count > kMaxNetworkValues) {
        file.SetError();
        return false;
    }
    // One tag string for the whole block: a tag stored with length 0 keeps the
    // previous one, as the block's writer never writes such a tag.
    Core::String tag;
    // One record is reused for every value; only the fields its tag sets are fresh.
    NetworkValue value;
    // A stream error stops the loop at once, and the check below then throws away everything read.
    for (std::int32_t i = 0; i < count && !file.HasError(); ++i) {
        file >> tag;
        if (ReadPayload(file, std::string_view(tag.data(), tag.size()), value)) {
            values.push_back(value);
        }
    }
    if (file.HasError()) {
        values.clear();
        return false;
    }
    return true;
}

int PushNetworkValues(lua_State* state, const std::vector<NetworkValue>& values)
{
    // A table value needs two more slots while it is filled.
    if (values.empty() || lua_checkstack(state, static_cast<int>(values.size()) + 2) == 0) {
        // When the list is empty or the stack cannot grow, the caller gets 0 and an unchanged
        // stack rather than a partial set of values.
        return 0;
    }
    for (const NetworkValue& value : values) {
        PushValue(state, value);
    }
    return static_cast<int>(values.size());
}

} // namespace Lua
