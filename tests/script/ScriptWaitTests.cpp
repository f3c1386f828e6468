/*
 * Checks how script chunks suspend on Script.WaitFrame, Script.WaitTime, Script.WaitSeconds and
 * coroutine.yield. It also checks how each Lua::UpdateScripts pass adds its delta to the scripts'
 * time and resumes the chunks whose wait has ended. Tests start chunks through the fixture, run
 * passes, and read the script's globals to see how far each chunk got.
 */
#include "tests/script/ScriptFixture.h"

#include <cmath>

namespace ScriptTests {
namespace {

using ScriptWaitTests = ScriptFixture;

// The pass (1, 2, ...) after which the chunk has set "resumed", or 0 when it has not
// within the passes given. The chunk starts before the first pass.
int PassThatResumes(LuaScript& script, float dt, int passes)
{
    // Each pass is one UpdateScripts call with the same delta, and the global is read after it. So
    // a chunk that resumes during pass n returns n.
    for (int pass = 1; pass <= passes; ++pass) {
        Lua::UpdateScripts(dt);
        if (ScriptTest::GlobalNumber(script.GetLuaState(), "resumed") == 1.0) {
            return pass;
        }
    }
    return 0;
}

TEST_F(ScriptWaitTests, WaitsResumeInThePassTheirCountOrTimeGives)
{
    struct Case {
        const char* wait;
        float dt;
        int pass;
    };
    // Frame counts are cut to whole passes, so WaitFrame(2.9) resumes after 2, and a count of 0 or
    // below still waits one pass. WaitTime(2.5) at 1 s a pass ends at pass 3, the first whose time
    // reaches 2.5. WaitTime(0/0) gives NaN, and that wait does not end in 20 passes.
    const Case cases[] = {
        {"Script.WaitFrame(3)", 1.0f, 3},
        {"Script.WaitFrame(2.9)", 1.0f, 2},
        {"Script.WaitFrame(1)", 1.0f, 1},
        {"Script.WaitFrame(0)", 1.0f, 1},
        {"Script.WaitFrame(-5)", 1.0f, 1},
        // The second wait starts at time 2 (pass 8) and ends when time reaches 3.5.
        {"Script.WaitTime(2) Script.WaitSeconds(1.5)", 0.25f, 14},
        {"Script.WaitTime(0)", 1.0f, 1},
        {"Script.WaitTime(-3)", 1.0f, 1},
        {"Script.WaitTime(2.5)", 1.0f, 3},
        {"Script.WaitTime(0/0)", 1.0f, 0},
        {"coroutine.yield()", 1.0f, 1},
    };
    for (const Case& c : cases) {
        // The assignment follows the wait, so "resumed" becomes 1 only once the wait has ended.
        // Each case, even a zero, negative or NaN wait, must leave the chunk suspended at start.
        LuaScript* script = StartScript(std::string(c.wait) + "\nresumed = 1");
        EXPECT_TRUE(script->IsSuspended()) << c.wait;
        EXPECT_EQ(PassThatResumes(*script, c.dt, 20), c.pass) << c.wait;
        Lua::DeleteScript(script);
    }
}

TEST_F(ScriptWaitTests, TimeAdvancesInEveryStateAndOnlyAWaitSuspends)
{
    // A script with no chunk reports itself suspended in the Created state, while finished and
    // failed chunks are not suspended. Both passes still add their delta to all three: 0.5 + 0.25
    // = 0.75.
    LuaScript* created = Lua::CreateScript();
    LuaScript* finished = StartScript("x = 1");
    LuaScript* failed = StartScript("error('no')");
    EXPECT_TRUE(created->IsSuspended());
    EXPECT_EQ(created->GetState(), LuaScript::Created);
    EXPECT_FALSE(finished->IsSuspended());
    EXPECT_FALSE(failed->IsSuspended());
    Lua::UpdateScripts(0.5f);
    Lua::UpdateScripts(0.25f);
    for (const LuaScript* script : {created, finished, failed}) {
        EXPECT_FLOAT_EQ(script->GetTime(), 0.75f);
    }
    EXPECT_FALSE(finished->IsSuspended());
    EXPECT_FALSE(failed->IsSuspended());
}

TEST_F(ScriptWaitTests, AWaitOutsideTheScriptsOwnChunkIsAScriptErrorThatChangesNothing)
{
    LuaScript* script = StartScript(R"(
        function Update() Script.WaitFrame(1) end
        ok, message = pcall(coroutine.wrap(function() Script.WaitFrame(1) end))
        wrapped = message
        again = 0
        function Again() again = again + 1 return Again end
        return Again
    )");
    EXPECT_EQ(script->GetState(), LuaScript::Active);
    lua_State* state = script->GetLuaState();
    lua_getfield(state, LUA_GLOBALSINDEX, "ok");
    // pcall returned false: the wait inside the wrapped coroutine raised an error instead of
    // suspending the script.
    EXPECT_TRUE(lua_isboolean(state, -1) && lua_toboolean(state, -1) == 0);
    lua_pop(state, 1);

    // A hook: the engine's own call.
    {
        // Invoke reports that it ran the hook, but the hook's wait fails and leaves its message on
        // top of the stack.
        LuaScript::FunctionCall call(*script);
        ASSERT_TRUE(call.Invoke("Update", 0));
        EXPECT_TRUE(lua_isstring(state, -1)) << "the call failed with a message";
    }
    EXPECT_EQ(lua_gettop(state), 0) << "the call gives the stack back";
    EXPECT_EQ(script->GetState(), LuaScript::Active);
    for (int pass = 0; pass < 3; ++pass) {
        Lua::UpdateScripts(1.0f);
    }
    EXPECT_EQ(GlobalNumber(*script, "again"), 0.0) << "a finished chunk is never run again";

    // A chunk run in the global state.
    EXPECT_NE(RunInGlobalState("Script.WaitFrame(1)"), "");
    EXPECT_NE(RunInGlobalState("coroutine.yield()"), "");
}

TEST_F(ScriptWaitTests, AWaitWithoutANumberFailsBeforeWaiting)
{
    // WaitFrame with no argument raises at once: the script stays Active, yet "resumed" is never
    // set.
    LuaScript* script = StartScript("Script.WaitFrame() resumed = 1");
    EXPECT_EQ(script->GetState(), LuaScript::Active);
    EXPECT_EQ(PassThatResumes(*script, 1.0f, 3), 0);
}

TEST_F(ScriptWaitTests, AScriptCoroutineIsResumedByTheEngineAlone)
{
    LuaScript* script = StartScript("me = coroutine.running() Script.WaitFrame(5) resumed = 1");
    lua_State* state = script->GetLuaState();
    lua_getfield(state, LUA_GLOBALSINDEX, "me");
    lua_xmove(state, Lua::GetGlobalState(), 1);
    lua_setfield(Lua::GetGlobalState(), LUA_GLOBALSINDEX, "other");
    // An empty result means the assert held: resuming the script's coroutine from outside failed,
    // and its five-frame wait still ends at pass 5.
    EXPECT_EQ(RunInGlobalState("assert(not coroutine.resume(other))"), "");
    EXPECT_EQ(PassThatResumes(*script, 1.0f, 10), 5);
}

TEST_F(ScriptWaitTests, APassWithAKillDeletesThatScriptAfterItsUpdate)
{
    std::vector<LuaScript*> scripts;
    for (int i = 0; i < 3; ++i) {
        scripts.push_back(StartScript("while true do Script.WaitFrame(1) passes = (passes or 0) + 1 end"));
    }
    scripts[1]->Kill();
    Lua::UpdateScripts(1.0f);
    // The killed middle script is gone after one pass, while the other two each ran one loop step.
    EXPECT_EQ(Lua::GetScriptCount(), 2u);
    EXPECT_EQ(GlobalNumber(*scripts[0], "passes"), 1.0);
    EXPECT_EQ(GlobalNumber(*scripts[2], "passes"), 1.0);
}

TEST_F(ScriptWaitTests, AScriptThatDeletesItselfWhileRunningIsDeletedByThePass)
{
    LuaScript* script = Lua::CreateScript();
    // The script's pointer is the closure's light-userdata upvalue, so DeleteMe deletes the very
    // script whose chunk calls it.
    lua_pushlightuserdata(script->GetLuaState(), script);
    lua_pushcclosure(
        script->GetLuaState(),
        [](lua_State* state) {
            Lua::DeleteScript(static_cast<LuaScript*>(lua_touserdata(state, lua_upvalueindex(1))));
            return 0;
        },
        1);
    lua_setfield(script->GetLuaState(), LUA_GLOBALSINDEX, "DeleteMe");
    script->SetScript(WriteScript("self_deleting.lua", "DeleteMe() x = 1").c_str());
    // Deleting from inside the chunk marks the script dead and unfindable by name. It is only
    // removed by the next pass, which leaves the other script alone in the count.
    EXPECT_TRUE(script->IsDead());
    EXPECT_EQ(GlobalNumber(*script, "x"), 1.0) << "the chunk ran to its end";
    EXPECT_EQ(Lua::FindScript("self_deleting.lua"), nullptr);
    LuaScript* other = StartScript("while true do Script.WaitFrame(1) passes = (passes or 0) + 1 end");
    Lua::UpdateScripts(1.0f);
    EXPECT_EQ(Lua::GetScriptCount(), 1u);
    EXPECT_EQ(GlobalNumber(*other, "passes"), 1.0);
}

TEST_F(ScriptWaitTests, ScriptsCreatedDuringAPassStartWithTheNextPass)
{
    LuaScript* parent = StartScript("while true do Script.WaitFrame(1) MakeScript() end");
    // MakeScript creates a bare script each time the parent's loop resumes, so the count grows by
    // one per pass.
    lua_pushcfunction(parent->GetLuaState(), [](lua_State*) {
        Lua::CreateScript();
        return 0;
    });
    lua_setfield(parent->GetLuaState(), LUA_GLOBALSINDEX, "MakeScript");
    Lua::UpdateScripts(1.0f);
    ASSERT_EQ(Lua::GetScriptCount(), 2u);
    Lua::UpdateScripts(1.0f);
    EXPECT_EQ(Lua::GetScriptCount(), 3u);
}

TEST_F(ScriptWaitTests, ManyScriptsComeAndGoWithoutGrowingTheState)
{
    lua_State* global = Lua::GetGlobalState();
    const auto memory = [global] {
        // A full collection before each count keeps garbage out. LUA_GCCOUNT gives kilobytes, so a
        // 200 KB baseline allows 210 KB after the loop.
        lua_gc(global, LUA_GCCOLLECT, 0);
        return lua_gc(global, LUA_GCCOUNT, 0);
    };
    // Warm up the registry's free list and the allocator.
    Lua::DeleteScript(StartScript("x = 1"));
    const int before = memory();
    const int stackBefore = lua_gettop(global);
    for (int i = 0; i < 20000; ++i) {
        Lua::DeleteScript(Lua::CreateScript());
    }
    EXPECT_EQ(lua_gettop(global), stackBefore);
    EXPECT_LE(memory(), before + before / 20);
}

} // namespace
} // namespace ScriptTests
