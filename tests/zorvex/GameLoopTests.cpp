/*
 * Tests the game loop with subclasses of level, object, jukebox, scene node and game whose hooks
 * push a name onto one shared Trace, so a test can compare the order in which one frame reaches
 * them. Other tests cover level switching, navigation, restart, master volume, exit, when
 * collision results become visible, the collision grid display, and name lookups and links across
 * layers. Each game is built on a BuilderLevelFactory whose builder lambda returns a fresh level
 * each time it is called, so a restart or switch always gets a new one.
 */
#include "tests/zorvex/TestLevels.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_Time.h"
#include "tests/collision/TestActors.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_SceneGraph.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Line.h"
#include "zorvex/Zorvex_Viewport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::Camera;
using Zorvex::GameObject;
using Zorvex::Layer;
using Zorvex::Level;
using Zorvex::Viewport;

using Trace = std::vector<std::string>;

// Records its start and each step, and keeps the last step's dt so a test can check the time the
// loop passed in.
class TracedLevel : public Level {
public:
    explicit TracedLevel(Trace& trace) : trace_(trace) {}

    void OnStart() override { trace_.push_back("level start"); }
    void Update(float dt) override
    {
        trace_.push_back("level");
        lastDt = dt;
    }

    // Stays 0 until the level's first step; only the second Update gives it a value.
    float lastDt = 0.0f;

private:
    // Held by reference: in GameLoopTests the trace is declared before the game, so it is
    // destroyed after the game and its levels.
    Trace& trace_;
};

class TracedObject : public GameObject {
public:
    explicit TracedObject(Trace& trace) : trace_(trace) { SetName("object"); }

    void Update(float) override { trace_.push_back("object"); }
    void PrePhysicsUpdate1(float) override { trace_.push_back("pre-physics 1"); }
    void PrePhysicsUpdate2(float) override { trace_.push_back("pre-physics 2"); }

private:
    Trace& trace_;
};

class TracedJukeBox : public Zorvex::JukeBox {
public:
    explicit TracedJukeBox(Trace& trace) : trace_(trace) {}

    void Update(float) override { trace_.push_back("jukebox"); }

private:
    Trace& trace_;
};

// A scene node under the object: the scene graph's update and the drawing reach it.
class TracedNode : public Engine::Node {
public:
    explicit TracedNode(Trace& trace) : trace_(trace) {}

    void Update(float dt) override
    {
        trace_.push_back("scene update");
        Engine::Node::Update(dt);
    }
    void DrawTree() override { trace_.push_back("draw"); }

private:
    Trace& trace_;
};

// Overrides three game hooks so their place in the frame shows up in the trace.
class TracingGame : public Zorvex::Game {
public:
    TracingGame(Zorvex::LevelFactory* factory, Trace& trace)
        : Zorvex::Game(factory, Engine::ApplicationSettings(800, 600), 0), trace_(trace)
    {
    }

    void OnFirstLevelCreated() override { trace_.push_back("first level"); }
    void PreLevelUpdate(float) override { trace_.push_back("pre-level"); }
    void PostCollisionUpdate(float) override { trace_.push_back("post-collision"); }

private:
    Trace& trace_;
};

// A level of one layer holding a traced object with a traced node, a camera looking
// at it through one viewport, and a traced jukebox.
TracedLevel* MakeTracedLevel(Trace& trace)
{
    // The level, layer, object, node, camera, viewport and jukebox are all handed to their owners;
    // nothing here keeps a reference.
    auto* level = QEL_NEW TracedLevel(trace);
    auto* layer = QEL_NEW Layer(0.0f);
    level->AddLayer(layer);
    auto* object = QEL_NEW TracedObject(trace);
    object->GetNode()->AddChild(QEL_NEW TracedNode(trace));
    layer->AddGameObject(object);
    auto* camera = QEL_NEW Camera(45.0f);
    camera->SetZOrder(500.0f);
    layer->AddGameObject(camera);
    auto* viewport = QEL_NEW Viewport(0, 0, 800, 600);
    viewport->SetCamera(camera);
    level->AddViewport(viewport);
    level->SetJukeBox(QEL_NEW TracedJukeBox(trace));
    return level;
}

class GameLoopTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestSupport::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        // Four level names, so indices run 0 to 3 and "end" is index 3; the builder ignores the
        // index and counts each build in built.
        factory = QEL_NEW BuilderLevelFactory({"intro", "menu", "play", "end"}, [this](std::int32_t) {
            ++built;
            return MakeTracedLevel(trace);
        });
        game = QEL_NEW TracingGame(factory, trace);
        // Resetting here, before the first Update builds a level, makes that level's objects take
        // ids from 0.
        GameObject::ResetObjectIdCounter();
    }

    // The static_cast holds only because every level this fixture's factory builds is a
    // TracedLevel; LookupTests builds plain levels and does not use it.
    TracedLevel& CurrentLevel() { return static_cast<TracedLevel&>(*game->GetCurrentLevel()); }

    // Runs frames until the game has made its first level and stepped it once.
    void RunFirstTwoFrames()
    {
        // The first Update only creates the level, as the next test shows; the second is the first
        // frame that steps it.
        game->Update();
        game->Update();
    }

    Trace trace;
    int built = 0;
    BuilderLevelFactory* factory = nullptr;
    Core::SmartPointer<TracingGame> game;
};

TEST_F(GameLoopTests, TheFirstUpdateMakesTheLevelAndTheSecondStepsItWithTheTimeSince)
{
    EXPECT_EQ(game->GetCurrentLevel(), nullptr);
    const double before = Core::GetTime();
    game->Update();
    const double afterFirst = Core::GetTime();
    ASSERT_NE(game->GetCurrentLevel(), nullptr);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("intro"));
    EXPECT_EQ(trace, (Trace{"first level", "level start"})) << "the first frame runs nothing more";

    trace.clear();
    game->Update();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "pre-level");
    // lastDt is in seconds, so it is scaled by 1000 to compare with the GetTime difference; the
    // step covers at most the time the first Update took.
    const double dtMilliseconds = CurrentLevel().lastDt * 1000.0;
    EXPECT_GT(dtMilliseconds, 0.0);
    EXPECT_LE(dtMilliseconds, afterFirst - before + 0.01) << "the time since the level was made";
}

TEST_F(GameLoopTests, OneFrameRunsThePipelineInOrder)
{
    RunFirstTwoFrames();
    trace.clear();
    game->Update();
    EXPECT_EQ(trace, (Trace{"pre-level", "level", "object", "jukebox", "pre-physics 1", "pre-physics 2",
                            "post-collision", "scene update", "draw"}));
}

// The valid requests are index 1 and then "end" (index 3); the request for "nowhere" and the one
// for index 4 leave the pending index at 3. The results show that level 1 is never built and that
// the factory is reset once.
TEST_F(GameLoopTests, TwoRequestsInOneFrameSwitchOnceToTheLast)
{
    RunFirstTwoFrames();
    game->GoToLevel(1);
    game->GoToLevelByName("end");
    game->GoToLevelByName("nowhere");
    game->GoToLevel(4);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 0u) << "a request waits for the next frame";
    game->Update();
    EXPECT_EQ(factory->createdIndices, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(factory->resets, 1);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 3u);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("end"));
    EXPECT_FALSE(game->IsLevelSwitchRequested());
}

// From index 0, going back does nothing; last goes to 3; forward from 3 does nothing; back goes to
// 2; first returns to 0. Each move is applied only by the next Update.
TEST_F(GameLoopTests, NavigationPastEitherEndDoesNothing)
{
    RunFirstTwoFrames();
    game->GoToPreviousLevel();
    EXPECT_FALSE(game->IsLevelSwitchRequested());
    game->GoToLastLevel();
    game->Update();
    EXPECT_EQ(game->GetCurrentLevelIndex(), 3u);
    game->GoToNextLevel();
    EXPECT_FALSE(game->IsLevelSwitchRequested());
    game->GoToPreviousLevel();
    game->Update();
    EXPECT_EQ(game->GetCurrentLevelIndex(), 2u);
    game->GoToFirstLevel();
    game->Update();
    EXPECT_EQ(game->GetCurrentLevelIndex(), 0u);
}

