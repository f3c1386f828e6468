/*
 * Checks Zorvex::Game construction, the clamping of the starting level index, Exit and
 * destruction, and executable naming. Each test takes a game from MakeGame and skips when it
 * returns null, which happens when no display is present.
 */
#include "tests/zorvex/GameFixture.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "engine/Engine_SceneGraph.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/support/RendererFixture.h"

namespace ZorvexTests {
namespace {

TEST(GameTests, BuildsItsWorldAndStartsInRange)
{
    // Ten levels are made with starting index 12, which is out of range, so both the starting and
    // current indexes fall back to 0.
    Core::SmartPointer<Zorvex::Game> game = MakeGame(10, 12);
    if (!game) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    EXPECT_EQ(Zorvex::GetGame(), game.Get());
    EXPECT_EQ(game->GetStartingLevelIndex(), 0u);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 0u);
    EXPECT_EQ(game->GetLevelsCount(), 10);
    EXPECT_EQ(game->GetResolutionWidth(), 800);
    EXPECT_EQ(game->GetResolutionHeight(), 600);
    EXPECT_NE(game->GetSceneGraph(), nullptr);
    EXPECT_NE(game->GetCollisionEngine(), nullptr);
    EXPECT_NE(game->GetPhysicsEngine(), nullptr);
    EXPECT_NE(game->GetNetworkEngine(), nullptr);
    // No level is built until the game updates.
    EXPECT_EQ(game->GetCurrentLevel(), nullptr);
    EXPECT_FALSE(game->IsNetworkGame());
    EXPECT_FALSE(game->IsServer());
    EXPECT_TRUE(game->GetNetworkEngine()->GetSessionList().empty());
}

TEST(GameTests, KeepsAStartingIndexInRange)
{
    // Index 9 is the last of ten levels, so it is kept.
    Core::SmartPointer<Zorvex::Game> game = MakeGame(10, 9);
    if (!game) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    EXPECT_EQ(game->GetStartingLevelIndex(), 9u);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 9u);
}

TEST(GameTests, ExitDeletesTheEnginesOnceAndDestructionClearsTheGame)
{
    Core::SmartPointer<Zorvex::Game> game = MakeGame(1, 0);
    if (!game) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    // Collision assets handed to the game become part of its state, which Exit must clear.
    auto* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(new Collision2D::CollisionFrame());
    actor->AddCollisionAnimation(animation);
    game->AddCollisionAssets(actor);
    EXPECT_EQ(game->GetCollisionAssets().size(), 1u);

    game->Exit();
    // Exit deletes the collision, physics and network engines and the level factory, and it clears
    // the collision assets. The global accessor for the collision engine then also gives null.
    EXPECT_EQ(game->GetCollisionEngine(), nullptr);
    EXPECT_EQ(game->GetPhysicsEngine(), nullptr);
    EXPECT_EQ(game->GetNetworkEngine(), nullptr);
    EXPECT_EQ(game->GetLevelFactory(), nullptr);
    EXPECT_TRUE(game->GetCollisionAssets().empty());
    EXPECT_EQ(Zorvex::GetGameCollisionEngine(), nullptr);
    // A second Exit finds nothing left to delete. The scene graph survives Exit.
    game->Exit();
    EXPECT_NE(game->GetSceneGraph(), nullptr);

    // Releasing the last reference destroys the game, which clears the global game pointer.
    game = nullptr;
    EXPECT_EQ(Zorvex::GetGame(), nullptr);
}

TEST(GameTests, ExecutableNameAndDirectoryComeFromTheProcess)
{
    Core::SmartPointer<Zorvex::Game> game = MakeGame(1, 0);
    if (!game) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    EXPECT_EQ(game->GetExecutableName(), Core::String("zorvex_tests"));
    // Linux executables carry no ".exe", so nothing is cut.
    EXPECT_EQ(game->GetExecutableNameNoExtension(), Core::String("zorvex_tests"));
    EXPECT_FALSE(game->GetDirectory().empty());
    game->SetTitle("Zorvex");
    EXPECT_STREQ(game->GetTitle(), "Zorvex");
}

} // namespace
} // namespace ZorvexTests
