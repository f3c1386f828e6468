/*
 * Tests saving, loading and replaying a Zorvex game through the Saves folder in the game's
 * directory. Each fixture test builds a game of three levels from a factory that records every
 * level index it builds. It runs frames, then checks the files on disk, the positions of the live
 * objects, object ids, and that build record. The tests expect Save, Load and the replay requests
 * to act only at the next UpdateFrame, so each request is followed by Frames before anything is
 * checked. Walkers draw from the shared random generator, so matching positions after a load show
 * that the random state came back too. The last test reads serialized bytes with SavedGame alone,
 * once no game is left.
 */
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_DiskFile.h"
#include "core/Core_MemoryFile.h"
#include "core/Math_Random.h"
#include "gui/Gui_HUD.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/support/RendererFixture.h"
#include "tests/zorvex/TestLevels.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Text.h"
#include "zorvex/Zorvex_SavedGame.h"
#include "zorvex/Zorvex_Viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace ZorvexTests {

// Wanders by a random step every frame: its path depends on every draw before it.
class Walker : public Zorvex::GameObject {
public:
    // Each axis moves by a random amount in [-step, step], where step is 100 * dt (about 1.67 at
    // one frame of kFrame). Every call draws two numbers, so the order in which objects update
    // changes every later position.
    void Update(float dt) override
    {
        const float step = 100.0f * dt;
        SetPosition(GetPositionX() + Math::RandomFloat(-step, step), GetPositionY() + Math::RandomFloat(-step, step));
    }
    const char* GetClassName() const override { return "ZorvexTests::Walker"; }
    std::uint32_t GetSize() const override { return sizeof(Walker); }
};

// Registered under the same string that GetClassName returns, so the registry maps that name to
// this class.
QEL_REGISTER_CLASS(ZorvexTests::Walker, "ZorvexTests::Walker")

namespace {

using Zorvex::Game;
using Zorvex::GameObject;
using Zorvex::Layer;
using Zorvex::Level;

// One frame at sixty frames a second, about 0.0167 seconds; Frames uses it unless given another
// dt.
constexpr float kFrame = 1.0f / 60.0f;
using Positions = std::vector<Math::Vector2D>;

// Names the object and places it at (x, 100) before it joins the layer. It returns the object so
// that AddFallingBody can take the result directly.
GameObject* AddObject(Layer& layer, GameObject* object, const char* name, float x)
{
    object->SetName(name);
    object->SetPosition(x, 100.0f);
    layer.AddGameObject(object);
    return object;
}

// The falling body of a level: one unit of mass under a gravity of 10 downwards.
void AddFallingBody(GameObject& object)
{
    object.AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), Physics2D::RigidBody::Euler);
    object.AddForce(QEL_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 10.0f));
}

Level* MakeField()
{
    auto* level = QEL_NEW Level();
    auto* ground = QEL_NEW Layer(0.0f);
    auto* top = QEL_NEW Layer(724.264f);
    ground->SetName("ground");
    top->SetName("top");
    level->AddLayer(ground);
    level->AddLayer(top);
    // The walkers stand at x 0 and 50 and the faller at x -50, all at height 100.
    AddObject(*ground, QEL_NEW Walker(), "walker1", 0.0f);
    AddObject(*ground, QEL_NEW Walker(), "walker2", 50.0f);
    AddFallingBody(*AddObject(*ground, QEL_NEW GameObject(), "faller", -50.0f));
    auto* camera = QEL_NEW Zorvex::Camera(45.0f);
    AddObject(*top, camera, "camera0", 0.0f);
    // The load tests check that the listener comes back as the loaded camera0.
    camera->MakeActiveListener();
    auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, 800, 600);
    viewport->SetCamera(camera);
    level->AddViewport(viewport);
    return level;
}

Level* MakeOther()
{
    auto* level = QEL_NEW Level();
    auto* layer = QEL_NEW Layer(0.0f);
    level->AddLayer(layer);
    AddObject(*layer, QEL_NEW GameObject(), "still", 0.0f);
    return level;
}

