#include "tests/zorvex/GameFixture.h"

#include "pal/PAL_Path.h"
#include "script/Lua_ScriptEngine.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_GameObject.h"

#include <lua.hpp>

#include <filesystem>
#include <fstream>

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

// The global script state and the probe script in the game's scripts folder.
class GameObjectScriptTests : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Lua::InitializeScriptEngine();
        std::filesystem::create_directories(ScriptsFolder());
        std::ofstream(ScriptsFolder() / "Probe.lua", std::ios::binary) << kProbeScript;
    }

    void TearDown() override
    {
        Lua::ShutdownScriptEngine();
        std::filesystem::remove(ScriptsFolder() / "Probe.lua");
    }

    static std::filesystem::path ScriptsFolder()
    {
        return std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    }

    static double Global(const GameObject& object, const char* name)
    {
        return ScriptTest::GlobalNumber(object.GetScriptState(), name);
    }

    static Core::SmartPointer<GameObject> MakeScripted()
    {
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
    EXPECT_EQ(Global(*object, "constructed"), 1.0);
    lua_getfield(object->GetScriptState(), LUA_GLOBALSINDEX, "self");
    EXPECT_EQ(lua_type(object->GetScriptState(), -1), LUA_TUSERDATA);
    lua_pop(object->GetScriptState(), 1);

    object->OnStart();
    object->InternalUpdate(0.5f);
    object->InternalUpdate(0.25f);
    EXPECT_EQ(Global(*object, "started"), 1.0);
    EXPECT_EQ(Global(*object, "updated"), 0.75);
    object->Destroy();
    EXPECT_EQ(Global(*object, "destroyed"), 1.0);
}

TEST_F(GameObjectScriptTests, ASecondObjectReusesTheCompiledScript)
{
    Core::SmartPointer<GameObject> first = MakeScripted();
    Core::SmartPointer<GameObject> second = MakeScripted();
    EXPECT_NE(first->GetScriptState(), second->GetScriptState());
    EXPECT_EQ(Global(*second, "constructed"), 1.0);
    EXPECT_EQ(Global(*second, "started"), 0.0);
}

TEST_F(GameObjectScriptTests, RemovalDeletesTheScript)
{
    Core::SmartPointer<GameObject> object = MakeScripted();
    object->RemoveFromWorld();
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

} // namespace
} // namespace ZorvexTests
