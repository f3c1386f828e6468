#pragma once

#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_LevelFactory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ZorvexTests {

// A factory of a fixed number of levels that makes none: the tests drive layers
// and objects themselves.
class TestLevelFactory : public Zorvex::LevelFactory {
public:
    explicit TestLevelFactory(std::int32_t count) : count_(count) {}

    std::int32_t GetLevelsCount() override { return count_; }
    Zorvex::Level* CreateLevel(std::int32_t) override { return nullptr; }
    void OnLevelCreated(Zorvex::Level*) override {}
    void Reset() override {}
    bool GetLevelIndex(const Core::String&, std::int32_t&) override { return false; }

private:
    std::int32_t count_;
};

// Makes an 800 x 600 game on a factory of levelsCount levels; null without an X
// display (run the tests under xvfb-run).
Core::SmartPointer<Zorvex::Game> MakeGame(std::int32_t levelsCount, std::uint32_t startingLevelIndex);

// One real game shared by the tests of a suite; the tests skip without a display.
// Every test starts with the object-id counter at 0 and an empty collision world.
class GameFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    Zorvex::Game& GetGame() { return *game; }

private:
    static inline Core::SmartPointer<Zorvex::Game> game;
};

} // namespace ZorvexTests
