/*
 * Checks the Lua property accessors, the functions that store a script value into a native field
 * or push a field onto the stack. Each accessor is wrapped in a C closure whose only upvalue is
 * the field's address as light userdata. The fixture calls it through lua_pcall, so a script error
 * comes back as a failed call instead of unwinding out of the check. The cases pin down the
 * conversion rules: truncation, wrapping into a byte, clamping of ints, Lua truthiness for bools,
 * number-to-string coercion, and null fields that read as nothing and ignore writes.
 */
#include "core/Core_ScriptValues.h"
#include "core/Math_Circle2D.h"
#include "tests/support/ScriptTestSupport.h"

#include <lua.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Calls an accessor the way a script engine does: the stack holds (object, key,
// value) for a setter and (object, key) for a getter, and the field's address comes
// from the engine. The field rides along as light userdata.
template <Lua::PropertySetter Setter>
int CallSetter(lua_State* state)
{
    // Upvalue 1 is the light userdata pushed by Assign or Read; the accessor sees nil in the
    // object slot.
    return Setter(state, lua_touserdata(state, lua_upvalueindex(1)));
}

template <Lua::PropertyGetter Getter>
int CallGetter(lua_State* state)
{
    return Getter(state, lua_touserdata(state, lua_upvalueindex(1)));
}

// Gives each case a fresh state from ScriptTest::NewState and closes it afterwards.
class PropertyAccessors : public ::testing::Test {
protected:
    void SetUp() override { state = ScriptTest::NewState(); }
    void TearDown() override { lua_close(state); }

    // Assigns the value the chunk returns; false when the setter raised a script error.
    template <Lua::PropertySetter Setter>
    bool Assign(void* field, const char* valueCode)
    {
        // The stack is built as closure, nil object, key, then the value the chunk leaves, so a
        // pcall with 3 arguments matches the (object, key, value) order.
        lua_pushlightuserdata(state, field);
        lua_pushcclosure(state, CallSetter<Setter>, 1);
        lua_pushnil(state);
        lua_pushstring(state, "key");
        // The chunk must run and leave exactly one returned value on top, as the setter's third
        // argument.
        EXPECT_EQ(luaL_dostring(state, valueCode), 0);
        const bool ok = lua_pcall(state, 3, 0, 0) == 0;
        // Clears everything, including an error message left by a failed call, so each Assign
        // starts on an empty stack.
        lua_settop(state, 0);
        return ok;
    }

    // What the getter pushes, as Lua's tostring shows it ("" when it pushes nothing).
    template <Lua::PropertyGetter Getter>
    std::string Read(void* field)
    {
        // tostring goes in below the getter call, so the getter's single result lands directly as
        // its argument.
        lua_getglobal(state, "tostring");
        lua_pushlightuserdata(state, field);
        lua_pushcclosure(state, CallGetter<Getter>, 1);
        lua_pushnil(state);
        lua_pushstring(state, "key");
        EXPECT_EQ(lua_pcall(state, 2, 1, 0), 0);
        // pcall pads a missing result with nil, so a getter that pushed nothing shows up here as
        // nil.
        if (lua_isnil(state, -1)) {
            lua_settop(state, 0);
            return "";
        }
        EXPECT_EQ(lua_pcall(state, 1, 1, 0), 0);
        std::string text = lua_tostring(state, -1);
        lua_settop(state, 0);
        return text;
    }

    lua_State* state = nullptr;
};

} // namespace

TEST_F(PropertyAccessors, ByteKeepsTheLowEightBitsOfTheTruncatedNumber)
{
    std::uint8_t field = 0;
    const struct {
        const char* value;
        int stored;
    } cases[] = {{"return 300", 44}, {"return -1", 255}, {"return 2.9", 2}, {"return '7'", 7}, {"return 0/0", 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Assign<Lua::SetByteProperty>(&field, c.value)) << c.value;
        EXPECT_EQ(field, c.stored) << c.value;
        EXPECT_EQ(Read<Lua::GetByteProperty>(&field), std::to_string(c.stored)) << c.value;
    }
    // A table is no number, so the setter raises an error, and the field keeps its last value, 0
    // from the NaN case.
    EXPECT_FALSE(Assign<Lua::SetByteProperty>(&field, "return {}"));
    EXPECT_EQ(field, 0);
}

