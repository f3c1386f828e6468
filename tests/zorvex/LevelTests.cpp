/*
 * Tests Zorvex::Level, each case on a fresh level: how layers and viewports are filed and found,
 * what Unload empties and that it runs only once, the order of steps in a level update, and how
 * many render passes the viewports cause. Other cases save and reload a level and reject streams
 * that are cut short or do not match. PassProbe, hung under the game's scene graph, records each
 * pass that reaches it, and CountingJukeBox counts updates and stops. LevelScriptTests writes a
 * small Lua script into the executable's Resources/Scripts folder, runs it as the level script and
 * checks the globals its hooks set.
 */
#include "tests/zorvex/GameFixture.h"

#include "core/Core_MemoryFile.h"
#include "engine/Engine_SceneGraph.h"
#include "pal/PAL_Path.h"
#include "script/Lua_ScriptEngine.h"
#include "sound/Sound_Manager.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Level.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::Camera;
using Zorvex::GameObject;
using Zorvex::Layer;
using Zorvex::Level;
using Zorvex::Viewport;

// A scene node that records the pass index and count of every traversal that reaches it.
class PassProbe : public Engine::Node {
public:
    void DrawTree() override
    {
        // The probe reads the pass index and count of the scene graph now drawing, so a render
        // with N viewports leaves N entries.
        const Engine::SceneGraph* graph = Engine::SceneGraph::GetCurrent();
        passes.emplace_back(graph->GetPassIndex(), graph->GetPassCount());
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> passes;
};

// A jukebox that counts its steps and stops.
class CountingJukeBox : public Zorvex::JukeBox {
public:
    void Update(float) override { ++updates; }
    void StopMusic() override { ++stops; }

    // Counted so tests can check that the level steps the jukebox once per update and stops it
    // only on the first Unload.
    int updates = 0;
    int stops = 0;
};

class LevelTests : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Each case starts from an empty level.
        level = QEL_NEW Level();
    }

    Engine::SceneGraph& SceneGraph() { return *GetGame().GetSceneGraph(); }

    Core::SmartPointer<Level> level;
};

TEST_F(LevelTests, LayersTakeIndicesInOrderAndHangUnderTheSceneGraph)
{
    const char* names[] = {"back", "middle", "front"};
    for (const char* name : names) {
        Layer* layer = QEL_NEW Layer(0.0f);
        layer->SetName(name);
        level->AddLayer(layer);
    }
    ASSERT_EQ(level->GetLayersCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(level->GetLayer(i)->GetIndex(), static_cast<std::int32_t>(i));
        EXPECT_EQ(level->GetLayer(i)->GetName(), Core::String(names[i]));
        // Each layer's scene group becomes the scene graph's child at the layer's index.
        EXPECT_EQ(SceneGraph().GetChild(static_cast<std::int32_t>(i)), level->GetLayer(i)->GetSceneGroup());
    }
    // An index equal to the count is past the end and gives null, as does an unknown name.
    EXPECT_EQ(level->GetLayer(level->GetLayersCount()), nullptr);
    EXPECT_EQ(level->GetLayerByName("middle"), level->GetLayer(1));
    EXPECT_EQ(level->GetLayerByName("none"), nullptr);
    // A null layer is ignored.
    level->AddLayer(nullptr);
    EXPECT_EQ(level->GetLayersCount(), 3u);
    // Unload takes the layers' groups off the game's scene graph before the next case.
    level->Unload();
}

TEST_F(LevelTests, ViewportsAreListedOnceAndFoundByIndexOrName)
{
    Core::SmartPointer<Viewport> first(QEL_NEW Viewport());
    Core::SmartPointer<Viewport> second(QEL_NEW Viewport());
    second->SetName("map");
    level->AddViewport(first.Get());
    // A second add of the same viewport and a null add are ignored.
    level->AddViewport(first.Get());
    level->AddViewport(nullptr);
    level->AddViewport(second.Get());
    EXPECT_EQ(level->GetViewportsCount(), 2u);
    EXPECT_EQ(level->GetViewport(1), second.Get());
    EXPECT_EQ(level->GetViewport(level->GetViewportsCount()), nullptr);
    EXPECT_EQ(level->GetViewportByName("map"), second.Get());

    Core::SmartPointer<Viewport> stranger(QEL_NEW Viewport());
    // Removing a viewport the level does not hold, or null, changes nothing; removing first moves
    // second down to index 0.
    level->RemoveViewport(stranger.Get());
    level->RemoveViewport(nullptr);
    EXPECT_EQ(level->GetViewportsCount(), 2u);
    level->RemoveViewport(first.Get());
    EXPECT_EQ(level->GetViewportsCount(), 1u);
    EXPECT_EQ(level->GetViewport(0), second.Get());
}

