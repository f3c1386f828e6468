// The script engine's per-frame pass and method calls, each beside its floor:
//
// - UpdateScripts with n scripts that all resume every pass (each running
//   `while true do Script.WaitFrame(1) end`), against n bare coroutines resumed by a
//   plain lua_resume loop around a C function that yields, and against the same loop
//   running the scripts' chunk in their own globals;
// - UpdateScripts with n scripts that all wait (Script.WaitSeconds(1e6)): none resumed;
// - obj:GetPositionX() and obj:SetPosition(x, y) through the installed "GameObject"
//   table, against a bare metatable whose C functions read the address unchecked, and
//   against a plain global C function.
//
// Heap allocations are counted per pass or per call once steady. Run it on one core,
// e.g. taskset -c 3.

#include "bench/support/AllocationCounter.h"
#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_ScriptClasses.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWarmUpPasses = 10;
// Method calls per benchmark iteration, made by one Lua loop.
constexpr int kCallsPerIteration = 1000;

void CountAllocations(benchmark::State& state, std::size_t before, std::size_t units)
{
    state.counters["allocs_per_unit"] = static_cast<double>(BenchSupport::GetAllocationCount() - before) /
                                        static_cast<double>(units > 0 ? units : 1);
}

// n scripts running the chunk, created in a fresh global state.
class ScriptWorld {
public:
    ScriptWorld(int count, const char* chunk)
    {
        Lua::InitializeScriptEngine();
        std::ofstream(fileName_, std::ios::binary) << chunk;
        LuaScript* first = Lua::CreateScript();
        first->SetScript(fileName_);
        for (int i = 1; i < count; ++i) {
            Lua::CreateScript()->CopyScript(*first);
        }
        std::remove(fileName_);
    }
    ~ScriptWorld() { Lua::ShutdownScriptEngine(); }

private:
    const char* fileName_ = "bench_script.lua";
};

void RunPasses(benchmark::State& state, const char* chunk)
{
    const auto count = static_cast<int>(state.range(0));
    ScriptWorld world(count, chunk);
    for (int warm = 0; warm < kWarmUpPasses; ++warm) {
        Lua::UpdateScripts(1.0f / 60.0f);
    }
    const std::size_t before = BenchSupport::GetAllocationCount();
    std::size_t passes = 0;
    for (auto _ : state) {
        Lua::UpdateScripts(1.0f / 60.0f);
        ++passes;
    }
    CountAllocations(state, before, passes);
    state.SetItemsProcessed(static_cast<std::int64_t>(passes) * count);
}

void UpdateScriptsResumed(benchmark::State& state)
{
    RunPasses(state, "while true do Script.WaitFrame(1) end");
}

void UpdateScriptsWaiting(benchmark::State& state)
{
    RunPasses(state, "Script.WaitSeconds(1e6)");
}

int YieldNow(lua_State* state)
{
    return lua_yield(state, 0);
}

int WaitFrameNow(lua_State* state)
{
    luaL_checknumber(state, 1);
    return lua_yield(state, 0);
}

// Gives the coroutine its own globals table falling back to the shared ones, as a
// script's.
void GiveOwnGlobals(lua_State* thread)
{
    lua_newtable(thread);
    lua_newtable(thread);
    lua_pushvalue(thread, LUA_GLOBALSINDEX);
    lua_setfield(thread, -2, "__index");
    lua_setmetatable(thread, -2);
    lua_replace(thread, LUA_GLOBALSINDEX);
}