TEST_F(GameLoopTests, RestartBuildsTheLevelAgainWithIdsFromZero)
{
    RunFirstTwoFrames();
    // The old level and its object are held here so that IsUnloaded and IsDestroyed can still be
    // read after the game has let them go.
    Core::SmartPointer<Level> old(game->GetCurrentLevel());
    std::vector<GameObject*> objects;
    old->GetGameObjectsByName("object", objects);
    ASSERT_EQ(objects.size(), 1u);
    Core::SmartPointer<GameObject> oldObject(objects.front());
    // Each spare is made and released inside the loop, only to move the id counter to 5 before the
    // restart.
    for (int i = 0; i < 5; ++i) {
        Core::SmartPointer<GameObject> spare(QEL_NEW GameObject());
    }

    game->RestartLevel();
    game->Update();
    EXPECT_TRUE(old->IsUnloaded());
    EXPECT_TRUE(oldObject->IsDestroyed());
    EXPECT_EQ(factory->createdIndices, (std::vector<std::int32_t>{0, 0}));
    game->GetCurrentLevel()->GetGameObjectsByName("object", objects);
    ASSERT_EQ(objects.size(), 1u);
    // Id 0 despite the five spares shows that a restart resets the id counter before the level is
    // rebuilt.
    EXPECT_EQ(objects.front()->GetID(), 0);
    EXPECT_NE(Camera::GetActiveListener(), nullptr) << "the new level's camera listens";
}

TEST_F(GameLoopTests, TheMasterVolumeStaysWithinZeroAndTen)
{
    // Values above 10 are clamped to 10, values below 0 to 0, and values in between are kept as
    // given.
    game->SetMasterVolume(12.0f);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 10.0f);
    game->SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 0.0f);
    game->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 0.5f);
}

TEST_F(GameLoopTests, ExitUnloadsTheLevelAndUpdateThenDoesNothing)
{
    RunFirstTwoFrames();
    Core::SmartPointer<Level> level(game->GetCurrentLevel());
    // Exit releases the level, the sound engine and the HUD at once and clears the active
    // listener; afterwards neither Update nor UpdateFrame reaches any traced hook.
    game->Exit();
    EXPECT_TRUE(level->IsUnloaded());
    EXPECT_EQ(game->GetCurrentLevel(), nullptr);
    EXPECT_EQ(game->GetSoundEngine(), nullptr);
    EXPECT_EQ(game->GetHUD(), nullptr);
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
    trace.clear();
    game->Update();
    game->UpdateFrame(0.1f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(GameLoopTests, NoSessionsAreListedWithoutANetwork)
{
    RunFirstTwoFrames();
    EXPECT_EQ(game->GetOnlineSessionsCount(), 0);
    Zorvex::QelBroadcast session;
    EXPECT_FALSE(game->GetOnlineSession(0, session));
}

// Records in every step whether its body was in collision.
class ResultReader : public GameObject {
public:
    void Update(float) override { seen.push_back(ObjectInCollision()); }

    std::vector<bool> seen;
};

TEST(GameLoopCollisionTests, AnObjectReadsThePreviousFramesCollisionResults)
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    CollisionTests::TestActor actor;
    actor.AddCircleFrame(6.0f, 5.0f);
    ResultReader* reader = nullptr;
    // The lambda captures actor and reader by reference; actor stays in scope until game is set to
    // null below, and the builder sets reader when the level is made.
    auto* factory = QEL_NEW BuilderLevelFactory({"overlap"}, [&](std::int32_t) {
        auto* level = QEL_NEW Level();
        auto* layer = QEL_NEW Layer(0.0f);
        level->AddLayer(layer);
        layer->SetCollisionProperties(Math::Vector2D(-100.0f, -100.0f), 200, 200, 50);
        layer->AddCollisionCircle(Math::Point2D(3.0f, 0.0f), 5.0f, 0, 1);
        // The body is created with its collision type 1 and its frame taken from actor.
        // SetCanCollid(0, true) matches it against the layer circle, which was added with 0 and 1
        // as its last two arguments.
        auto* body = new Collision2D::DynamicObject();
        body->SetCollisionActor(&actor.actor, 0, 0);
        body->SetCollisionType(1);
        body->SetUpdateOnIdle(true);
        body->SetCanCollid(0, true);
        reader = QEL_NEW ResultReader();
        reader->AddCollision(body, layer->GetCollisionId());
        layer->AddGameObject(reader);
        return level;
    });
    Core::SmartPointer<Zorvex::Game> game(QEL_NEW Zorvex::Game(factory, Engine::ApplicationSettings(800, 600), 0));
    // Three Updates: the first only builds the level and the next two step it, so reader records
    // exactly two entries.
    for (int frame = 0; frame < 3; ++frame) {
        game->Update();
    }
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->seen, (std::vector<bool>{false, true})) << "the first step comes before any collision pass";
    // The game is released here, while actor is still in scope.
    game = nullptr;
}

