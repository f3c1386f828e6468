#pragma once

#include "game/RVN_MyGame.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "tests/game/levels/DeviceInput.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <optional>
#include <string>

namespace GameLevels {

inline constexpr float kFrameTime = 1.0f / 60.0f;

// The real game on its real level factory, stepped frame by frame with a fixed frame
// time and a fixed random seed; the pointer rests outside every button. The first
// frame has run: the engine's first level exists and the screen machine has entered
// the first intro screen.
class GameLevelTest : public ::testing::Test {
public:
    // Input of the next level pass, set on the devices directly (a whole frame would
    // poll them afresh): the pointer at a world point, the left and right buttons,
    // and the keys (engine key codes) that went down in this frame.
    struct Pass {
        std::int32_t x = 399;
        std::int32_t y = -299;
        bool left = false;
        bool right = false;
        std::vector<std::int32_t> keys = {};
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // Whole frames of the real pipeline (input polled from the devices).
    void Step(int frames = 1);
    // Frames stepped until the current level has that name; -1 after the limit.
    int StepUntilLevel(const char* name, int limit = 1000);
    // Requests the level and steps into it.
    void EnterLevel(const char* name);
    std::int32_t CurrentState() const { return game->GetScreenMachine()->GetCurrent(); }

    // One level pass (the level, then every layer) with that input; the buttons'
    // states follow on from the previous pass.
    void RunLevelPass(const Pass& input);

    // A high-score table in a working directory of the test's own:
    // "./Resources/highscore.txt" holds ten entries with these scores and names.
    void UseHighScoreTable(const std::array<std::uint32_t, 10>& scores, const std::array<const char*, 10>& names);
    // A working directory of the test's own without a table.
    void UseNoHighScoreTable();
    // The table file's text; empty when there is none.
    std::string HighScoreFile() const;

    MyLevelFactory* factory = nullptr;
    Core::SmartPointer<MyGame> game;
    // The level the engine made before the first step, kept alive to tell it apart.
    Core::SmartPointer<Zorvex::Level> first;

private:
    void EnterOwnWorkingDirectory();

    DeviceInput input_;
    std::optional<TestSupport::TemporaryFolder> workingDirectory_;
    std::filesystem::path previousDirectory_;
};

} // namespace GameLevels
