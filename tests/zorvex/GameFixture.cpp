/*
 * Builds one 800 x 600 game per suite on a ten-level test factory and drops it after the suite.
 * Before each test it skips when there is no display, or clears the collision engine, physics and
 * object ids.
 */
#include "tests/zorvex/GameFixture.h"

#include "collision/Collision_Engine.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_GameObject.h"

namespace ZorvexTests {

Core::SmartPointer<Zorvex::Game> MakeGame(std::int32_t levelsCount, std::uint32_t startingLevelIndex)
{
    if (!TestSupport::HasDisplay()) {
        return nullptr;
    }
    return QEL_NEW Zorvex::Game(QEL_NEW TestLevelFactory(levelsCount), Engine::ApplicationSettings(800, 600),
                                startingLevelIndex);
}

void GameFixture::SetUpTestSuite()
{
    game = MakeGame(10, 0);
}

void GameFixture::TearDownTestSuite()
{
    game = nullptr;
}

void GameFixture::SetUp()
{
    if (!game) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    // The game outlives every test of the suite, so this clearing keeps one test's bodies and ids
    // out of the next.
    game->GetCollisionEngine()->Clear();
    game->GetPhysicsEngine()->Reset();
    Zorvex::GameObject::ResetObjectIdCounter();
}

} // namespace ZorvexTests