TEST(GameLoopCollisionTests, TheGridDisplayDrawsEveryGridLineOfTheLayer)
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    auto* factory = QEL_NEW BuilderLevelFactory({"grid"}, [](std::int32_t) {
        auto* level = QEL_NEW Level();
        auto* layer = QEL_NEW Layer(0.0f);
        level->AddLayer(layer);
        // Cells of 50 units: 5 columns and 3 rows.
        layer->SetCollisionProperties(Math::Vector2D(10.0f, 20.0f), 200, 100, 50);
        return level;
    });
    Core::SmartPointer<Zorvex::Game> game(QEL_NEW Zorvex::Game(factory, Engine::ApplicationSettings(800, 600), 0));
    // This first call, made before any level exists, adds no lines: the layer still has no objects
    // after the first Update.
    game->ShowCollisionGrid(0);
    game->Update();
    Layer& layer = *game->GetCurrentLevel()->GetLayer(0);
    ASSERT_EQ(layer.GetGameObjectsCount(), 0);
    game->ShowCollisionGrid(0);
    game->ShowCollisionGrid(1);
    game->GetCurrentLevel()->UpdateLevel(0.1f);
    // 5 columns give 6 column lines and 3 rows give 4 row lines; the lines appear only once the
    // level steps after the later calls.
    ASSERT_EQ(layer.GetGameObjectsCount(), 6 + 4);
    std::vector<GameObject*> lines;
    layer.GetGameObjects(lines);
    // Column lines come first: the first one runs from y 20 to 20 + 3 * 50 = 170. The last row
    // line lies at y 170 and ends at x 10 + 5 * 50 = 260.
    const auto* first = dynamic_cast<Zorvex::Line*>(lines.front());
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->GetEndPoint().y, 20.0f + 150.0f) << "the first column line spans the rows";
    const auto* last = dynamic_cast<Zorvex::Line*>(lines.back());
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->GetStartPoint().y, 20.0f + 150.0f) << "the last row line";
    EXPECT_FLOAT_EQ(last->GetEndPoint().x, 10.0f + 250.0f);
}

