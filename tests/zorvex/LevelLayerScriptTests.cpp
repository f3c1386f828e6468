/*
 * Tests the Lua bindings of the level and its layers by running chunks that use the globals level,
 * front, back and game against a game the fixture builds. Each ChunkCase pairs a chunk with the
 * text its results must print. An empty expected string differs from "nil", so it marks calls that
 * return no value, and "error: " marks a failed call. SetUp adds named objects and steps one frame
 * so they are live. Later tests read back, through the collision engine, the circles, segments and
 * grids that script calls leave in a layer's collision layer.
 */
#include "tests/zorvex/ScriptBindingFixture.h"

#include "collision/Collision_Engine.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Jukebox.h"

#include <fstream>
#include <memory>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;

// The layers hold a "ship" in each layer and a "rock" at the back.
class LevelLayerScriptTests : public ScriptBindingFixture {
protected:
    void SetUp() override
    {
        ScriptBindingFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Back gets a ship and then a rock, and Front a ship; all stay pending until the frame
        // below.
        for (auto [layer, name] : {std::pair{&Back(), "ship"}, {&Back(), "rock"}, {&Front(), "ship"}}) {
            auto* object = QEL_NEW GameObject();
            object->SetName(name);
            layer->AddGameObject(object);
        }
        GetGame().UpdateFrame(0.01f); // the objects go live
    }

    // Shorthand for the game's collision engine, where tests read the shapes and grids that script
    // calls left for a layer.
    Collision2D::CollisionEngine& Collision() const { return *GetGame().GetCollisionEngine(); }
};

TEST_F(LevelLayerScriptTests, LevelMethodsFindLayersViewportsAndObjects)
{
    // GetLayer takes an index, a numeric string or a name; index 2, an unknown name and -1 all
    // give no value. GetViewport takes a name or an index in the same way.
    const ChunkCase cases[] = {
        {"return level:GetName(), level:GetLayersCount(), level:GetViewportsCount()", "first 2 1"},
        {"return level:GetLayer(1) == front, level:GetLayer('1') == front, level:GetLayer('back') == back",
         "true true true"},
        {"return level:GetLayer(2)", ""},
        {"return level:GetLayer('nowhere')", ""},
        {"return level:GetLayer(-1)", ""},
        {"return level:GetViewport('view'):GetName(), level:GetViewport(0):GetName()", "view view"},
        {"return level:GetViewport(1)", ""},
        {"return level:GetGameObjects()", "table4"}, // the camera and the three objects
        {"return #level:GetGameObjects('ship'), #level:GetGameObjectsByName('ship')", "2 2"},
        {"return level:GetGameObjectsByName()", ""},
        {"return level:GetJukeBox()", "nil"},
        {"level:SetClearBackBuffer(true) return level:GetClearBackBuffer()", "true"},
        {"local c = CreateColor() c.R, c.G, c.B, c.A = 0.5, 0.25, 0, 1 level:SetClearColor(c) "
         "return level:GetClearColor()",
         "(0.5,0.25,0,1)"},
        {"level:SetName('renamed') return level:GetName()", "renamed"},
        {"return level:ObjectFunction('Anything')", ""},
        {"return level:ObjectFunction()", "error: "},
    };
    // With a name argument GetGameObjects filters as GetGameObjectsByName does. ObjectFunction
    // with a name returns nothing, while calling it with no argument raises an error.
    ExpectResults(cases);
}

TEST_F(LevelLayerScriptTests, TheLevelKeepsWhatScriptsGiveIt)
{
    auto* jukeBox = QEL_NEW Zorvex::JukeBox();
    SetGlobal("box", jukeBox);
    // After AddLayer this layer follows back (index 0) and front (index 1), so its index is 2.
    auto* layer = QEL_NEW Zorvex::Layer(2.0f);
    SetGlobal("extra", layer);
    auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, 100, 100);
    SetGlobal("small", viewport);
    // After small is added and viewport 0, the original one, is removed, one viewport is left.
    Run("level:CreateJukeBox(box) level:AddLayer(extra) level:AddViewport(small) level:RemoveViewport(level:GetViewport(0))");
    EXPECT_EQ(GetLevel().GetJukeBox(), jukeBox);
    EXPECT_EQ(GetLevel().GetLayersCount(), 3u);
    EXPECT_EQ(Results("return level:GetLayer(2):GetIndex(), level:GetViewportsCount(), level:GetJukeBox() == box"),
              "2 1 true");

    auto* managed = QEL_NEW GameObject();
    SetGlobal("managed", managed);
    // Setting managed to nil and forcing a collection drop the script's own reference before the
    // count is read.
    Run("level:AddManagedObject(managed, 'helper') level:AddManagedObject(level, 'me') managed = nil "
        "collectgarbage('collect')");
    EXPECT_EQ(GetLevel().GetManagedObjectsCount(), 1u) << "the level does not keep itself";
    EXPECT_EQ(managed->GetReferenceCount(), 1) << "held by the level";
}

TEST_F(LevelLayerScriptTests, LayerMethodsReachTheLayer)
{
    const ChunkCase cases[] = {
        {"return back:GetName(), back:GetIndex(), front:GetIndex(), back:GetGameObjectsCount()", "back 0 1 3"},
        {"front:SetScale(2, 3) return front:GetScale()", "(2,3)"},
        {"front:SetRotation(30) front:SetZOrder(4) return front:GetRotation(), front:GetZOrder()", "30 4"},
        {"return #back:GetGameObjects(), back:GetGameObjects()[2]:GetName()", "3 ship"},
        {"return back:GetLayerCollision() ~= nil, back:GetCollisionId() ~= front:GetCollisionId()", "true true"},
        {"back:SetVisibleLayerPartition(true) return back:GetVisibleLayerPartition(), back:GetVisibleCollisionData()",
         "true false"},
        {"local c = CreateColor() c.R = 1 back:SetLayerPartitionColor(c) back:SetCollisionDataColor(c) "
         "return back:GetLayerPartitionColor(), back:GetCollisionDataColor()",
         "(1,0,0,1) (1,0,0,1)"},
        {"return back:AddNetworkGameObject('ship')", ""},
        {"return back:GetName(1, 2, 3)", "back"},
    };
    ExpectResults(cases);
}