Zorvex::Sprite* AddSprite(Layer& layer, const char* name, float x)
{
    auto* sprite = QEL_NEW Zorvex::Sprite(Core::String("missing.png"));
    AddObject(layer, sprite, name, x);
    // The collision body is added in the layer's collision group, which gives the sprite the
    // collision id that the scene test expects to survive a load.
    sprite->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId());
    return sprite;
}

// Three layers: sprites with collision bodies (one of them falling) at depth 0, a text
// at depth 100, camera0 (the listener) at the camera's depth, seen through one viewport.
Level* MakeScene()
{
    auto* level = QEL_NEW Level();
    auto* back = QEL_NEW Layer(0.0f);
    auto* middle = QEL_NEW Layer(100.0f);
    auto* top = QEL_NEW Layer(724.264f);
    level->AddLayer(back);
    level->AddLayer(middle);
    level->AddLayer(top);
    AddSprite(*back, "near", 0.0f);
    AddSprite(*back, "neighbour", 40.0f);
    AddFallingBody(*AddSprite(*back, "falling", -200.0f));
    AddObject(*middle, QEL_NEW Zorvex::Text("hello", "\\Fonts\\Missing\\Missing"), "label", 100.0f);
    auto* camera = QEL_NEW Zorvex::Camera(45.0f);
    AddObject(*top, camera, "camera0", 0.0f);
    camera->MakeActiveListener();
    auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, 800, 600);
    viewport->SetCamera(camera);
    level->AddViewport(viewport);
    return level;
}

// A game, or null without a display, on three levels. Level 0 "field": layer "ground"
// with two walkers and a falling body, layer "top" with camera0 (the listener) seen
// through the one viewport. Level 1 "other": one still object. Level 2: the scene above.
Core::SmartPointer<Game> MakeFieldGame(BuilderLevelFactory*& factory)
{
    // Without a display this returns null and leaves factory untouched; every caller skips the
    // test in that case.
    if (!TestSupport::HasDisplay()) {
        return nullptr;
    }
    // Index 0 builds the field, 1 the still level, and any other index the scene. The factory
    // keeps createdIndices, which the tests read to tell a level that was built from one that was
    // loaded.
    factory = QEL_NEW BuilderLevelFactory({"field", "other", "scene"}, [](std::int32_t index) {
        return index == 0 ? MakeField() : index == 1 ? MakeOther() : MakeScene();
    });
    return QEL_NEW Game(factory, Engine::ApplicationSettings(800, 600), 0);
}

