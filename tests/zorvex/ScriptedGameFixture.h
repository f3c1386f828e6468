#pragma once

#include "tests/zorvex/GameFixture.h"

#include <filesystem>
#include <string>
#include <vector>

struct lua_State;

namespace ZorvexTests {

// The shared game of GameFixture with the global script state started for each test:
// every script table installed and the value constructors defined. Script files a test
// writes go to the game's scripts folder and are removed when the script state ends.
class ScriptedGameFixture : public GameFixture {
protected:
    void SetUp() override;
    // Ends the script state: a derived fixture drops the objects it holds first.
    void TearDown() override;

    static std::filesystem::path ScriptsFolder();
    // Writes the file into the scripts folder, removed at the end of the test.
    void WriteScript(const std::string& name, const std::string& text);

    lua_State* state_ = nullptr;

private:
    std::vector<std::string> scripts_;
};

} // namespace ZorvexTests
