/*
 * Runs Lua-scripted sprites inside a real Zorvex::Game whose one level is made by a builder
 * factory. The tests check that script Update functions and frame waits follow the game's frames,
 * that a compile error reaches the platform message box and ends the message loop, and how a mount
 * and its support are pushed into Lua. Each test sets fill before the first game Update, because
 * that Update is when the level and its sprites are built. Script files are written to the scripts
 * folder beside the executable and deleted in TearDown. Tests skip when no display is present.
 */
#include "tests/zorvex/TestLevels.h"

#include "pal/PAL_MessageBox.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Path.h"
#include "script/Lua_ScriptEngine.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_ScriptPush.h"
#include "zorvex/Zorvex_Sprite.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;
using Zorvex::Sprite;

struct MessageBoxCall {
    std::string caption;
    std::string text;
    std::int32_t icon;
    std::int32_t buttons;
};

// Every message box shown while RecordBox is installed lands here, in call order. Tests clear it
// before use.
std::vector<MessageBoxCall> boxes;

std::int32_t RecordBox(const char* caption, const char* text, std::int32_t icon, std::int32_t buttons)
{
    boxes.push_back({caption, text, icon, buttons});
    // Answers as if Ok had been pressed, so no real box blocks the test.
    return Core::MessageBoxButton::Ok;
}

// A game with scripts switched on whose one level is filled by the test's builder;
// script files go to the game's scripts folder.
class GameScriptTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestSupport::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        // The factory builds a level with one layer at depth 0 and hands that layer to whatever
        // fill holds when the level is made.
        factory_ = QEL_NEW BuilderLevelFactory({"scripted"}, [this](std::int32_t) {
            auto* level = QEL_NEW Zorvex::Level();
            auto* layer = QEL_NEW Zorvex::Layer(0.0f);
            level->AddLayer(layer);
            fill(*layer);
            return level;
        });
        game_ = QEL_NEW Zorvex::Game(factory_, Engine::ApplicationSettings(800, 600), 0);
        // Scripts are switched on before any level exists, so the sprites made in fill run under
        // the global Lua state.
        game_->EnableScripts();
        std::filesystem::create_directories(ScriptsFolder());
    }

    void TearDown() override
    {
        // The game is released before the script files are removed.
        game_ = nullptr;
        for (const std::string& name : scripts_) {
            std::filesystem::remove(ScriptsFolder() / name);
        }
    }

    static std::filesystem::path ScriptsFolder()
    {
        return std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    }

    // A sprite running the script text, made as a script would make it.
    Sprite* MakeScriptedSprite(const std::string& name, const std::string& text)
    {
        const std::string file = name + ".lua";
        // The file is written in binary mode, so the script text reaches Lua byte for byte. Its
        // name is kept for deletion in TearDown.
        std::ofstream(ScriptsFolder() / file, std::ios::binary) << text;
        scripts_.push_back(file);
        // The sprite is bound to the global Lua state, as a script-made sprite would be. RunScript
        // then loads and starts the file at once.
        auto* sprite = QEL_NEW Sprite(Lua::GetGlobalState());
        sprite->SetName(name.c_str());
        sprite->SetScript(file.c_str());
        sprite->RunScript(false);
        return sprite;
    }

    std::function<void(Zorvex::Layer&)> fill = [](Zorvex::Layer&) {};
    BuilderLevelFactory* factory_ = nullptr;
    Core::SmartPointer<Zorvex::Game> game_;
    std::vector<std::string> scripts_;
};

