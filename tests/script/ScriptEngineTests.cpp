/*
 * Tests the script engine's lifecycle on top of ScriptFixture, which starts and shuts down the
 * global state around each test. CreateScript makes a script, which gets its chunk from a file
 * through SetScript or from another script through CopyScript. FindScript looks scripts up by
 * path, and DeleteScript removes them. Each script runs in its own globals yet reaches the shared
 * libraries. CopyValues and CopyValueRange move stack values between two scripts' states, and
 * compile errors are seen through a message-box handler that records the caption.
 */
#include "script/Lua_ScriptEngine.h"

#include "core/Core_ScriptValues.h"
#include "pal/PAL_MessageBox.h"
#include "tests/script/ScriptFixture.h"
#include "tests/support/ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

// Set by RecordMessageBox and read after the previous handler is put back.
std::string lastCaption;

std::int32_t RecordMessageBox(const char* caption, const char*, std::int32_t, std::int32_t)
{
    lastCaption = caption;
    // Answers with Ok without showing anything, so the engine's error path can finish.
    return Core::MessageBoxButton::Ok;
}

using ScriptEngineTests = ScriptTests::ScriptFixture;

TEST(ScriptEngineWithoutStateTests, NoScriptIsMadeWithoutTheGlobalState)
{
    // This is a plain TEST, not a fixture test, so InitializeScriptEngine has not run.
    ASSERT_EQ(Lua::GetGlobalState(), nullptr);
    EXPECT_EQ(Lua::CreateScript(), nullptr);
    // Deleting a null script must be accepted quietly.
    Lua::DeleteScript(nullptr);
}

TEST_F(ScriptEngineTests, AScriptRunsItsMainChunkInGlobalsOfItsOwn)
{
    LuaScript* first = Lua::CreateScript();
    LuaScript* second = Lua::CreateScript();
    ASSERT_NE(first, nullptr);
    // A new script counts as suspended until SetScript has run its chunk.
    EXPECT_TRUE(first->IsSuspended());
    first->SetScript(WriteScript("first.lua", "x = 41 + 1\ny = math.floor(2.5)").c_str());
    EXPECT_FALSE(first->IsSuspended());
    EXPECT_EQ(GlobalNumber(*first, "x"), 42.0);
    EXPECT_EQ(GlobalNumber(*first, "y"), 2.0) << "the shared libraries are reached";
    // The second script never ran a chunk, so the first script's x is not visible there.
    EXPECT_EQ(GlobalNumber(*second, "x"), -1.0);
    EXPECT_FALSE(first->GetChunk().empty());
}

TEST_F(ScriptEngineTests, ACopiedScriptRunsTheSameChunkWithoutItsFile)
{
    LuaScript* original = Lua::CreateScript();
    const Core::String path = WriteScript("copied.lua", "x = 7");
    original->SetScript(path.c_str());
    EXPECT_EQ(Lua::FindScript(path), original);
    EXPECT_EQ(Lua::FindScript("other.lua"), nullptr);
    // The file is gone before the copy, so CopyScript must take the chunk from the original in
    // memory.
    std::remove("copied.lua");

    LuaScript* copy = Lua::CreateScript();
    copy->CopyScript(*original);
    EXPECT_FALSE(copy->IsSuspended());
    EXPECT_EQ(GlobalNumber(*copy, "x"), 7.0);
    // The copy gets the chunk but no name.
    EXPECT_TRUE(copy->GetName().empty());
}

TEST_F(ScriptEngineTests, AScriptThatDoesNotCompileIsReportedAsAScriptError)
{
    // The previous handler is saved so it can be restored right after the compile, before the
    // check.
    const PAL::MessageBoxHandler previous = PAL::SetMessageBoxHandler(RecordMessageBox);
    lastCaption.clear();
    LuaScript* script = Lua::CreateScript();
    script->SetScript(WriteScript("broken.lua", "x = = 1").c_str());
    PAL::SetMessageBoxHandler(previous);
    EXPECT_EQ(lastCaption, "Script Error");
}