// The field game, which has made level 0; no Saves folder before or after a test.
class SavedGameTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = MakeFieldGame(factory);
        if (!game) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        // Removing the folder before the first Update means files left by an earlier run cannot
        // show up in the listings or loads.
        savesFolder = std::filesystem::path(game->GetDirectory().ToStd()) / "Saves";
        std::filesystem::remove_all(savesFolder);
        // The first Update makes level 0 current; the tests then expect createdIndices to be {0}.
        game->Update();
    }

    void TearDown() override
    {
        // The game is released before the folder is removed.
        game = nullptr;
        std::filesystem::remove_all(savesFolder);
    }

    // Searches by name through the global lookup rather than the current level. It returns the
    // first match, or null when nothing carries the name.
    GameObject* Named(const char* name) const
    {
        std::vector<GameObject*> objects;
        Zorvex::GetGameObjectsByName(name, objects);
        return objects.empty() ? nullptr : objects.front();
    }

    // The live objects of the current level in layer and id order.
    Positions CurrentPositions() const
    {
        std::vector<GameObject*> objects;
        game->GetCurrentLevel()->GetGameObjects(objects);
        Positions positions;
        for (const GameObject* object : objects) {
            positions.push_back(object->GetPosition());
        }
        return positions;
    }

    void Frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            game->UpdateFrame(dt);
        }
    }

    std::filesystem::path SaveFile(const char* name) const { return savesFolder / name; }

    std::vector<char> ReadSaveFile(const char* name) const
    {
        std::ifstream file(SaveFile(name), std::ios::binary);
        // The whole file is read as bytes. A file that cannot be opened yields an empty vector.
        return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    void WriteSaveFile(const char* name, const std::vector<char>& bytes, std::size_t length) const
    {
        std::filesystem::create_directories(savesFolder);
        // Only the first length bytes are written, which makes a cut copy. The folder is created
        // because a test may write before any save has made it.
        std::ofstream(SaveFile(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(length));
    }

    BuilderLevelFactory* factory = nullptr;
    Core::SmartPointer<Game> game;
    std::filesystem::path savesFolder;
};

TEST_F(SavedGameTests, NamesThatWouldLeaveTheFolderAreRefused)
{
    // An empty name, path separators, a parent reference and control characters. Each must be
    // refused by IsValidSaveName and by all four requests.
    for (const char* name : {"", "a/b", "a\\b", "..", "up..", "tab\tname", "bell\x07", "del\x7f"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Game::IsValidSaveName(name));
        game->Save(name);
        game->Load(name);
        game->ReplayRecordingStart(name);
        EXPECT_FALSE(game->IsReplayRecording()) << "nothing recorded";
        game->ReplayStart(name);
        EXPECT_FALSE(game->IsReplayPlaying());
    }
    // Spaces, an inner dot and the name a replay saves its starting state under are all accepted.
    for (const char* name : {"Quick", "Run 1", "a.b", "gameSaved_OnReplayStart"}) {
        EXPECT_TRUE(Game::IsValidSaveName(name)) << name;
    }
    Frames(1);
    EXPECT_FALSE(std::filesystem::exists(savesFolder)) << "nothing written";
}

TEST_F(SavedGameTests, TheFirstSaveMakesTheFolderAndWritesWhole)
{
    game->Save("Quick");
    // The request is deferred, so the folder is still absent until the frame runs.
    EXPECT_FALSE(std::filesystem::exists(savesFolder)) << "only at the next frame";
    Frames(1);
    ASSERT_TRUE(std::filesystem::is_regular_file(SaveFile("Quick")));
    EXPECT_GT(std::filesystem::file_size(SaveFile("Quick")), 0u);
    // The save must leave no temporary file with a .tmp ending beside it.
    EXPECT_FALSE(std::filesystem::exists(SaveFile("Quick.tmp")));
}

TEST_F(SavedGameTests, ListsReplaysAndSavedGamesByTheirEndings)
{
    // A folder with the replay ending must not be listed as a replay.
    std::filesystem::create_directories(savesFolder / "Folder_replayData");
    for (const char* name : {"Run1_replayData", "run2_REPLAYDATA", "Run1_gameSaved", "Quick", "gameSaved_OnReplayStart"}) {
        std::ofstream(SaveFile(name)) << "x";
    }
    // The "stale" entry checks that the call clears the list before filling it.
    std::vector<Core::String> replays{"stale"};
    game->GetReplayFiles(replays);
    std::sort(replays.begin(), replays.end());
    // The ending is matched regardless of case and stripped from the name: "run2_REPLAYDATA" lists
    // as "run2".
    EXPECT_EQ(replays, (std::vector<Core::String>{"Run1", "run2"}));

    std::vector<Core::String> saves;
    game->GetSavedGames(saves);
    std::sort(saves.begin(), saves.end());
    // Files with the _gameSaved ending are left out of the saved games, while a plain name and one
    // that merely begins with gameSaved are listed.
    EXPECT_EQ(saves, (std::vector<Core::String>{"Quick", "gameSaved_OnReplayStart"}));
}

TEST_F(SavedGameTests, ALoadResumesTheGameAsItWasSaved)
{
    Frames(3);
    game->SetTitle("Before the save");
    // Seeding just before the save fixes the random state that the save captures.
    Math::SetRandomSeed(777);
    game->Save("Quick");
    Frames(1);
    // These positions are taken after the frame that writes the save. The frame after the load
    // must reproduce them, which needs the bodies, the random state and the frame order all to
    // match.
    const Positions saved = CurrentPositions();
    const std::int32_t walkerId = Named("walker2")->GetID();
    const std::int32_t idCounter = GameObject::GetObjectIdCounter();

    Frames(5);
    game->SetTitle("After the save");
    // Building level 1 here makes createdIndices {0, 1}; the load must not add another 0.
    game->GoToLevel(1);
    Frames(1);
    ASSERT_EQ(game->GetCurrentLevelIndex(), 1u);

    game->Load("Quick");
    Frames(1);
    EXPECT_EQ(CurrentPositions(), saved) << "same bodies, same draws, same frame";
    ASSERT_NE(Named("walker2"), nullptr);
    EXPECT_EQ(Named("walker2")->GetID(), walkerId);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 0u);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), "field");
    EXPECT_EQ(game->GetCurrentLevel()->GetLayer(1)->GetName(), "top");
    EXPECT_STREQ(game->GetTitle(), "Before the save");
    EXPECT_EQ(GameObject::GetObjectIdCounter(), idCounter);
    EXPECT_EQ(Zorvex::Camera::GetActiveListener(), Named("camera0"));
    EXPECT_EQ(factory->createdIndices, (std::vector<std::int32_t>{0, 1})) << "loaded, not built";

    // After the load the faller must keep falling, which shows its body and gravity force were
    // restored.
    const float fallerHeight = Named("faller")->GetPositionY();
    Frames(2);
    EXPECT_LT(Named("faller")->GetPositionY(), fallerHeight) << "its body drives it again";
}