TEST_F(PropertyAccessors, ScalarPairs)
{
    float number = 0;
    EXPECT_TRUE(Assign<Lua::SetFloatProperty>(&number, "return 2.5"));
    EXPECT_EQ(Read<Lua::GetFloatProperty>(&number), "2.5");
    // A non-numeric string raises an error and leaves 2.5 in place.
    EXPECT_FALSE(Assign<Lua::SetFloatProperty>(&number, "return 'wide'"));
    EXPECT_FLOAT_EQ(number, 2.5f);

    bool flag = false;
    // 0 is true in Lua; only nil and false are false.
    EXPECT_TRUE(Assign<Lua::SetBoolProperty>(&flag, "return 0"));
    EXPECT_EQ(Read<Lua::GetBoolProperty>(&flag), "true");
    EXPECT_TRUE(Assign<Lua::SetBoolProperty>(&flag, "return nil"));
    EXPECT_FALSE(flag);

    std::int32_t integer = 0;
    EXPECT_TRUE(Assign<Lua::SetIntProperty>(&integer, "return -7.9"));
    EXPECT_EQ(Read<Lua::GetIntProperty>(&integer), "-7");
    // 1e12 is beyond the int32 range, so the setter clamps it to the largest int32.
    EXPECT_TRUE(Assign<Lua::SetIntProperty>(&integer, "return 1e12"));
    EXPECT_EQ(integer, std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(Assign<Lua::SetIntProperty>(&integer, "return true"));

    Core::String text;
    // The escaped \0 reaches Lua as an embedded zero byte, and the length of 3 shows the setter
    // keeps the bytes past it.
    EXPECT_TRUE(Assign<Lua::SetStringProperty>(&text, "return 'a\\0b'"));
    EXPECT_EQ(text.size(), 3u);
    // A number is accepted and stored in its string form.
    EXPECT_TRUE(Assign<Lua::SetStringProperty>(&text, "return 12"));
    EXPECT_EQ(Read<Lua::GetStringProperty>(&text), "12");
    EXPECT_FALSE(Assign<Lua::SetStringProperty>(&text, "return {}"));
    EXPECT_EQ(text.ToStd(), "12");
}

TEST_F(PropertyAccessors, ReturnNumberTruncatesTowardZero)
{
    // -7.9 gives -7, not -8, and the string '3.5' is converted to a number before truncation.
    lua_register(state, "ReturnNumber", Lua::ReturnNumber);
    EXPECT_EQ(luaL_dostring(state, "return ReturnNumber(-7.9), ReturnNumber(7.9), ReturnNumber('3.5')"), 0);
    EXPECT_EQ(lua_tonumber(state, 1), -7);
    EXPECT_EQ(lua_tonumber(state, 2), 7);
    EXPECT_EQ(lua_tonumber(state, 3), 3);
    lua_settop(state, 0);
    // A table argument raises a script error, so the chunk fails.
    EXPECT_NE(luaL_dostring(state, "return ReturnNumber({})"), 0);
}

TEST_F(PropertyAccessors, ObjectPairCopiesIntoTheField)
{
    Math::Circle2D field(Math::Point2D(1, 1), 1);
    // The getter pushes a userdata, and tostring of that value starts with "userdata".
    EXPECT_EQ(Read<Lua::GetObjectProperty<Math::Circle2D>>(&field).rfind("userdata", 0), 0u);
    // The getter hands out the field itself, not a copy.
    EXPECT_EQ(Lua::GetObjectProperty<Math::Circle2D>(state, &field), 1);
    EXPECT_EQ(Lua::ToObject<Math::Circle2D>(state, -1), &field);
    lua_settop(state, 0);

    Math::Circle2D source(Math::Point2D(4, 5), 6);
    // source is pushed as a script object and reached from the chunk as a global.
    source.PushToScript(state);
    lua_setglobal(state, "source");
    EXPECT_TRUE(Assign<Lua::SetObjectProperty<Math::Circle2D>>(&field, "return source"));
    EXPECT_EQ(field.center, Math::Point2D(4, 5));
    EXPECT_FLOAT_EQ(field.radius, 6);
    // A number is no Circle2D: the setter raises no error, and the field keeps radius 6.
    EXPECT_TRUE(Assign<Lua::SetObjectProperty<Math::Circle2D>>(&field, "return 3"));
    EXPECT_FLOAT_EQ(field.radius, 6);
}

TEST_F(PropertyAccessors, NullFieldsReadAsNothingAndIgnoreAssignments)
{
    // With a null field, each getter pushes nothing, and each setter accepts the value without
    // error and writes nowhere.
    EXPECT_EQ(Read<Lua::GetFloatProperty>(nullptr), "");
    EXPECT_EQ(Read<Lua::GetByteProperty>(nullptr), "");
    EXPECT_EQ(Read<Lua::GetStringProperty>(nullptr), "");
    EXPECT_EQ(Read<Lua::GetBoolProperty>(nullptr), "");
    EXPECT_EQ(Read<Lua::GetIntProperty>(nullptr), "");
    EXPECT_EQ(Read<Lua::GetObjectProperty<Math::Circle2D>>(nullptr), "");
    EXPECT_TRUE(Assign<Lua::SetFloatProperty>(nullptr, "return 1"));
    EXPECT_TRUE(Assign<Lua::SetByteProperty>(nullptr, "return 1"));
    EXPECT_TRUE(Assign<Lua::SetStringProperty>(nullptr, "return 'x'"));
    EXPECT_TRUE(Assign<Lua::SetBoolProperty>(nullptr, "return 1"));
    EXPECT_TRUE(Assign<Lua::SetIntProperty>(nullptr, "return 1"));
    EXPECT_TRUE(Assign<Lua::SetObjectProperty<Math::Circle2D>>(nullptr, "return 1"));
}
