/*
 * Tests the Lua bindings of the game's methods through ScriptBindingFixture, which exposes the
 * game and its level as script globals. Each ChunkCase pairs a chunk with the text the fixture's
 * Results gives for it; ExpectResults checks a whole table, while Run only executes a chunk. Level
 * switches and file requests are applied by calling UpdateFrame between chunks. The fixture game
 * has three levels, named "first" to "third".
 */
#include "tests/zorvex/ScriptBindingFixture.h"

#include "collision/Collision_CollisionActor.h"
#include "core/Core_ScriptObject.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Path.h"
#include "zorvex/Zorvex_Contacts.h"
#include "zorvex/Zorvex_GameObject.h"

#include <lua.hpp>

#include <filesystem>

namespace ZorvexTests {
namespace {

class GameMethodScriptTests : public ScriptBindingFixture {};

TEST_F(GameMethodScriptTests, GameMethodsAnswerForTheGame)
{
    const std::string directory = PAL::GetExecutableDirectory();
    const std::string executable = PAL::GetExecutableName();
    // A nil result shows as empty text and an empty table as "table0"; the master volume is
    // clamped to the range 0 to 10.
    const ChunkCase cases[] = {
        {"return game:GetCurrentLevel() == level, game:GetCurrentLevelIndex(), game:GetLevelsCount()", "true 0 3"},
        {"game:SetTitle('Scripted') return game:GetTitle()", "Scripted"},
        {"return game:GetExecutableNameNoExtension() == game:GetExecutableName()", "true"},
        {"return game:GetSoundEngine()", ""},
        {"return game:GetSceneGraph()", ""},
        {"return game:GetCollisionEngine(), game:GetPhysicsEngine(), game:GetNetworkEngine()", "object object object"},
        {"return game:GetKeyboard(), game:GetMouse()", "object object"},
        {"game:SetMasterVolume(20) return game:GetMasterVolume()", "10"},
        {"game:SetMasterVolume(-1) return game:GetMasterVolume()", "0"},
        {"return game:GetResolutionWidth(), game:GetResolutionHeight()", "800 600"},
        {"game:SetDesiredFrameRate(30) game:LockFrameRate(false) "
         "return game:GetDesiredFrameRate(), game:IsFrameRateLocked()",
         "30 false"},
        {"return type(game:GetCurrentFrameRate())", "number"},
        {"return game:IsNetworkGame(), game:IsServer(), game:GetOnlineSessionsCount()", "false false 0"},
        {"return game:GetOnlineSession(game:GetOnlineSessionsCount())", ""},
        {"return game:ObjectFunction('Anything', 1)", ""},
        {"return game:GetCollisionAssets()", "table0"},
    };
    ExpectResults(cases);
    EXPECT_EQ(Results("return game:GetDirectory()"), directory);
    EXPECT_EQ(Results("return game:GetExecutableName()"), executable);
}

TEST_F(GameMethodScriptTests, GoToLevelTakesAnIndexItsTextOrALevelName)
{
    const ChunkCase cases[] = {
        {"game:GoToLevel(2)", "2"},
        {"game:GoToLevel('1')", "1"},
        {"game:GoToLevel('third')", "2"},
        {"game:GoToLevel('first')", "0"},
        {"game:GoToLevel('nowhere')", "0"},
        {"game:GoToLevel(-1)", "0"},
        {"game:GoToNextLevel()", "1"},
    };
    // The cases run in order on one game, so each expected index follows from the one before. For
    // example, 'first' sets 0, then 'nowhere' and -1 leave it at 0, and GoToNextLevel moves it to
    // 1.
    for (const ChunkCase& c : cases) {
        Run(c.chunk);
        GetGame().UpdateFrame(0.01f);
        SetGlobal("game", &GetGame());
        EXPECT_EQ(std::to_string(GetGame().GetCurrentLevelIndex()), c.expected) << c.chunk;
    }
}

// A game of the size of the one mode of the tests' Xvfb, 1280 x 1024: full screen shows
// its picture as drawn.
class GameFullScreenScriptTests : public ScriptBindingFixture {
protected:
    void SetUp() override
    {
        // The settings must be set before the base SetUp, which creates the game from them.
        settings = Engine::ApplicationSettings(1280, 1024);
        ScriptBindingFixture::SetUp();
    }
};

TEST_F(GameFullScreenScriptTests, FullScreenSwitchesOnceAndTogglesBack)
{
    EXPECT_EQ(Results("return game:IsFullScreen()"), "false");
    EXPECT_EQ(Results("game:ToggleFullScreen(true) return game:IsFullScreen()"), "true");
    // A second ToggleFullScreen(true) changes nothing, while each AutoToggleFullScreen call flips
    // the state.
    EXPECT_EQ(Results("game:ToggleFullScreen(true) return game:IsFullScreen()"), "true") << "no change";
    EXPECT_EQ(Results("game:AutoToggleFullScreen() return game:IsFullScreen()"), "false");
    EXPECT_EQ(Results("game:AutoToggleFullScreen() return game:IsFullScreen()"), "true");
    // Ends the test in windowed mode.
    Run("game:ToggleFullScreen(false)");
}

TEST_F(GameMethodScriptTests, ExitEndsTheLoopAtTheNextPump)
{
    // Drains pending messages until a pump returns true, so that the false that follows can come
    // only from Exit. The pump after it returns true again.
    while (!PAL::PumpMessages()) {
    }
    Run("game:Exit()");
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(GameMethodScriptTests, TheNetworkRowsAnswerWithoutASession)
{
    EXPECT_EQ(Results("return game:HostNetworkGame('session', 'host', '')"), "") << "three arguments";
    EXPECT_EQ(Results("return game:HostNetworkGame('session', 'host', '', 4)"), "false") << "before NetworkStart";
    EXPECT_EQ(Results("return game:JoinNetworkGame('guest', level, '')"), "") << "no session record";
    EXPECT_EQ(Results("return game:NetworkStart('ScriptTests')"), "");
    EXPECT_EQ(Results("return game:NetworkShutdown()"), "true");
}

TEST_F(GameMethodScriptTests, CollisionAssetsAreListedOnce)
{
    auto* actor = new Collision2D::CollisionActor();
    SetGlobal("actor", actor);
    // The same actor twice, the actor read back from the list, and a level that is not an actor
    // all leave a single entry in the list.
    Run("game:AddCollisionAssets(actor) game:AddCollisionAssets(actor) "
        "game:AddCollisionAssets(game:GetCollisionAssets()[1]) game:AddCollisionAssets(level)");
    ASSERT_EQ(GetGame().GetCollisionAssets().size(), 1u);
    EXPECT_EQ(GetGame().GetCollisionAssets()[0], actor);
}

// The game deletes its collision assets at a level switch: a script that kept an actor,
// one of its animations or frames holds an empty userdata, whose methods do nothing.
TEST_F(GameMethodScriptTests, ActorsDeletedByALevelSwitchLeaveEmptyUserdata)
{
    auto* frame = new Collision2D::CollisionFrame();
    auto* animation = new Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(frame);
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    GetGame().AddCollisionAssets(actor);
    SetGlobal("actor", actor);
    SetGlobal("animation", animation);
    SetGlobal("frame", frame);

    GetGame().GoToLevel(1);
    GetGame().UpdateFrame(1.0f / 60.0f);
    ASSERT_TRUE(GetGame().GetCollisionAssets().empty());
    // After the switch deletes them, each global converts to no object, and the chained calls
    // below return nothing instead of acting.
    for (const char* name : {"actor", "animation", "frame"}) {
        lua_getglobal(State(), name);
        EXPECT_EQ(Core::ToScriptObject(State(), -1), nullptr) << name;
        lua_pop(State(), 1);
    }
    EXPECT_EQ(Results("actor:AddCollisionAnimation(animation) animation:AddCollisionFrame(frame) "
                      "frame:AddCollisionData(CreatePoint(), false) "
                      "return actor:AddCollisionAnimation(animation)"),
              "");
}

// Saves and replays go to the Saves folder beside the test program, made by the first
// save and removed by the test.
TEST_F(GameMethodScriptTests, ScriptsSaveAndRecordUnderNamesTheGameAccepts)
{
    const std::filesystem::path saves = std::filesystem::path(GetGame().GetDirectory().ToStd()) / "Saves";
    // The Saves folder is removed before the test, so both listings start empty, and again at the
    // end.
    std::filesystem::remove_all(saves);
    EXPECT_EQ(Results("return game:GetSavedGames()"), "");
    EXPECT_EQ(Results("return game:GetReplayFiles()"), "");
    Run("game:Save('Scripted') game:Save('../Outside')");
    // An UpdateFrame follows each request so the game acts on it before anything is listed.
    // '../Outside' does not appear, which leaves one save.
    GetGame().UpdateFrame(0.01f);
    Run("game:ReplayRecordingStart('Run')");
    GetGame().UpdateFrame(0.01f);
    GetGame().UpdateFrame(0.01f);
    Run("game:ReplayRecordingStop()");
    GetGame().UpdateFrame(0.01f);
    SetGlobal("game", &GetGame());
    EXPECT_EQ(Results("local saved, replays = game:GetSavedGames(), game:GetReplayFiles() "
                      "return saved[1], #saved, replays[1], #replays"),
              "Scripted 1 Run 1");
    std::filesystem::remove_all(saves);
}

TEST_F(GameMethodScriptTests, OneWayCollisionManagedObjectsAndTheIcon)
{
    Run("game:SetOneWayCollision(true)");
    EXPECT_TRUE(Zorvex::GetOneWayCollision());
    Run("game:SetOneWayCollision(false)");
    EXPECT_FALSE(Zorvex::GetOneWayCollision());

    auto* managed = QEL_NEW Zorvex::GameObject();
    SetGlobal("managed", managed);
    // The test's own reference keeps managed alive after Exit drops the game's reference; the
    // Release below balances it.
    managed->AddRef();
    // Adding the game itself under 'me' leaves managed's count unchanged, as the next check shows.
    Run("game:AddManagedObject(managed, 'helper') game:AddManagedObject(game, 'me')");
    EXPECT_EQ(managed->GetReferenceCount(), 2) << "the game holds it";
    GetGame().Exit();
    EXPECT_EQ(managed->GetReferenceCount(), 1) << "until Exit";
    managed->Release();
}

TEST_F(GameMethodScriptTests, TheIconFileMustLieInsideTheGamesFolder)
{
    const std::string before = Results("return game:GetIcon()");
    // Neither a path outside the game's folder nor one that climbs out of it changes the icon.
    Run("game:SetIcon('/etc/hostname') game:SetIcon('../icon.ico')");
    EXPECT_EQ(Results("return game:GetIcon()"), before);
}

} // namespace
} // namespace ZorvexTests