// Where two read-backs of the 800 x 600 window differ: how many bytes, and the rows and
// columns of the first and last, so a rare mismatch says what it was.
std::string DescribeDifference(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after)
{
    // One row of the 800 pixel wide read-back at three bytes a pixel, 2400 bytes. For example,
    // byte 4803 lies in row 2 (4803 / 2400), and its remainder 3 gives column 1.
    constexpr std::size_t kRowBytes = 800 * 3;
    std::size_t count = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    // Only the common length is compared; the two sizes are reported separately.
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] != after[i]) {
            // first is set only on the first mismatch, when count is still 0 before it is
            // incremented.
            first = count++ == 0 ? i : first;
            last = i;
        }
    }
    return std::to_string(count) + " of " + std::to_string(before.size()) + " bytes differ (sizes " +
           std::to_string(after.size()) + "), from row " + std::to_string(first / kRowBytes) + " column " +
           std::to_string(first % kRowBytes / 3) + " to row " + std::to_string(last / kRowBytes) + " column " +
           std::to_string(last % kRowBytes / 3);
}

// What a fresh game shows of the scene after loading it is what the saving game showed.
TEST_F(SavedGameTests, ALevelOfThreeLayersComesBackIntoAFreshGame)
{
    game->GoToLevel(2);
    Frames(3);
    Zorvex::Sprite* near = dynamic_cast<Zorvex::Sprite*>(Named("near"));
    ASSERT_NE(near, nullptr);
    // Fixing the animation on frame 0 and pausing it keeps the picture from depending on animation
    // time; the loaded sprite must come back paused on that frame.
    near->SetCurrentFrameIndex(0, true);
    near->Pause();
    game->Save("Scene");
    Frames(1);
    const Positions saved = CurrentPositions();
    std::vector<std::uint8_t> shown;
    game->GetRenderer()->ReadPixels(shown);
    const std::int32_t nearId = near->GetID();
    const std::int32_t nearCollisionId = near->GetCollisionId();
    const std::int32_t collided = near->GetCollisionResults().GetNumberOfCollidedSprites(false);
    const std::uint32_t savedLevelIndex = game->GetCurrentLevelIndex();

    // The old game is released before the fresh one is made, so the load runs in a game that never
    // held the scene.
    game = nullptr;
    game = MakeFieldGame(factory);
    game->Update();
    ASSERT_EQ(game->GetCurrentLevelIndex(), 0u);
    game->Load("Scene");
    Frames(1);

    EXPECT_EQ(game->GetCurrentLevelIndex(), savedLevelIndex);
    EXPECT_EQ(game->GetCurrentLevel()->GetLayersCount(), 3u);
    EXPECT_EQ(CurrentPositions(), saved);
    auto* loadedNear = dynamic_cast<Zorvex::Sprite*>(Named("near"));
    ASSERT_NE(loadedNear, nullptr);
    EXPECT_EQ(loadedNear->GetID(), nearId);
    EXPECT_EQ(loadedNear->GetCollisionId(), nearCollisionId);
    // The collision engine must hold a body under the saved id, and that body must belong to the
    // loaded sprite.
    const Collision2D::MainCollisionObject* body = game->GetCollisionEngine()->GetObject(nearCollisionId);
    ASSERT_NE(body, nullptr) << "the collision world came back";
    EXPECT_EQ(body->GetOwner(), loadedNear);
    EXPECT_EQ(loadedNear->GetCollisionResults().GetNumberOfCollidedSprites(false), collided);
    EXPECT_FALSE(loadedNear->IsPlaying());
    EXPECT_EQ(loadedNear->GetCurrentFrameIndex(), 0);
    auto* label = dynamic_cast<Zorvex::Text*>(Named("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), Core::String("hello"));
    EXPECT_EQ(Zorvex::Camera::GetActiveListener(), Named("camera0"));
    std::vector<std::uint8_t> shownAgain;
    game->GetRenderer()->ReadPixels(shownAgain);
    // The frame drawn after the load must match the saving game's frame byte for byte.
    EXPECT_TRUE(shownAgain == shown) << "the same frame drawn; " << DescribeDifference(shown, shownAgain);

    const float height = Named("falling")->GetPositionY();
    Frames(2);
    EXPECT_LT(Named("falling")->GetPositionY(), height) << "its body drives it again";
}

TEST_F(SavedGameTests, ASaveAndALoadInOneFrameOnlyLoad)
{
    game->Save("First");
    Frames(1);
    game->Save("Second");
    game->Load("First");
    Frames(1);
    EXPECT_FALSE(std::filesystem::exists(SaveFile("Second")));
    EXPECT_EQ(factory->createdIndices, (std::vector<std::int32_t>{0}));
}

TEST_F(SavedGameTests, AMissingFileLoadsNothing)
{
    Frames(2);
    const Positions before = CurrentPositions();
    Level* level = game->GetCurrentLevel();
    game->Load("Missing");
    Frames(1);
    EXPECT_EQ(game->GetCurrentLevel(), level);
    EXPECT_NE(CurrentPositions(), before) << "the game went on";
}

// Every cut of a saved game fails to load; the game is then on a new build of the
// level it was on, whatever it had read.
TEST_F(SavedGameTests, ACutSaveLeavesTheGameOnItsLevel)
{
    // The save is made on level 2 and the game then moves to level 0. That way a failed load,
    // which rebuilds the current level, is told apart from one that read the file's level.
    game->GoToLevel(2);
    Frames(2);
    game->Save("Whole");
    Frames(1);
    const std::vector<char> bytes = ReadSaveFile("Whole");
    ASSERT_FALSE(bytes.empty());
    game->GoToLevel(0);
    Frames(1);

    // Loading is costly: a spread of cuts here, every cut in SavedGameRecord below.
    const std::size_t stride = std::max<std::size_t>(bytes.size() / 23, 1);
    for (std::size_t length = 0; length < bytes.size(); length += stride) {
        SCOPED_TRACE(length);
        WriteSaveFile("Cut", bytes, length);
        // A failed load must build level 0 exactly once more, which the next checks count.
        const std::size_t built = factory->createdIndices.size();
        game->Load("Cut");
        Frames(1);
        ASSERT_NE(game->GetCurrentLevel(), nullptr);
        EXPECT_EQ(game->GetCurrentLevelIndex(), 0u);
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), "field");
        EXPECT_EQ(factory->createdIndices.size(), built + 1);
        EXPECT_EQ(factory->createdIndices.back(), 0);
        EXPECT_NE(Named("walker1"), nullptr);
        EXPECT_EQ(Named("near"), nullptr) << "nothing of the file's level";
        EXPECT_EQ(Zorvex::Camera::GetActiveListener(), Named("camera0"));
    }
    // After all the failed loads, the intact file must still load.
    game->Load("Whole");
    Frames(1);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 2u) << "the whole file still loads";
    EXPECT_NE(Named("near"), nullptr);
}

