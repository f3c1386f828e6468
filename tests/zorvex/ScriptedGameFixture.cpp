/*
 * Gives each test a fresh global script state on top of the shared game. SetUp starts the engine,
 * installs the script tables and value constructors before any test code runs, and makes sure the
 * scripts folder exists. TearDown shuts the state down first and then deletes every file
 * WriteScript recorded in scripts_.
 */
#include "tests/zorvex/ScriptedGameFixture.h"

#include "pal/PAL_Path.h"
#include "script/Lua_ScriptEngine.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_ScriptClasses.h"

#include <fstream>

namespace ZorvexTests {

void ScriptedGameFixture::SetUp()
{
    GameFixture::SetUp();
    Lua::InitializeScriptEngine();
    state_ = Lua::GetGlobalState();
    Zorvex::InstallScriptClasses(state_);
    ScriptTest::DefineValueConstructors(state_);
    std::filesystem::create_directories(ScriptsFolder());
}

void ScriptedGameFixture::TearDown()
{
    Lua::ShutdownScriptEngine();
    for (const std::string& name : scripts_) {
        std::filesystem::remove(ScriptsFolder() / name);
    }
}

std::filesystem::path ScriptedGameFixture::ScriptsFolder()
{
    return std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
}

void ScriptedGameFixture::WriteScript(const std::string& name, const std::string& text)
{
    // Binary mode writes the text byte for byte. The name is recorded at once, so TearDown removes
    // the file even if the test fails after writing it.
    std::ofstream(ScriptsFolder() / name, std::ios::binary) << text;
    scripts_.push_back(name);
}

} // namespace ZorvexTests