TEST_F(GameScriptTests, ScriptsRunWithTheGamesFrames)
{
    Sprite* mover = nullptr;
    Sprite* hider = nullptr;
    fill = [&](Zorvex::Layer& layer) {
        mover = MakeScriptedSprite("mover", "function Update(dt) self:SetPositionX(self:GetPositionX() + 1) end");
        hider = MakeScriptedSprite("hider", "Script.WaitFrame(60) self:SetVisible(false)");
        layer.AddGameObject(mover);
        layer.AddGameObject(hider);
    };
    // The level is built on this Update, and so is mover's script.
    game_->Update(); // makes the level: frame 1
    ASSERT_NE(mover, nullptr);
    for (int frame = 2; frame <= 60; ++frame) {
        game_->Update();
    }
    // Sixty updates leave mover at 59, so its Update function is not called on frame 1, the frame
    // that built it.
    EXPECT_FLOAT_EQ(mover->GetPositionX(), 59.0f);
    EXPECT_TRUE(hider->GetVisible());
    game_->Update(); // frame 61
    EXPECT_FLOAT_EQ(mover->GetPositionX(), 60.0f);
    // hider's WaitFrame(60) ends on frame 61, and only then does the line after it hide the
    // sprite.
    EXPECT_FALSE(hider->GetVisible());
    game_->Exit();
    // Exit closes the global Lua state and switches scripts off.
    EXPECT_EQ(Lua::GetGlobalState(), nullptr);
    EXPECT_FALSE(game_->AreScriptsEnabled());
}

TEST_F(GameScriptTests, ACompileErrorShowsOneBoxAndEndsTheLoop)
{
    const PAL::MessageBoxHandler previous = PAL::SetMessageBoxHandler(RecordBox);
    boxes.clear();
    // Pumps until a pump returns true, so an earlier pending end of the loop cannot be mistaken
    // for the one the error causes.
    while (!PAL::PumpMessages()) {
    }
    fill = [&](Zorvex::Layer& layer) { layer.AddGameObject(MakeScriptedSprite("broken", "x = = 1")); };
    game_->Update();
    PAL::SetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Script Error");
    EXPECT_NE(boxes[0].text.find("broken.lua:1:"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].icon, Core::MessageBoxIcon::Error);
    EXPECT_EQ(boxes[0].buttons, Core::MessageBoxButton::Ok);
    EXPECT_FALSE(PAL::PumpMessages()) << "the loop ends at the next pump";
    // The end is reported once. The pump after it returns true again.
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(GameScriptTests, AMountIsPushedAsAGameObjectAndItsSupportUnderItsOwnClass)
{
    Sprite* support = nullptr;
    Sprite* child = nullptr;
    fill = [&](Zorvex::Layer& layer) {
        support = MakeScriptedSprite("support", "");
        child = MakeScriptedSprite("child", "");
        support->Mount(child);
        layer.AddGameObject(support);
        layer.AddGameObject(child);
    };
    game_->Update();
    lua_State* state = Lua::GetGlobalState();
    // Compares the metatable of the value on top of the stack with the registry table of that
    // name, then pops both.
    const auto metatableIs = [state](const char* scriptName) {
        lua_getmetatable(state, -1);
        lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
        const bool same = lua_rawequal(state, -1, -2) != 0;
        lua_pop(state, 2);
        return same;
    };
    // The methods of game objects reach the sprites through the "GameObject" table.
    Lua::PushGameObject(state, support);
    // The method is fetched from the pushed object and moved below it, so the object becomes the
    // first argument and 0 the second.
    lua_getfield(state, -1, "GetMount");
    lua_insert(state, -2);
    lua_pushnumber(state, 0);
    ASSERT_EQ(lua_pcall(state, 2, 1, 0), 0);
    EXPECT_TRUE(metatableIs("GameObject"));
    lua_pop(state, 1);

    Lua::PushGameObject(state, child);
    lua_getfield(state, -1, "GetMountSupport");
    lua_insert(state, -2);
    ASSERT_EQ(lua_pcall(state, 1, 1, 0), 0);
    // PushToScript must give the very value GetMountSupport returned, which raw equality checks.
    support->PushToScript(state);
    EXPECT_TRUE(lua_rawequal(state, -1, -2)) << "the support as its own class pushes it";
    lua_pop(state, 2);
}

} // namespace
} // namespace ZorvexTests