TEST_F(LevelTests, UnloadEmptiesTheLevelOnce)
{
    Layer* layer = QEL_NEW Layer(0.0f);
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    layer->AddGameObject(object.Get());
    level->AddLayer(layer);
    level->AddViewport(QEL_NEW Viewport());
    auto* jukeBox = QEL_NEW CountingJukeBox();
    // This reference keeps the jukebox alive after Unload lets go of it, so its counters can still
    // be read.
    const Core::SmartPointer<Zorvex::JukeBox> heldJukeBox(jukeBox);
    level->SetJukeBox(jukeBox);
    level->AddManagedObject(QEL_NEW GameObject(), "helper");
    // The update makes the object live, so Unload has a live object to destroy.
    level->UpdateLevel(0.1f);
    ASSERT_FALSE(object->IsDestroyed());

    level->Unload();
    EXPECT_TRUE(level->IsUnloaded());
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(level->GetLayersCount(), 0u);
    EXPECT_EQ(level->GetViewportsCount(), 0u);
    EXPECT_EQ(level->GetJukeBox(), nullptr);
    EXPECT_EQ(level->GetManagedObjectsCount(), 0u);
    EXPECT_EQ(SceneGraph().GetChildCount(), 0);
    // Unload stops the music exactly once.
    EXPECT_EQ(jukeBox->stops, 1);

    // A second Unload (and the destructor) do nothing more.
    level->SetJukeBox(jukeBox);
    level->Unload();
    EXPECT_EQ(jukeBox->stops, 1);
    // The jukebox set after the first Unload is still there, so the second call skips the whole
    // teardown, not just the stop.
    EXPECT_EQ(level->GetJukeBox(), jukeBox);
}

TEST_F(LevelTests, TheLevelPassStepsLayersThenMovesTheListenerThenTheJukeBox)
{
    Layer* ground = QEL_NEW Layer(0.0f);
    // An uncommon depth, so the listener's z can be traced back to this layer.
    Layer* sky = QEL_NEW Layer(724.264f);
    level->AddLayer(ground);
    level->AddLayer(sky);
    auto* camera = QEL_NEW Camera(45.0f);
    // Making the camera the active listener ties the sound listener to its position.
    camera->MakeActiveListener();
    camera->SetPosition(12.0f, -7.0f);
    sky->AddGameObject(camera);
    auto* jukeBox = QEL_NEW CountingJukeBox();
    level->SetJukeBox(jukeBox);

    level->UpdateLevel(0.1f);
    EXPECT_EQ(sky->GetGameObjectsCount(), 1) << "the layer's update started the camera";
    EXPECT_EQ(jukeBox->updates, 1);
    // x and y come from the camera's position and z from the depth of its layer, 724.264.
    const Math::Vector3D listener = GetGame().GetSoundEngine()->GetListenerPosition();
    EXPECT_FLOAT_EQ(listener.x, 12.0f);
    EXPECT_FLOAT_EQ(listener.y, -7.0f);
    EXPECT_FLOAT_EQ(listener.z, 724.264f);

    // Without a listener the sound listener stays where it was.
    camera->Destroy();
    level->UpdateLevel(0.1f);
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
    EXPECT_FLOAT_EQ(GetGame().GetSoundEngine()->GetListenerPosition().z, 724.264f);
    level->Unload();
}

TEST_F(LevelTests, TwoViewportsDrawTheSceneTwiceWithTheOverlayPassLast)
{
    Core::SmartPointer<PassProbe> probe(QEL_NEW PassProbe());
    // Hung directly under the game's scene graph so that every pass reaches it.
    SceneGraph().AddChild(probe);
    Core::SmartPointer<Camera> camera(QEL_NEW Camera(45.0f));
    for (int i = 0; i < 2; ++i) {
        auto* viewport = QEL_NEW Viewport(400 * i, 0, 400, 600);
        viewport->SetCamera(camera.Get());
        level->AddViewport(viewport);
    }
    level->Render(0.0f);
    using Pass = std::pair<std::int32_t, std::int32_t>;
    // One pass per viewport: index 0 of 2, then index 1 of 2.
    EXPECT_EQ(probe->passes, (std::vector<Pass>{{0, 2}, {1, 2}}));
    // The probe is removed so later cases start with an empty scene graph.
    SceneGraph().RemoveAllChildren();
}

TEST_F(LevelTests, ALevelWithoutViewportsDrawsNothing)
{
    Core::SmartPointer<PassProbe> probe(QEL_NEW PassProbe());
    SceneGraph().AddChild(probe);
    level->Render(0.0f);
    EXPECT_TRUE(probe->passes.empty());
    SceneGraph().RemoveAllChildren();
}