// The HUD record ends the stored mouse position (x, y), and the window title follows it.
// A position no window has (not a number, infinite, past any screen or below its
// corner) makes the save a damaged one: it fails to load and the game goes on with a
// new build of the level it was on.
TEST_F(SavedGameTests, AMousePositionOffEveryScreenIsADamagedSave)
{
    const std::string title = "Mouse at the title";
    game->SetTitle(title.c_str());
    game->GoToLevel(2);
    Frames(2);
    game->Save("Whole");
    Frames(1);
    const std::vector<char> bytes = ReadSaveFile("Whole");
    const auto titleAt = std::search(bytes.begin(), bytes.end(), title.begin(), title.end());
    ASSERT_NE(titleAt, bytes.end());
    // The bytes just before the title are taken as two floats (x, y) followed by a 4-byte integer.
    // If the title starts at byte 500, x is at 488 and y at 492.
    const auto mouseAt = static_cast<std::size_t>(titleAt - bytes.begin()) - sizeof(std::int32_t) - 2 * sizeof(float);
    game->GoToLevel(0);
    Frames(1);

    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const struct {
        const char* damage;
        float x;
        float y;
    } cases[] = {
        {"x not a number", std::numeric_limits<float>::quiet_NaN(), 10.0f},
        {"y not a number", 10.0f, -std::numeric_limits<float>::quiet_NaN()},
        {"x infinite", kInfinity, 10.0f},
        {"y below every int", 10.0f, -kInfinity},
        {"x past every int", 3.0e9f, 10.0f},
        {"y past any screen", 10.0f, 1.0e6f},
        {"x left of the window", -1.0f, 10.0f},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.damage);
        // Each case starts from the intact bytes, so only one mouse position is damaged at a time.
        std::vector<char> changed = bytes;
        std::memcpy(changed.data() + mouseAt, &damaged.x, sizeof(float));
        std::memcpy(changed.data() + mouseAt + sizeof(float), &damaged.y, sizeof(float));
        WriteSaveFile("Damaged", changed, changed.size());
        const std::size_t built = factory->createdIndices.size();
        game->Load("Damaged");
        Frames(1);
        EXPECT_EQ(game->GetCurrentLevelIndex(), 0u);
        EXPECT_EQ(factory->createdIndices.size(), built + 1) << "the level it was on, built anew";
        EXPECT_NE(Named("walker1"), nullptr);
        EXPECT_EQ(Named("near"), nullptr) << "nothing of the file's level";
    }
    game->Load("Whole");
    Frames(1);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 2u) << "the whole file still loads";
}