// Bare coroutines resumed by a plain loop, each started on the chunk.
void ResumeBareCoroutines(benchmark::State& state, const char* chunk, bool ownGlobals)
{
    const auto count = static_cast<int>(state.range(0));
    lua_State* global = luaL_newstate();
    luaL_openlibs(global);
    lua_register(global, "yield", YieldNow);
    lua_newtable(global);
    lua_pushcfunction(global, WaitFrameNow);
    lua_setfield(global, -2, "WaitFrame");
    lua_setglobal(global, "Script");
    std::vector<lua_State*> threads;
    for (int i = 0; i < count; ++i) {
        lua_State* thread = lua_newthread(global);
        luaL_ref(global, LUA_REGISTRYINDEX);
        if (ownGlobals) {
            GiveOwnGlobals(thread);
        }
        luaL_loadstring(thread, chunk);
        lua_resume(thread, 0);
        threads.push_back(thread);
    }
    for (auto _ : state) {
        for (lua_State* thread : threads) {
            lua_resume(thread, 0);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
    lua_close(global);
}

// The floor of the pass: bare coroutines, each yielding through a C function.
void BareResumeLoop(benchmark::State& state)
{
    ResumeBareCoroutines(state, "while true do yield() end", false);
}

// What the scripts' own work costs without the engine: the same chunk in coroutines
// with their own globals, whose Script.WaitFrame is a C function that reads its
// number and yields. The chunk's lookups through its own globals and the Script
// table take about 1.65 times the instructions of the floor's yield() (callgrind,
// Lua 5.1.5), so the pass's excess over this loop is the engine's own.
void BareResumeLoopScriptChunk(benchmark::State& state)
{
    ResumeBareCoroutines(state, "while true do Script.WaitFrame(1) end", true);
}

// Runs the loop body kCallsPerIteration times per benchmark iteration in the state.
void RunCalls(benchmark::State& state, lua_State* lua, const std::string& body)
{
    const std::string code = "return function() for i = 1, " + std::to_string(kCallsPerIteration) + " do " + body +
                             " end end";
    luaL_dostring(lua, code.c_str());
    lua_pushvalue(lua, -1);
    lua_call(lua, 0, 0);
    const std::size_t before = BenchSupport::GetAllocationCount();
    for (auto _ : state) {
        lua_pushvalue(lua, -1);
        lua_call(lua, 0, 0);
    }
    CountAllocations(state, before, static_cast<std::size_t>(state.iterations()) * kCallsPerIteration);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCallsPerIteration);
    lua_pop(lua, 1);
}

void GameObjectCall(benchmark::State& state, const char* body)
{
    Lua::InitializeScriptEngine();
    lua_State* lua = Lua::GetGlobalState();
    Zorvex::InstallScriptClasses(lua);
    {
        Core::SmartPointer<Zorvex::GameObject> object(QEL_NEW Zorvex::GameObject());
        object->PushToScript(lua);
        lua_setglobal(lua, "obj");
        RunCalls(state, lua, body);
    }
    Lua::ShutdownScriptEngine();
}

void GetPositionX(benchmark::State& state)
{
    GameObjectCall(state, "obj:GetPositionX()");
}

void SetPosition(benchmark::State& state)
{
    GameObjectCall(state, "obj:SetPosition(i, 2)");
}

// The floors: a bare metatable reading the address without any check, and a plain
// global C function.
struct BareObject {
    float x = 0.0f;
    float y = 0.0f;
};

int BareGetX(lua_State* lua)
{
    lua_pushnumber(lua, (*static_cast<BareObject**>(lua_touserdata(lua, 1)))->x);
    return 1;
}

int BareSetPosition(lua_State* lua)
{
    BareObject* object = *static_cast<BareObject**>(lua_touserdata(lua, 1));
    object->x = static_cast<float>(lua_tonumber(lua, 2));
    object->y = static_cast<float>(lua_tonumber(lua, 3));
    return 0;
}

int PlainGetX(lua_State* lua)
{
    lua_pushnumber(lua, 0.0);
    return 1;
}

void BareCall(benchmark::State& state, const char* body)
{
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    BareObject object;
    *static_cast<BareObject**>(lua_newuserdata(lua, sizeof(BareObject*))) = &object;
    lua_newtable(lua);
    lua_newtable(lua);
    lua_pushcfunction(lua, BareGetX);
    lua_setfield(lua, -2, "GetPositionX");
    lua_pushcfunction(lua, BareSetPosition);
    lua_setfield(lua, -2, "SetPosition");
    lua_setfield(lua, -2, "__index");
    lua_setmetatable(lua, -2);
    lua_setglobal(lua, "obj");
    lua_register(lua, "GetX", PlainGetX);
    RunCalls(state, lua, body);
    lua_close(lua);
}

void BareGetPositionX(benchmark::State& state)
{
    BareCall(state, "obj:GetPositionX()");
}

void BareSetPositionCall(benchmark::State& state)
{
    BareCall(state, "obj:SetPosition(i, 2)");
}

void PlainGlobalFunction(benchmark::State& state)
{
    BareCall(state, "GetX()");
}

} // namespace

BENCHMARK(UpdateScriptsResumed)->Arg(1000)->Arg(10000);
BENCHMARK(BareResumeLoop)->Arg(1000)->Arg(10000);
BENCHMARK(BareResumeLoopScriptChunk)->Arg(1000)->Arg(10000);
BENCHMARK(UpdateScriptsWaiting)->Arg(1000)->Arg(10000);
BENCHMARK(GetPositionX);
BENCHMARK(BareGetPositionX);
BENCHMARK(SetPosition);
BENCHMARK(BareSetPositionCall);
BENCHMARK(PlainGlobalFunction);

BENCHMARK_MAIN();