TEST_F(LevelTests, GameObjectListsRunLayerByLayer)
{
    Layer* first = QEL_NEW Layer(0.0f);
    Layer* second = QEL_NEW Layer(0.0f);
    level->AddLayer(first);
    level->AddLayer(second);
    Core::SmartPointer<GameObject> a(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> b(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> c(QEL_NEW GameObject());
    a->SetName("rock");
    c->SetName("rock");
    second->AddGameObject(a.Get());
    first->AddGameObject(b.Get());
    first->AddGameObject(c.Get());

    // objects starts out holding a, so the result shows that the call replaces its contents.
    std::vector<GameObject*> objects{a.Get()};
    level->GetGameObjectsByName("rock", objects);
    // c in the first layer comes before a in the second, so the order runs layer by layer.
    EXPECT_EQ(objects, (std::vector<GameObject*>{c.Get(), a.Get()})) << "pending additions count by name";
    level->GetGameObjects(objects);
    EXPECT_TRUE(objects.empty()) << "nothing is live before the layers' update";
    level->UpdateLevel(0.1f);
    level->GetGameObjects(objects);
    // b and c from the first layer in the order added, then a from the second.
    EXPECT_EQ(objects, (std::vector<GameObject*>{b.Get(), c.Get(), a.Get()}));
    level->Unload();
}

TEST_F(LevelTests, SaveAndLoadRebuildTheLevel)
{
    Layer* layer = QEL_NEW Layer(3.0f);
    layer->SetName("ground");
    level->AddLayer(QEL_NEW Layer(0.0f));
    level->AddLayer(layer);
    auto* viewport = QEL_NEW Viewport(1, 2, 30, 40);
    level->AddViewport(viewport);
    level->SetName("castle");
    level->SetClearColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    level->SetClearBackBuffer(true);
    level->SetJukeBox(QEL_NEW Zorvex::JukeBox());
    level->SetScript("Castle.lua"); // never run: saved as no script
    Core::MemoryFile file;
    // Written before Unload, which empties the level.
    file.WriteObject(level);
    level->Unload();

    Core::SmartPointer<Level> loaded;
    ASSERT_TRUE(file.ReadObject(loaded));
    ASSERT_TRUE(loaded);
    // Reading the level consumed every byte that was written.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetName(), Core::String("castle"));
    ASSERT_EQ(loaded->GetLayersCount(), 2u);
    EXPECT_EQ(loaded->GetLayer(1)->GetName(), Core::String("ground"));
    EXPECT_EQ(loaded->GetLayer(1)->GetIndex(), 1);
    // Reloaded layers hang under the scene graph at their indices again.
    EXPECT_EQ(SceneGraph().GetChild(1), loaded->GetLayer(1)->GetSceneGroup());
    ASSERT_EQ(loaded->GetViewportsCount(), 1u);
    EXPECT_EQ(loaded->GetViewport(0)->GetWidth(), 30);
    EXPECT_FLOAT_EQ(loaded->GetClearColor().b, 0.3f);
    EXPECT_TRUE(loaded->GetClearBackBuffer());
    EXPECT_NE(loaded->GetJukeBox(), nullptr);
    EXPECT_TRUE(loaded->GetScriptFileName().empty());
    EXPECT_EQ(loaded->GetScriptState(), nullptr);
    loaded->Unload();
}

TEST_F(LevelTests, EveryTruncatedLevelStreamFailsCleanly)
{
    Layer* layer = QEL_NEW Layer(2.0f);
    level->AddLayer(layer);
    auto* camera = QEL_NEW Camera(45.0f);
    camera->SetName("camera0");
    layer->AddGameObject(camera);
    // The camera goes live and the viewport points at it and has a background, so the record holds
    // several kinds of data to cut through.
    level->UpdateLevel(0.1f);
    auto* viewport = QEL_NEW Viewport(0, 0, 800, 600);
    viewport->SetCamera(camera);
    viewport->SetBackground("sky.png");
    level->AddViewport(viewport);
    level->SetJukeBox(QEL_NEW Zorvex::JukeBox());
    Core::MemoryFile file;
    file.WriteObject(level);
    level->Unload();
    const std::vector<unsigned char> bytes(file.GetData(), file.GetData() + file.GetSize());

    // Every prefix shorter than the full record, down to an empty one, must make ReadObject return
    // false.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        Core::MemoryFile truncated(bytes.data(), static_cast<std::uint32_t>(length));
        Core::SmartPointer<Level> read;
        EXPECT_FALSE(truncated.ReadObject(read));
        // A partly read level is unloaded before the next length.
        if (read) {
            read->Unload();
        }
    }
    // Clears whatever the partial loads left under the scene graph.
    SceneGraph().RemoveAllChildren();
}

// The managed-object block: one byte, then (when 1) a count and the objects.
TEST_F(LevelTests, AManagedObjectBlockThatDoesNotMatchFailsTheStream)
{
    Core::MemoryFile file;
    Core::String empty;
    // The fields before the managed block are zeros, a default colour, empty strings and a null
    // object.
    file << std::int32_t{0} << std::int32_t{0} << Math::Color() << empty;
    file.WriteObject(static_cast<Core::Object*>(nullptr));
    file << false << false << empty << true << std::int32_t{2};
    level->Load(file);
    EXPECT_TRUE(file.HasError()) << "the level made no managed objects to read two into";
}

// A level script that counts the hooks it sees.
constexpr const char* kLevelScript = R"(updated = 0
started = 0
function Constructor() constructed = self end
function OnStart() started = started + 1 end
function Update(dt) updated = updated + dt end
function Save() saved = 1 end
function Load() loaded = 1 end
)";