class ReplayTests : public SavedGameTests {
protected:
    // Records a session of the given frames, each frame's positions noted after it.
    std::vector<Positions> Record(const char* name, int frames)
    {
        std::vector<Positions> positions;
        game->ReplayRecordingStart(name);
        EXPECT_TRUE(game->IsReplayRecording());
        for (int i = 0; i < frames; ++i) {
            game->UpdateFrame(kFrame + 0.001f * static_cast<float>(i));
            positions.push_back(CurrentPositions());
        }
        game->ReplayRecordingStop();
        // One more frame runs after the stop, before the files are examined.
        Frames(1);
        return positions;
    }

    std::int32_t RecordedFrameCount(const std::string& name) const
    {
        // The first four bytes of the replay data are read as an int32 in host byte order. The
        // result is -1 when the file is missing or shorter than four bytes.
        const std::vector<char> bytes = ReadSaveFile((name + "_replayData").c_str());
        std::int32_t count = -1;
        if (bytes.size() >= sizeof(count)) {
            std::memcpy(&count, bytes.data(), sizeof(count));
        }
        return count;
    }
};

TEST_F(ReplayTests, APlaybackDrawsWhatTheRecordingDrew)
{
    Frames(2);
    const std::vector<Positions> recorded = Record("Run", 10);
    EXPECT_FALSE(game->IsReplayRecording());
    // Ten frames recorded give a count of 9; the next test expects 0 from one frame.
    EXPECT_EQ(RecordedFrameCount("Run"), 9);
    EXPECT_TRUE(std::filesystem::exists(SaveFile("Run_gameSaved")));
    Frames(3);
    // The rename marks the state before playback: the recording's start state has walker1, and the
    // state restored afterwards has "renamed".
    Named("walker1")->SetName("renamed");

    game->ReplayStart("Run");
    EXPECT_TRUE(game->IsReplayPlaying());
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // A dt of 0.5 is passed so that matching positions show the recorded dt was used instead.
        game->UpdateFrame(0.5f);
        EXPECT_EQ(CurrentPositions(), recorded[i]) << "the recorded dt, the recorded draws";
    }
    EXPECT_FALSE(game->IsReplayPlaying()) << "ends with its last frame";
    Frames(1);
    EXPECT_NE(Named("renamed"), nullptr) << "the state from before the playback is back";
    // Starting a playback stores the state before it under this name.
    EXPECT_TRUE(std::filesystem::exists(SaveFile("gameSaved_OnReplayStart")));
}

