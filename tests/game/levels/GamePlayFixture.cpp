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

constexpr std::uint32_t kGameLevel = 4;
constexpr int kCountdownFrames = 302;

template <class T>
T& Find(const char* name)
{
    T* found = Zorvex::FindObjectByName<T>(name);
    if (found == nullptr) {
        ADD_FAILURE() << "no " << name;
        std::abort();
    }
    return *found;
}

} // namespace

void GamePlayTest::SetUp()
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    MyLevelFactory::SetRandomSeedForTests(kSeed);
    game = QEL_NEW MyGame(QEL_NEW MyLevelFactory(), Engine::ApplicationSettings(800, 600), kGameLevel);
    // The first update only builds the level.
    game->Update();
    ASSERT_NE(game->GetCurrentLevel(), nullptr);
    ASSERT_EQ(game->GetCurrentLevel()->GetName(), "Game");
}

void GamePlayTest::TearDown()
{
    game = nullptr;
    MyLevelFactory::SetRandomSeedForTests(std::nullopt);
}

void GamePlayTest::Frame(const Pass& input)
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

void GamePlayTest::Frames(int count, const Pass& input)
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

int GamePlayTest::CountOf(const char* name)
{
    std::list<Zorvex::GameObject*> objects;
    Zorvex::GetGameObjectsByName(name, objects);
    return static_cast<int>(objects.size());
}

Bullet& GamePlayTest::FireBullet(float x, float y, const Math::Vector2D& velocity, std::int32_t kind)
{
    auto* bullet = static_cast<Bullet*>(BulletTemplate().Clone());
    bullet->SetPosition(x, y);
    bullet->SetVelocity(velocity);
    bullet->SetKind(kind);
    bullet->SetName("slavedot");
    game->GetCurrentLevel()->GetLayer(1)->AddGameObject(bullet, false, nullptr);
    return *bullet;
}

} // namespace GamePlay
