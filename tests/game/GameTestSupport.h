#pragma once

#include "game/RVN_MyGame.h"
#include "input/Input_Mouse.h"
#include "tests/support/ImageFiles.h"
#include "zorvex/Zorvex_LevelFactory.h"
#include "zorvex/Zorvex_Sprite.h"

#include <gtest/gtest.h>

namespace GameTests {

// A factory of the game's ten levels that builds none: the tests place their objects
// themselves.
class EmptyLevels : public Zorvex::LevelFactory {
public:
    std::int32_t GetLevelsCount() override { return 10; }
    Zorvex::Level* CreateLevel(std::int32_t) override { return nullptr; }
    void OnLevelCreated(Zorvex::Level*) override {}
    void Reset() override {}
    bool GetLevelIndex(const Core::String&, std::int32_t&) override { return false; }
};

// An 800 x 600 MyGame on EmptyLevels, current level index as given; null without an
// X display.
Core::SmartPointer<MyGame> MakeGame(std::uint32_t level = 0);

// A game for each test, skipped without an X display, and a pointer to play with.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { game = nullptr; }

    // The pointer at a world point (window pixels from the window's centre) with the
    // left button in that state.
    void SetPointer(std::int32_t worldX, std::int32_t worldY, const Input::ButtonState& left);

    Core::SmartPointer<MyGame> game;
};

// Left-button states of one frame.
Input::ButtonState LeftIdle();
Input::ButtonState LeftWentDown();
Input::ButtonState LeftHeld();
Input::ButtonState LeftWentUp();

// A sprite sheet of columns x rows cells of cellWidth x cellHeight, written as a PNG
// into the folder; the animation has frames frames of 1 s each.
Core::SmartPointer<Zorvex::SpriteAnimation> MakeSheet(const TestSupport::TemporaryFolder& folder,
                                                      std::int32_t columns, std::int32_t rows, std::int32_t frames,
                                                      std::int32_t cellWidth, std::int32_t cellHeight);

} // namespace GameTests
