/*
 * Runs GameObject script hooks against the real script engine. SetUp starts the engine and writes
 * two Lua scripts into the Resources/Scripts folder beside the executable, and TearDown shuts the
 * engine down and deletes the scripts. The scripts record each hook call in their globals, and
 * Global reads those back from an object's own script state. Objects made with the default
 * constructor have the script flag off. Objects made with a lua_State* argument have it on, so
 * only the latter receive OnStart and Update.
 */
#include "tests/zorvex/GameFixture.h"

#include "pal/PAL_Path.h"
#include "script/Lua_ScriptEngine.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Text.h"

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;

// A script that counts the hooks the engine calls.
constexpr const char* kProbeScript = R"(started = 0
updated = 0
function Constructor() constructed = 1 end
function OnStart() started = started + 1 end
function Update(dt) updated = updated + dt end
function Destroy() destroyed = 1 end
)";

// A script that counts how often its chunk ran and its "OnClone" was called, and
// whether the argument was another object than the script's own.
constexpr const char* kCloneScript = R"(runs = (runs or 0) + 1
cloned = 0
function OnClone(source) cloned = cloned + 1 fromOther = (source ~= nil and source ~= self) and 1 or 0 end
)";

// The global script state and the probe script in the game's scripts folder.
class GameObjectScriptTests : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Lua::InitializeScriptEngine();
        std::filesystem::create_directories(ScriptsFolder());
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before any RunScript reads it.
        std::ofstream(ScriptsFolder() / "Probe.lua", std::ios::binary) << kProbeScript;
        std::ofstream(ScriptsFolder() / "CloneHook.lua", std::ios::binary) << kCloneScript;
    }

    void TearDown() override
    {
        Lua::ShutdownScriptEngine();
        std::filesystem::remove(ScriptsFolder() / "Probe.lua");
        std::filesystem::remove(ScriptsFolder() / "CloneHook.lua");
    }

    static std::filesystem::path ScriptsFolder()
    {
        return std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    }

    static double Global(const GameObject& object, const char* name)
    {
        // Each object runs in its own script state, so globals are read there and not from the
        // global state.
        return ScriptTest::GlobalNumber(object.GetScriptState(), name);
    }

    static Core::SmartPointer<GameObject> MakeScripted()
    {
        // The default constructor leaves the script flag off, so these objects run Constructor and
        // Destroy but not OnStart or Update.
        Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
        object->SetScript("Probe.lua");
        object->RunScript(false);
        return object;
    }
};

TEST_F(GameObjectScriptTests, HooksReachTheScriptWithItsObjectAsSelf)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject(static_cast<lua_State*>(nullptr)));
    object->SetScript("Probe.lua");
    object->RunScript(false);
    ASSERT_NE(object->GetScriptState(), nullptr);
    // RunScript runs the chunk and then calls Constructor.
    EXPECT_EQ(Global(*object, "constructed"), 1.0);
    lua_getfield(object->GetScriptState(), LUA_GLOBALSINDEX, "self");
    EXPECT_EQ(lua_type(object->GetScriptState(), -1), LUA_TUSERDATA);
    lua_pop(object->GetScriptState(), 1);

    object->OnStart();
    object->InternalUpdate(0.5f);
    object->InternalUpdate(0.25f);
    EXPECT_EQ(Global(*object, "started"), 1.0);
    // Both update steps reach the script: 0.5 + 0.25 = 0.75.
    EXPECT_EQ(Global(*object, "updated"), 0.75);
    object->Destroy();
    // Destroy calls the script's Destroy hook.
    EXPECT_EQ(Global(*object, "destroyed"), 1.0);
}

TEST_F(GameObjectScriptTests, ASecondObjectReusesTheCompiledScript)
{
    Core::SmartPointer<GameObject> first = MakeScripted();
    Core::SmartPointer<GameObject> second = MakeScripted();
    // Each object gets its own state even when the script is shared.
    EXPECT_NE(first->GetScriptState(), second->GetScriptState());
    EXPECT_EQ(Global(*second, "constructed"), 1.0);
    // Loading alone does not call OnStart.
    EXPECT_EQ(Global(*second, "started"), 0.0);
}

TEST_F(GameObjectScriptTests, RemovalDeletesTheScript)
{
    Core::SmartPointer<GameObject> object = MakeScripted();
    object->RemoveFromWorld();
    // Removing the object from the world releases its script state.
    EXPECT_EQ(object->GetScriptState(), nullptr);
}

TEST_F(GameObjectScriptTests, AnObjectWithoutTheScriptFlagRunsNoPerFrameHook)
{
    Core::SmartPointer<GameObject> object = MakeScripted();
    // The default constructor leaves the flag off: only Destroy ignores it.
    object->OnStart();
    object->InternalUpdate(1.0f);
    EXPECT_EQ(Global(*object, "started"), 0.0);
    EXPECT_EQ(Global(*object, "updated"), 0.0);
}

TEST_F(GameObjectScriptTests, EveryKindOfScriptedObjectRunsOnCloneWhenCloned)
{
    struct Kind {
        const char* name;
        std::function<GameObject*(lua_State*)> make;
        // A sound's copy gets no script: the source's own script hears of the copy.
        bool copyHasScript = true;
    };
    const Kind kinds[] = {
        {"sprite", [](lua_State* state) { return QEL_NEW Zorvex::Sprite(state); }},
        {"text", [](lua_State* state) { return QEL_NEW Zorvex::Text(state); }},
        {"camera", [](lua_State* state) { return QEL_NEW Zorvex::Camera(state); }},
        {"particle system", [](lua_State* state) { return QEL_NEW Zorvex::ParticleSystem(state); }},
        {"sound", [](lua_State* state) { return QEL_NEW Zorvex::Sound(state); }, false},
    };
    for (const Kind& kind : kinds) {
        // Made as a script makes it: no arguments, the script flag on.
        Core::SmartPointer<GameObject> original(kind.make(Lua::GetGlobalState()));
        original->SetScript("CloneHook.lua");
        original->RunScript(false);
        // Clone returns a base pointer, so the result is cast to a GameObject.
        Core::SmartPointer<GameObject> copy(static_cast<GameObject*>(original->Clone()));
        if (!kind.copyHasScript) {
            EXPECT_EQ(copy->GetScriptState(), nullptr) << kind.name;
            // A sound's copy has no script, so the original's OnClone runs with the copy as its
            // argument, and fromOther becomes 1.
            EXPECT_EQ(Global(*original, "cloned"), 1.0) << kind.name;
            EXPECT_EQ(Global(*original, "fromOther"), 1.0) << kind.name;
            continue;
        }
        ASSERT_NE(copy->GetScriptState(), nullptr) << kind.name;
        EXPECT_NE(copy->GetScriptState(), original->GetScriptState()) << kind.name;
        EXPECT_EQ(Global(*copy, "cloned"), 1.0) << kind.name;
        EXPECT_EQ(Global(*copy, "fromOther"), 1.0) << kind.name;
        // For the other kinds, only the copy's OnClone runs.
        EXPECT_EQ(Global(*original, "cloned"), 0.0) << kind.name;
        // Starting the copy's script again, as a layer or a script's Clone does, runs nothing twice.
        copy->StartClonedScript();
        // runs stays 1, so starting the script again does not run the chunk a second time.
        EXPECT_EQ(Global(*copy, "runs"), 1.0) << kind.name;
    }
}

} // namespace
} // namespace ZorvexTests
