/*
 * Drives the real game for the level tests. SetUp builds the game on the factory with a fixed
 * random seed, parks the mouse, runs the first update and one frame, then returns to windowed
 * mode. TearDown drops the game, resets the seed and leaves any working directory it entered.
 * Step, StepUntilLevel and EnterLevel run whole frames, while RunLevelPass sets the devices by
 * hand and updates only the current level. The high-score helpers read and write
 * Resources/highscore.txt relative to a folder of the test's own.
 */
#include "tests/game/levels/GameLevelFixture.h"

#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Level.h"

#include <fstream>
#include <sstream>

namespace GameLevels {

void GameLevelTest::SetUp()
{
    // GTEST_SKIP in SetUp skips the test body as well, so no game is built without a display.
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    MyLevelFactory::SetRandomSeedForTests(1234);
    factory = QEL_NEW MyLevelFactory();
    game = QEL_NEW MyGame(factory, Engine::ApplicationSettings(800, 600), 0);
    game->GetMouse()->SetPosition(799, 1);
    game->Update();
    first = game->GetCurrentLevel();
    // The screen machine's first step: it enters the first intro screen, which switches
    // to full screen. The levels are played in the window, where the tests know their
    // frames and where the pointer lies; full screen has tests of its own.
    Step();
    game->SetFullScreen(false);
}

void GameLevelTest::TearDown()
{
    first = nullptr;
    game = nullptr;
    MyLevelFactory::SetRandomSeedForTests(std::nullopt);
    if (workingDirectory_) {
        std::filesystem::current_path(previousDirectory_);
        workingDirectory_.reset();
    }
}

void GameLevelTest::Step(int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        game->UpdateFrame(kFrameTime);
    }
}

int GameLevelTest::StepUntilLevel(const char* name, int limit)
{
    // Counts from 1 and checks after each step, so a level reached on the third frame returns 3.
    for (int frames = 1; frames <= limit; ++frames) {
        Step();
        if (game->GetCurrentLevel() != nullptr && game->GetCurrentLevel()->GetName() == name) {
            return frames;
        }
    }
    return -1;
}

void GameLevelTest::EnterLevel(const char* name)
{
    game->GoToLevelByName(name);
    Step();
}

void GameLevelTest::RunLevelPass(const Pass& input)
{
    input_.Set(*game, input.x, input.y, input.left, input.right, input.keys);
    game->GetCurrentLevel()->UpdateLevel(kFrameTime);
}

void GameLevelTest::EnterOwnWorkingDirectory()
{
    // Entered at most once per test, so previousDirectory_ keeps the directory from before the
    // first call even when a test seeds the table again.
    if (!workingDirectory_) {
        workingDirectory_.emplace();
        previousDirectory_ = std::filesystem::current_path();
        std::filesystem::current_path(workingDirectory_->Path());
    }
}

void GameLevelTest::UseHighScoreTable(const std::array<std::uint32_t, 10>& scores,
                                      const std::array<const char*, 10>& names)
{
    EnterOwnWorkingDirectory();
    std::filesystem::create_directories("Resources");
    std::ofstream table("Resources/highscore.txt");
    for (std::size_t entry = 0; entry < scores.size(); ++entry) {
        // Each entry takes three lines: rank from 1, name, score, for example "1", "ACE", "1000".
        // The stream closes when it goes out of scope, before the game reads it.
        table << entry + 1 << '\n' << names[entry] << '\n' << scores[entry] << '\n';
    }
}

void GameLevelTest::UseNoHighScoreTable()
{
    EnterOwnWorkingDirectory();
}

std::string GameLevelTest::HighScoreFile() const
{
    std::ifstream table("Resources/highscore.txt");
    std::ostringstream text;
    text << table.rdbuf();
    return text.str();
}

} // namespace GameLevels