// Objects named alike in layers 0 and 2 of a level of three layers.
class LookupTests : public GameLoopTests {
protected:
    void SetUp() override
    {
        if (!TestSupport::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        factory = QEL_NEW BuilderLevelFactory({"twins"}, [](std::int32_t) {
            auto* level = QEL_NEW Level();
            for (int i = 0; i < 3; ++i) {
                level->AddLayer(QEL_NEW Layer(0.0f));
            }
            auto* plain = QEL_NEW GameObject();
            plain->SetName("twin");
            level->GetLayer(0)->AddGameObject(plain);
            auto* camera = QEL_NEW Camera(45.0f);
            camera->SetName("twin");
            level->GetLayer(2)->AddGameObject(camera);
            return level;
        });
        game = QEL_NEW TracingGame(factory, trace);
    }
};

TEST_F(LookupTests, TheFirstLayerWithAnObjectOfTheTypeWins)
{
    EXPECT_EQ(Zorvex::FindObjectByName<GameObject>("twin"), nullptr) << "no level yet";
    // Seeded with a null entry to show that GetGameObjectsByName clears the vector before filling
    // it, even when no level exists.
    std::vector<GameObject*> objects{nullptr};
    Zorvex::GetGameObjectsByName("twin", objects);
    EXPECT_TRUE(objects.empty());

    game->Update();
    Level& level = *game->GetCurrentLevel();
    GameObject* plain = level.GetLayer(0)->FindObjectByName("twin");
    GameObject* camera = level.GetLayer(2)->FindObjectByName("twin");
    // The type filter makes the plain object in layer 0 win for GameObject, while the Camera
    // lookup passes it over and finds the camera in layer 2.
    EXPECT_EQ(Zorvex::FindObjectByName<GameObject>("twin"), plain);
    EXPECT_EQ(Zorvex::FindObjectByName<Camera>("twin"), camera);
    EXPECT_EQ(Zorvex::FindObjectByName<GameObject>("nobody"), nullptr);
    Zorvex::GetGameObjectsByName("twin", objects);
    // Results come in layer order.
    EXPECT_EQ(objects, (std::vector<GameObject*>{plain, camera}));
}

// A link gives what a fresh lookup gives after every change of the name lists and of
// the level, and never an object its layer has let go.
TEST_F(LookupTests, ALinkFindsWhatALookupFindsAfterEveryChange)
{
    // Each link keeps a name and a type, and Get follows the current level and name lists, so it
    // starts null and resolves once a level exists.
    Zorvex::ObjectByNameLink<GameObject> anyTwin("twin");
    Zorvex::ObjectByNameLink<Camera> cameraTwin("twin");
    EXPECT_EQ(anyTwin.Get(), nullptr) << "no level yet";

    game->Update();
    Level& level = *game->GetCurrentLevel();
    GameObject* plain = level.GetLayer(0)->FindObjectByName("twin");
    auto* camera = static_cast<Camera*>(level.GetLayer(2)->FindObjectByName("twin"));
    EXPECT_EQ(anyTwin.Get(), plain);
    EXPECT_EQ(cameraTwin.Get(), camera);

    plain->SetName("other");
    EXPECT_EQ(anyTwin.Get(), camera) << "renamed away";
    auto* added = QEL_NEW GameObject();
    added->SetName("twin");
    level.GetLayer(1)->AddGameObject(added);
    // The object added to layer 1 is found before it is committed, and it wins over the camera in
    // layer 2 because layer 1 comes first.
    EXPECT_EQ(anyTwin.Get(), added) << "a pending addition is found, in layer order";
    level.GetLayer(2)->RemoveGameObject(camera);
    EXPECT_EQ(cameraTwin.Get(), nullptr) << "removed";
    EXPECT_EQ(anyTwin.Get(), added);

    // After the restart both links resolve to the rebuilt level's objects; none of the old ones is
    // returned.
    game->RestartLevel();
    game->Update();
    Level& rebuilt = *game->GetCurrentLevel();
    EXPECT_EQ(anyTwin.Get(), rebuilt.GetLayer(0)->FindObjectByName("twin"));
    EXPECT_EQ(cameraTwin.Get(), rebuilt.GetLayer(2)->FindObjectByName("twin"));
    EXPECT_NE(cameraTwin.Get(), nullptr);
}

} // namespace
} // namespace ZorvexTests