TEST_F(ScriptEngineTests, DeletedScriptsLeaveTheList)
{
    LuaScript* script = Lua::CreateScript();
    const Core::String path = WriteScript("deleted.lua", "x = 1");
    script->SetScript(path.c_str());
    Lua::DeleteScript(script);
    EXPECT_EQ(Lua::FindScript(path), nullptr);
}

// The values (nil, true, 3, "a", a function, a point table) on a script's stack.
void PushSampleValues(lua_State* state)
{
    lua_pushnil(state);
    lua_pushboolean(state, 1);
    lua_pushnumber(state, 3);
    lua_pushstring(state, "a");
    // A C function, which the copy is expected to leave out.
    lua_pushcfunction(state, [](lua_State*) { return 0; });
    lua_newtable(state);
    lua_pushstring(state, "Point2D");
    lua_setfield(state, -2, "className");
    lua_pushnumber(state, 1.5);
    lua_setfield(state, -2, "X");
    lua_pushnumber(state, -2);
    lua_setfield(state, -2, "Y");
}

TEST_F(ScriptEngineTests, CopyValuesSkipsFunctionsAndRebuildsPoints)
{
    LuaScript* from = Lua::CreateScript();
    LuaScript* to = Lua::CreateScript();
    lua_State* source = from->GetLuaState();
    lua_State* destination = to->GetLuaState();
    PushSampleValues(source);
    // A count of 0 copies nothing.
    EXPECT_EQ(Lua::CopyValues(source, destination, 0, 0), 0);
    // Six values give five: the C function is skipped, so the point table lands at index 5.
    EXPECT_EQ(Lua::CopyValues(source, destination, 0, 6), 5);
    ASSERT_EQ(lua_gettop(destination), 5);
    EXPECT_TRUE(lua_isnil(destination, 1));
    EXPECT_EQ(lua_tonumber(destination, 3), 3.0);
    const Math::Point2D point = Lua::ToPoint2D(destination, 5);
    EXPECT_FLOAT_EQ(point.x, 1.5f);
    EXPECT_FLOAT_EQ(point.y, -2.0f);
    // The point is rebuilt as a new table in the destination state, not shared.
    EXPECT_NE(lua_topointer(destination, 5), lua_topointer(source, 6));
}

TEST_F(ScriptEngineTests, CopyValuesWithASkipHandsOnTheArgumentsAfterIt)
{
    lua_State* source = Lua::CreateScript()->GetLuaState();
    lua_State* destination = Lua::CreateScript()->GetLuaState();
    lua_pushstring(source, "Update");
    // With only the name on the stack and one value to skip, nothing is copied.
    EXPECT_EQ(Lua::CopyValues(source, destination, 1, 0), 0);
    lua_pushnumber(source, 2);
    lua_pushnumber(source, 10);
    lua_pushlstring(source, "b\0c", 3);
    // Two values arrive, and the first is 10.
    EXPECT_EQ(Lua::CopyValues(source, destination, 1, 0), 2);
    EXPECT_EQ(lua_tonumber(destination, 1), 10.0);
    std::size_t length = 0;
    lua_tolstring(destination, 2, &length);
    EXPECT_EQ(length, 1u) << "a string is copied up to its zero byte";
}

TEST_F(ScriptEngineTests, CopyValueRangeEmptiesAnotherSource)
{
    lua_State* source = Lua::CreateScript()->GetLuaState();
    lua_State* destination = Lua::CreateScript()->GetLuaState();
    PushSampleValues(source);
    // The call reports 2 copies yet empties the whole source stack, not just indexes 2 to 4.
    EXPECT_EQ(Lua::CopyValueRange(source, destination, 2, 4), 2);
    EXPECT_EQ(lua_gettop(source), 0);
    EXPECT_EQ(lua_gettop(destination), 2);
}

} // namespace
