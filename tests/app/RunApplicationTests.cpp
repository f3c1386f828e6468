/*
 * Runs a whole game through Engine::RunApplication using a TestGame whose frame callbacks count
 * themselves into the global scenario. RunApplication gets the game from CreateGame, which is why
 * each test fills in scenario before the call and reads its counters afterwards. Update ends the
 * game on a chosen frame, either by calling Quit or by sending the window a close request over
 * X11. RecordClose notes how many frames had begun when that close arrived. The fixture skips
 * without a display and resets scenario before each test.
 */
#include "app/Engine_RenderingApplication.h"
#include "app/Engine_RunApplication.h"
#include "core/Core_Initializer.h"
#include "core/Core_Time.h"
#include "tests/pal/X11TestTools.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// What the test game does, and what happened to it.
struct Scenario {
    // Ending picks how End() stops the game: QuitInUpdate calls Quit() inside Update, and
    // WindowManagerClose sends a close request that comes back through the window's close
    // callback.
    enum class Ending { QuitInUpdate, WindowManagerClose };
    Ending ending = Ending::QuitInUpdate;
    // This is the 1-based Update count that triggers End(); for example, 3 means the third Update
    // ends the game.
    int endingFrame = 1;

    std::string commandLine;
    int beginFrames = 0;
    int updates = 0;
    int endFrames = 0;
    int exits = 0;
    // Stays -1 until RecordClose runs, so the check at the end of the second test also proves that
    // the close callback fired.
    int framesBegunAtClose = -1;
    int destroyed = 0;
};

// The state is global because RunApplication creates and destroys the game itself, and the tests
// can only read what the game wrote after the run returns.
Scenario scenario;

class TestGame : public Engine::RenderingApplication {
public:
    TestGame() : Engine::RenderingApplication(Engine::ApplicationSettings(320, 240))
    {
        // Installing RecordClose replaces the default close handling, which is why RecordClose
        // must forward to OnWindowClose itself.
        GetWindow().SetCloseCallback(&RecordClose);
    }
    ~TestGame() override { ++scenario.destroyed; }

    void BeginFrame() override
    {
        ++scenario.beginFrames;
        Engine::RenderingApplication::BeginFrame();
    }
    void Update() override
    {
        ++scenario.updates;
        // For example, with endingFrame 3, updates 1 and 2 do nothing and update 3 calls End();
        // later updates fall to the watchdog branch below.
        if (scenario.updates == scenario.endingFrame) {
            endedAt_ = Core::GetTime();
            End();
        } else if (scenario.updates > scenario.endingFrame && Core::GetTime() - endedAt_ > kGiveUpMilliseconds) {
            ADD_FAILURE() << "the loop did not end";
            Quit();
        }
    }
    void EndFrame() override
    {
        ++scenario.endFrames;
        Engine::RenderingApplication::EndFrame();
    }
    // Exit only counts its calls and does not call the base, so each test can check it ran exactly
    // once.
    void Exit() override { ++scenario.exits; }

private:
    void End()
    {
        if (scenario.ending == Scenario::Ending::QuitInUpdate) {
            Quit();
            return;
        }
        // Opens a separate display connection so the close request reaches the game's window the
        // way a window manager's would.
        TestTools::X11Connection x11;
        x11.SendCloseRequest(TestTools::GetX11Window(GetWindow().GetHandle()));
    }

    // The close request crosses the display server, which a busy machine may keep waiting.
    static constexpr double kGiveUpMilliseconds =
        std::chrono::duration<double, std::milli>(TestSupport::kEventTimeout).count();

    static void RecordClose(PAL::Window* window, bool* veto)
    {
        scenario.framesBegunAtClose = scenario.beginFrames;
        // Hands the close to the base handler along with its veto flag, keeping the application's
        // own reaction to a close.
        OnWindowClose(window, veto);
    }

    double endedAt_ = 0.0;
};

class RunApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestTools::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        // Each test starts from fresh counters, since scenario outlives the tests.
        scenario = Scenario();
    }
};

} // namespace

Core::SmartPointer<Engine::Application> CreateGame(const char* commandLine)
{
    // A live count of 1 here means Core was initialised exactly once before the factory runs; the
    // first test checks it is back to 0 afterwards.
    EXPECT_EQ(Core::Initializer::GetLiveCount(), 1);
    scenario.commandLine = commandLine;
    return Core::SmartPointer<Engine::Application>(new (__FILE__, __LINE__) TestGame());
}

TEST_F(RunApplicationTest, QuitDuringUpdateEndsTheLoopAfterThatFrame)
{
    scenario.ending = Scenario::Ending::QuitInUpdate;
    scenario.endingFrame = 3;
    // With endingFrame 3, the frame in which Quit is called must still finish: three begins,
    // updates and ends, then one Exit and one destruction.
    EXPECT_EQ(Engine::RunApplication("-window two"), 0);
    EXPECT_EQ(scenario.commandLine, "-window two");
    EXPECT_EQ(scenario.beginFrames, 3);
    EXPECT_EQ(scenario.updates, 3);
    EXPECT_EQ(scenario.endFrames, 3);
    EXPECT_EQ(scenario.exits, 1);
    EXPECT_EQ(scenario.destroyed, 1);
    EXPECT_EQ(Core::Initializer::GetLiveCount(), 0);
}

TEST_F(RunApplicationTest, WindowManagerCloseStartsNoFurtherFrame)
{
    scenario.ending = Scenario::Ending::WindowManagerClose;
    scenario.endingFrame = 2;
    EXPECT_EQ(Engine::RunApplication(""), 0);
    // The close request crosses the display server and may arrive some frames after Update 2 sent
    // it, so only a lower bound of 2 holds.
    ASSERT_GE(scenario.framesBegunAtClose, 2);
    // No BeginFrame may follow the close, and every frame that began must also have ended.
    EXPECT_EQ(scenario.beginFrames, scenario.framesBegunAtClose);
    EXPECT_EQ(scenario.endFrames, scenario.beginFrames);
    EXPECT_EQ(scenario.exits, 1);
    EXPECT_EQ(scenario.destroyed, 1);
}