class LevelScriptTests : public LevelTests {
protected:
    void SetUp() override
    {
        LevelTests::SetUp();
        // The script engine is set up before any level runs a script.
        Lua::InitializeScriptEngine();
        std::filesystem::create_directories(ScriptsFolder());
        // Binary mode writes the script byte for byte.
        std::ofstream(ScriptsFolder() / ProbeName(), std::ios::binary) << kLevelScript;
    }

    void TearDown() override
    {
        // The level is released first, so its script state goes before the engine does.
        level = nullptr;
        Lua::ShutdownScriptEngine();
        std::filesystem::remove(ScriptsFolder() / ProbeName());
    }

    static std::filesystem::path ScriptsFolder()
    {
        // The scripts folder sits under the executable's directory, not under the game's folder.
        return std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    }

    // One file per process: the cases run in parallel processes and each removes its own.
    static std::string ProbeName() { return "LevelProbe" + std::to_string(getpid()) + ".lua"; }
};

TEST_F(LevelScriptTests, TheScriptSeesTheLevelAndItsHooks)
{
    level->SetScript(ProbeName().c_str());
    // The Constructor hook sees the level as self, as the constructed global shows.
    level->RunScript();
    lua_State* state = level->GetScriptState();
    ASSERT_NE(state, nullptr);
    lua_getfield(state, LUA_GLOBALSINDEX, "constructed");
    EXPECT_EQ(Lua::ToObject<Level>(state, -1), level.Get());
    lua_pop(state, 1);
    level->OnStart();
    // OnStart runs once, and the Update hook receives the 0.25 passed to UpdateLevel.
    level->UpdateLevel(0.25f);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "started"), 1.0);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "updated"), 0.25);

    Core::MemoryFile file;
    // Save calls the script's Save hook.
    level->Save(file);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "saved"), 1.0);
    Core::SmartPointer<Level> loaded(QEL_NEW Level());
    // The loaded level gets a script state, and in it the Load hook has run.
    loaded->Load(file);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(file.GetRemaining(), 0u);
    ASSERT_NE(loaded->GetScriptState(), nullptr);
    EXPECT_EQ(ScriptTest::GlobalNumber(loaded->GetScriptState(), "loaded"), 1.0);

    level->Unload();
    // Unload leaves the level without a script state.
    EXPECT_EQ(level->GetScriptState(), nullptr);
}

TEST_F(LevelScriptTests, AScriptNameWithAPathRunsNothing)
{
    // A name with a separator or a parent step, or an empty name, gives no script state.
    for (const char* name : {"..\\LevelProbe.lua", "Scripts/LevelProbe.lua", ""}) {
        level->SetScript(name);
        level->RunScript();
        EXPECT_EQ(level->GetScriptState(), nullptr) << name;
    }
}

TEST_F(LevelScriptTests, ManagedObjectsTheReloadedScriptDidNotMakeFailTheStream)
{
    level->SetScript(ProbeName().c_str());
    level->RunScript();
    // These managed objects are added from C++, not made by the script.
    level->AddManagedObject(QEL_NEW GameObject(), "a");
    level->AddManagedObject(QEL_NEW GameObject(), "b");
    Core::MemoryFile file;
    level->Save(file);

    Core::SmartPointer<Level> loaded(QEL_NEW Level());
    loaded->Load(file);
    // The reloaded script makes no managed objects, so the two saved ones have nowhere to go and
    // the stream is flagged.
    EXPECT_TRUE(file.HasError());
}

} // namespace
} // namespace ZorvexTests