TEST_F(ReplayTests, AReplayOfNoFrameStopsAtOnceAndRestoresTheGame)
{
    Record("Short", 1);
    EXPECT_EQ(RecordedFrameCount("Short"), 0);
    Named("walker1")->SetName("renamed");

    game->ReplayStart("Short");
    Frames(1);
    EXPECT_FALSE(game->IsReplayPlaying());
    // For the frame the playback starts in, the recording's start state is current.
    EXPECT_NE(Named("walker1"), nullptr) << "the recording's start state, for this frame";
    Frames(1);
    EXPECT_NE(Named("renamed"), nullptr) << "then the state from before it";
}

TEST_F(ReplayTests, AReplayWhoseFilesFailEndsBeforeItStarts)
{
    Record("Run", 4);
    const std::vector<char> data = ReadSaveFile("Run_replayData");
    Named("walker1")->SetName("renamed");
    const std::size_t built = factory->createdIndices.size();

    // Every cut of the replay data, from zero bytes up, must fail to start: nothing playing, the
    // game left as it was, and no level built.
    for (std::size_t length = 0; length < data.size(); ++length) {
        SCOPED_TRACE(length);
        WriteSaveFile("Run_replayData", data, length);
        game->ReplayStart("Run");
        Frames(1);
        EXPECT_FALSE(game->IsReplayPlaying());
        EXPECT_NE(Named("renamed"), nullptr) << "nothing saved or loaded";
    }
    std::filesystem::remove(SaveFile("Run_replayData"));
    game->ReplayStart("Run");
    Frames(1);
    EXPECT_FALSE(game->IsReplayPlaying()) << "a missing file does the same";
    EXPECT_NE(Named("renamed"), nullptr);
    EXPECT_EQ(factory->createdIndices.size(), built);
}

// Reads a saved game into standalone parts, as with no game, then drops what was read.
bool ReadWithoutAGame(const std::vector<unsigned char>& bytes, std::size_t length)
{
    std::vector<Collision2D::CollisionActor*> actors;
    Collision2D::CollisionEngine collision;
    GUI::HUD hud;
    // SavedGame reads into these standalone parts instead of a game's.
    Zorvex::SavedGame saved(actors, collision, hud);
    bool read = false;
    {
        Core::MemoryFile stream(bytes.data(), static_cast<std::uint32_t>(length));
        read = saved.Read(stream);
        // The stream's error flag must agree with the result Read returns.
        EXPECT_EQ(stream.HasError(), !read);
        // Drop runs inside the block, before the stream is destroyed.
        saved.Drop();
    }
    return read;
}

// The game lives only in the inner block, so it is gone before the reads begin, as the GetGame
// assertion checks.
TEST(SavedGameRecord, EveryCutFailsCleanlyWithoutAGame)
{
    std::vector<unsigned char> bytes;
    {
        BuilderLevelFactory* factory = nullptr;
        Core::SmartPointer<Game> game = MakeFieldGame(factory);
        if (!game) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        game->Update();
        game->GoToLevel(2);
        game->UpdateFrame(kFrame);
        game->UpdateFrame(kFrame);
        Core::MemoryFile stream;
        // Saving to a stream writes straight into memory; the bytes are used without another
        // frame.
        game->Save(stream);
        bytes.assign(stream.GetData(), stream.GetData() + stream.GetSize());
    }
    ASSERT_EQ(Zorvex::GetGame(), nullptr);
    EXPECT_TRUE(ReadWithoutAGame(bytes, bytes.size()));
    // Every prefix shorter than the whole file, down to empty, must fail.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(ReadWithoutAGame(bytes, length));
    }
    EXPECT_EQ(Zorvex::Camera::GetActiveListener(), nullptr) << "no camera left to listen";
}

} // namespace
} // namespace ZorvexTests