TEST_F(LevelLayerScriptTests, ObjectsJoinAndLeaveALayerAtItsNextUpdate)
{
    auto* object = QEL_NEW GameObject();
    object->SetName("newcomer");
    SetGlobal("newcomer", object);
    // The extra arguments are accepted, but front's count stays at its one ship until the next
    // frame makes the newcomer live.
    Run("front:AddGameObject(newcomer, false, 'not a player')");
    EXPECT_EQ(Results("return front:GetGameObjectsCount()"), "1");
    GetGame().UpdateFrame(0.01f);
    EXPECT_EQ(Results("return front:GetGameObjectsCount(), newcomer:GetLayer() == front"), "2 true");
    // Removal also waits for the next frame.
    Run("front:RemoveGameObject(newcomer)");
    GetGame().UpdateFrame(0.01f);
    EXPECT_EQ(Results("return front:GetGameObjectsCount()"), "1");
}

// The shapes the layer's collision layer holds (its lists keep empty slots).
template <class Shape>
std::vector<const Shape*> Held(const std::vector<std::unique_ptr<Shape>>* slots)
{
    std::vector<const Shape*> held;
    for (const std::unique_ptr<Shape>& shape : *slots) {
        // Empty slots are skipped, so the size counts only shapes that are present.
        if (shape) {
            held.push_back(shape.get());
        }
    }
    return held;
}

TEST_F(LevelLayerScriptTests, CollisionDataAddsCirclesAndSegments)
{
    const std::uint8_t layer = Back().GetCollisionId();
    // A point, a radius and a z make a circle; with no id given, its user id is 0.
    Run("back:AddCollisionData(CreatePoint(), 10, 2)");
    const auto circles = Held(Collision().GetStaticCircles(layer));
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_FLOAT_EQ(circles[0]->GetCircle()->radius, 10.0f);
    EXPECT_EQ(circles[0]->GetZ_Collision(), 2);
    EXPECT_EQ(circles[0]->GetUserId(), 0);

    // Two points, a z and an id make a segment from (0, 0) to (5, 0).
    Run("local a, b = CreatePoint(), CreatePoint() a.X, a.Y, b.X, b.Y = 0, 0, 5, 0 back:AddCollisionData(a, b, 2, 7)");
    const auto segments = Held(Collision().GetStaticLineSegments(layer));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0]->GetUserId(), 7);
    EXPECT_EQ(segments[0]->GetZ_Collision(), 2);
    EXPECT_FLOAT_EQ(segments[0]->GetLineSegment()->b.x, 5.0f);

    // A string radius and a missing z each add no shape, so the total stays at one circle and one
    // segment.
    Run("back:AddCollisionData(CreatePoint(), 'x', 2) back:AddCollisionData(CreatePoint(), 10)");
    EXPECT_EQ(Held(Collision().GetStaticCircles(layer)).size() + Held(Collision().GetStaticLineSegments(layer)).size(),
              2u)
        << "neither a number nor a table, or too few arguments";
}

TEST_F(LevelLayerScriptTests, CollisionPropertiesSetAGridOfHundredUnitCells)
{
    // No cell size is passed, so the grid uses 100: 800/100 + 1 = 9 columns and 600/100 + 1 = 7
    // rows.
    Run("local origin = CreatePoint() origin.X, origin.Y = -400, -300 back:SetCollisionProperties(origin, 800, 600)");
    const Collision2D::CollisionGrid* grid = Collision().GetGrid(Back().GetCollisionId());
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->GetCellSize(), 100.0f);
    EXPECT_EQ(grid->GetColumns(), 9);
    EXPECT_EQ(grid->GetRows(), 7);
}

TEST_F(LevelLayerScriptTests, StaticCollisionFilesMustLieInsideTheGamesFolder)
{
    const std::filesystem::path folder = std::filesystem::path(GetGame().GetDirectory().c_str()) / "Resources";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "script_static_collision.txt";
    // No segment, one circle: centre, radius, z and id.
    std::ofstream(file) << "segments 0\ncircles 1\n0,0,5,1,3\n";
    const std::uint8_t layer = Back().GetCollisionId();
    const auto circles = [&] { return Held(Collision().GetStaticCircles(layer)).size(); };
    // Paths that leave the game's folder, by ".." or as an outside absolute path, load nothing. A
    // relative path inside it and the absolute path built from game:GetDirectory() each add the
    // file's one circle, so the count climbs 0, 0, 1, 2. "\\\\" in C++ is "\\" in the Lua source,
    // which Lua reads as one backslash.
    const ChunkCase cases[] = {
        {"back:ReadInformation_StaticCollision('../script_static_collision.txt')", "0"},
        {"back:ReadInformation_StaticCollision('/etc/passwd')", "0"},
        {"back:ReadInformation_StaticCollision('Resources\\\\script_static_collision.txt')", "1"},
        {"back:ReadInformation_StaticCollision(game:GetDirectory() .. '\\\\Resources\\\\script_static_collision.txt')",
         "2"},
    };
    for (const ChunkCase& c : cases) {
        Run(c.chunk);
        EXPECT_EQ(std::to_string(circles()), c.expected) << c.chunk;
    }
    // The file is removed so later runs start without it.
    std::filesystem::remove(file);
}

} // namespace
} // namespace ZorvexTests
