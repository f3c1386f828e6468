#pragma once

#include "tests/zorvex/TestLevels.h"

#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Viewport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct lua_State;

namespace ZorvexTests {

// A chunk and the text Results should give for it; "error: " stands for any failure.
struct ChunkCase {
    const char* chunk;
    const char* expected;
};

// A game with scripts switched on, on its first frame: of its three levels "first",
// "second" and "third", the current one holds the layers "back" and "front" and the
// viewport "view" with a camera at (0, 0). The scripts of a test run in the global
// script state, where the globals game, level, back and front name those objects and
// CreatePoint, CreateVector and CreateColor make value tables as a game's scripts do.
// Skips without an X display. The window is 800 x 600 unless a test asks otherwise.
class ScriptBindingFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    lua_State* State() const;
    Zorvex::Game& GetGame() const { return *game_; }
    Zorvex::Level& GetLevel() const { return *game_->GetCurrentLevel(); }
    Zorvex::Layer& Back() const { return *GetLevel().GetLayer(0); }
    Zorvex::Layer& Front() const { return *GetLevel().GetLayer(1); }

    // Publishes the object as a script global, pushed by its own push operation.
    void SetGlobal(const char* name, Core::Base* object) const;
    // Runs the chunk; a failing one fails the test with its message.
    void Run(const std::string& chunk) const;
    // What the chunk returns, as text: the values separated by spaces; numbers as
    // %g, points and vectors "(x,y)", colours "(r,g,b,a)", other tables "tableN" (N
    // their length), userdata "object", the rest by tostring. "" for no value; the
    // error message (starting with "error: ") when the chunk fails.
    std::string Results(const std::string& chunk) const;
    // Checks what each chunk returns; a mismatch names its chunk.
    void ExpectResults(std::span<const ChunkCase> cases) const;

    // Writes a file into the game's "Resources\Scripts" folder, removed at the end.
    void WriteScript(const std::string& name, const std::string& text);
    static std::filesystem::path ScriptsFolder();

    // The game's window, set before SetUp.
    Engine::ApplicationSettings settings{800, 600};

private:
    BuilderLevelFactory* factory_ = nullptr;
    Core::SmartPointer<Zorvex::Game> game_;
    std::vector<std::string> scripts_;
};

} // namespace ZorvexTests
