#include "tests/game/levels/GamePlayFixture.h"

#include "input/Input_KeyCodes.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "tests/support/RendererFixture.h"
#include "engine/Engine_SceneGraph.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"

#include <list>
#include <vector>

namespace GamePlay {

namespace {

constexpr int kCountdownFrames = 302;

} // namespace

void LevelPlayTest::SetUp()
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    MyLevelFactory::SetRandomSeedForTests(kSeed);
    game = QEL_NEW MyGame(QEL_NEW MyLevelFactory(), Engine::ApplicationSettings(800, 600), level_);
    // The first update only builds the level.
    game->Update();
    ASSERT_NE(game->GetCurrentLevel(), nullptr);
    ASSERT_EQ(game->GetCurrentLevel()->GetName(), name_);
}

void LevelPlayTest::TearDown()
{
    game = nullptr;
    MyLevelFactory::SetRandomSeedForTests(std::nullopt);
}

void LevelPlayTest::Frame(const Pass& input)
{
    left_.Advance(input.left);
    right_.Advance(input.right);
    ::Input::Mouse& mouse = *game->GetMouse();
    // The frame records hold desktop coordinates: the mouse converts the client point.
    mouse.SetPosition(input.x + 400, input.y + 300);
    ::Input::MouseFrameRecord record;
    std::vector<std::int32_t> buttons;
    std::vector<::Input::ButtonState> states;
    mouse.GetFrameState(record, buttons, states);
    mouse.SetFrameState(record, {::Input::MOUSE_LEFT, ::Input::MOUSE_RIGHT}, {left_, right_});
    std::vector<std::uint8_t> keys;
    std::vector<::Input::ButtonState> keyStates;
    for (const std::int32_t key : input.keys) {
        ::Input::ButtonState state;
        state.Advance(true);
        keys.push_back(::Input::GetVirtualKey(key));
        keyStates.push_back(state);
    }
    game->GetKeyboard()->SetFrameEvents(keys, keyStates);
    game->UpdateWorld(kFrameTime);
    // The drawing's own first steps, which place the sprites for the viewport tests of
    // the next frame; nothing is drawn.
    game->GetCurrentLevel()->TransformPass();
    game->GetSceneGraph()->UpdateScene(kFrameTime);
}

void LevelPlayTest::Frames(int count, const Pass& input)
{
    for (int frame = 0; frame < count; ++frame) {
        Frame(input);
    }
}

void GamePlayTest::PlayCountdown()
{
    Frames(kCountdownFrames);
    ASSERT_TRUE(Director().IsStarted());
}

void GamePlayTest::RemoveEmitterTemplate()
{
    Find<Emitter>("masteremitter").Destroy();
}

Mastermind& GamePlayTest::Director() const
{
    return Find<Mastermind>("mastermind");
}

MorphingOne& GamePlayTest::Player() const
{
    return Find<MorphingOne>("morphingone");
}

Bullet& GamePlayTest::BulletTemplate() const
{
    return Find<Bullet>("masterdot");
}

FeverSweeper& GamePlayTest::Sweeper(bool upward) const
{
    return Find<FeverSweeper>(upward ? "feversweeperup" : "feversweeperdown");
}

int LevelPlayTest::CountOf(const char* name)
{
    std::list<Zorvex::GameObject*> objects;
    Zorvex::GetGameObjectsByName(name, objects);
    return static_cast<int>(objects.size());
}

void LevelPlayTest::AddToWorld(Zorvex::GameObject& object)
{
    game->GetCurrentLevel()->GetLayer(1)->AddGameObject(&object, false, nullptr);
}

} // namespace GamePlay
