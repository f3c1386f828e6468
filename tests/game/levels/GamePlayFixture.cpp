/*
 * Builds the chosen level through the real factory with a fixed random seed and plays it frame by
 * frame with input set directly on the devices. Each Frame sets that input first, then runs the
 * world update, places the sprites, and updates the scene graph. GamePlayTest's helpers look up
 * the Game level's named objects and fail the test when one is missing.
 */
#include "tests/game/levels/GamePlayFixture.h"

#include "tests/support/RendererFixture.h"
#include "engine/Engine_SceneGraph.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"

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
    // The seed must be set before the game is built so that the factory's random draws repeat in
    // every run; TearDown clears it again.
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
    // The input is set before the world update so that this frame's pass sees the buttons and
    // keys.
    input_.Set(*game, input.x, input.y, input.left, input.right, {input.keys.begin(), input.keys.size()});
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
    // After exactly this many frames the director must report that play has started, or the test
    // stops here.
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
    std::vector<Zorvex::GameObject*> objects;
    Zorvex::GetGameObjectsByName(name, objects);
    return static_cast<int>(objects.size());
}

void LevelPlayTest::AddToWorld(Zorvex::GameObject& object)
{
    game->GetCurrentLevel()->GetLayer(1)->AddGameObject(&object, false, nullptr);
}

} // namespace GamePlay
