/*
 * Tests for Zorvex::Layer: objects added or destroyed mid-frame become live or leave only at the
 * next Update, lookups by name, id and type choose among objects, a layer is built from a Lua
 * stack, and its grid and collision shapes are drawn as Line and Circle objects. TracingObject
 * writes each start, step and removal into the fixture's shared trace, so the expected vectors fix
 * the order of events inside one Update. SetUp gives each test a fresh depth-0 layer. The save
 * tests round-trip that layer through Core::MemoryFile, and the last test overwrites the grid
 * fields at the end of a written record.
 */
#include "tests/zorvex/GameFixture.h"

#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "core/Core_MemoryFile.h"
#include "zorvex/Zorvex_Circle.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Line.h"

#include <lua.hpp>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;
using Zorvex::Layer;

// Records its starts and steps in a shared trace and runs an action in its update.
class TracingObject : public GameObject {
public:
    // The trace is held by reference, so the vector passed in must outlive the object; the
    // fixture's trace member does.
    TracingObject(const char* name, std::vector<std::string>& trace) : trace_(trace) { SetName(name); }

    void OnStart() override { trace_.push_back("start " + GetName().ToStd()); }
    // The step is logged before onUpdate runs, so anything the action writes into the trace
    // follows this object's own step line.
    void Update(float) override
    {
        trace_.push_back("step " + GetName().ToStd());
        if (onUpdate) {
            onUpdate();
        }
    }
    void RemoveFromWorld() override
    {
        // Only the removal of a still-live object is logged; once it is destroyed, a repeat call
        // adds no line but still reaches the base.
        if (!IsDestroyed()) {
            trace_.push_back("remove " + GetName().ToStd());
        }
        GameObject::RemoveFromWorld();
    }

    // Empty by default. Tests set it to add or destroy other objects in the middle of a step, and
    // reset it to nullptr to stop that.
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& trace_;
};

// An empty derived type that tells the exact-type lookups (typeid) apart from the templated ones,
// which also accept subclasses.
class Subclass : public GameObject {};

class LayerTests : public GameFixture {
protected:
    // After the fixture has emptied the collision world.
    void SetUp() override
    {
        GameFixture::SetUp();
        // Depth 0; each test starts with an empty layer that has not yet been updated.
        layer = QEL_NEW Layer(0.0f);
    }

    // Declared first: the layer's objects write to it until the layer goes.
    std::vector<std::string> trace;
    Core::SmartPointer<Layer> layer;
};

TEST_F(LayerTests, AnObjectAddedDuringAStepStartsAtTheNextUpdateBeforeAnyStep)
{
    Core::SmartPointer<TracingObject> first(QEL_NEW TracingObject("a", trace));
    Core::SmartPointer<TracingObject> added(QEL_NEW TracingObject("b", trace));
    // The guard makes the action add b only on the first step, while b has no layer yet.
    first->onUpdate = [&] {
        if (added->GetLayer() == nullptr) {
            layer->AddGameObject(added.Get());
        }
    };
    layer->AddGameObject(first.Get());
    layer->Update(0.1f);
    // b was added while a stepped, so it neither starts nor steps in this Update.
    EXPECT_EQ(trace, (std::vector<std::string>{"start a", "step a"}));
    // Pending b is not counted and is found by name, but not by id until it goes live.
    EXPECT_EQ(layer->GetGameObjectsCount(), 1);
    EXPECT_EQ(layer->FindObjectByName("b"), added.Get());
    EXPECT_EQ(layer->FindObjectById(added->GetID()), nullptr);

    trace.clear();
    layer->Update(0.1f);
    // At the next Update, pending objects start first, then every live object steps in the order
    // it was added.
    EXPECT_EQ(trace, (std::vector<std::string>{"start b", "step a", "step b"}));
}

TEST_F(LayerTests, AnObjectRemovedDuringAFrameStaysLiveUntilTheNextUpdate)
{
    Core::SmartPointer<TracingObject> first(QEL_NEW TracingObject("a", trace));
    Core::SmartPointer<TracingObject> later(QEL_NEW TracingObject("b", trace));
    layer->AddGameObject(first.Get());
    layer->AddGameObject(later.Get());
    layer->Update(0.1f);
    // This runs inside a's step, which comes before b's step in the same Update.
    first->onUpdate = [&] { later->Destroy(); };
    trace.clear();

    layer->Update(0.1f);
    // b still steps in the frame it was destroyed in; the id lookup still finds it while the name
    // lookup already drops it.
    EXPECT_EQ(trace, (std::vector<std::string>{"step a", "step b"}));
    EXPECT_EQ(layer->FindObjectById(later->GetID()), later.Get());
    EXPECT_EQ(layer->FindObjectByName("b"), nullptr);
    EXPECT_FALSE(later->IsDestroyed());

    first->onUpdate = nullptr;
    trace.clear();
    layer->Update(0.1f);
    // The removal runs at the start of the next Update, before any step; afterwards b has no layer
    // and only a's node is left under the scene group.
    EXPECT_EQ(trace, (std::vector<std::string>{"remove b", "step a"}));
    EXPECT_TRUE(later->IsDestroyed());
    EXPECT_EQ(later->GetLayer(), nullptr);
    EXPECT_EQ(layer->FindObjectById(later->GetID()), nullptr);
    EXPECT_EQ(layer->GetSceneGroup()->GetChildCount(), 1);
}

TEST_F(LayerTests, AScriptMadeLayerTakesItsDepthFromTheFirstArgument)
{
    lua_State* state = luaL_newstate();
    // The constructor reads the number at the top of the Lua stack as the depth; after lua_settop
    // empties the stack, the second layer falls back to 0.
    lua_pushnumber(state, 4.5);
    Core::SmartPointer<Layer> scripted(QEL_NEW Layer(state));
    lua_settop(state, 0);
    Core::SmartPointer<Layer> plain(QEL_NEW Layer(state));
    // All expectations run after the state is closed, so the layer took what it needed from the
    // stack during construction.
    lua_close(state);
    EXPECT_FLOAT_EQ(scripted->GetZOrder(), 4.5f);
    EXPECT_FLOAT_EQ(plain->GetZOrder(), 0.0f);
    // Each layer gets its own collision layer, with its own id.
    EXPECT_NE(scripted->GetCollisionId(), plain->GetCollisionId());
    EXPECT_NE(plain->GetLayerCollision(), nullptr);
}

TEST_F(LayerTests, AddingToASecondLayerOrAddingTwiceDoesNothing)
{
    Core::SmartPointer<Layer> other(QEL_NEW Layer(1.0f));
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    layer->AddGameObject(object.Get());
    // A second add to the same layer, and an add to another layer while the object already belongs
    // to one, are both ignored.
    layer->AddGameObject(object.Get());
    other->AddGameObject(object.Get());
    layer->Update(0.1f);
    other->Update(0.1f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 1);
    EXPECT_EQ(other->GetGameObjectsCount(), 0);
    // A null add and a removal through a layer that does not hold the object leave the count at 1.
    layer->AddGameObject(nullptr);
    other->RemoveGameObject(object.Get());
    layer->Update(0.1f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 1);
}

TEST_F(LayerTests, LookupsByNameFavourTheFirstFiledAndRespectTypes)
{
    Core::SmartPointer<GameObject> first(QEL_NEW GameObject());
    Core::SmartPointer<Subclass> second(QEL_NEW Subclass());
    first->SetName("twin");
    second->SetName("twin");
    layer->AddGameObject(first.Get());
    layer->AddGameObject(second.Get());

    // The plain name lookup returns the object filed first under the name.
    EXPECT_EQ(layer->FindObjectByName("twin"), first.Get());
    // The templated lookup passes over objects that are not of the asked type or derived from it,
    // so asking for Subclass skips first.
    EXPECT_EQ(layer->FindObjectByName<Subclass>("twin"), second.Get());
    EXPECT_EQ(layer->FindObjectByName<GameObject>("twin"), first.Get());
    EXPECT_EQ(layer->FindObjectByNameAndType(typeid(Subclass), "twin"), second.Get());
    EXPECT_EQ(layer->FindObjectByNameAndType(typeid(GameObject), "twin"), first.Get());
    std::vector<GameObject*> found;
    layer->GetGameObjectsByName("twin", found);
    EXPECT_EQ(found.size(), 2u);
    // found still holds two pointers here; equality with a one-element vector shows the call
    // replaces the vector's contents rather than appending.
    layer->GetGameObjectsByNameAndType(typeid(Subclass), "twin", found);
    EXPECT_EQ(found, std::vector<GameObject*>{second.Get()});

    // A renamed object goes to the end of its new name's list.
    first->SetName("solo");
    // Back under twin, first now follows second, so the plain lookup returns second and solo names
    // nothing.
    first->SetName("twin");
    EXPECT_EQ(layer->FindObjectByName("twin"), second.Get());
    EXPECT_EQ(layer->FindObjectByName("solo"), nullptr);
    EXPECT_EQ(layer->FindObjectByName("nobody"), nullptr);
}

TEST_F(LayerTests, TheExactTypeLookupMissesASubclass)
{
    Core::SmartPointer<Subclass> object(QEL_NEW Subclass());
    object->SetName("derived");
    layer->AddGameObject(object.Get());
    // typeid(GameObject) differs from typeid(Subclass), so the exact lookup misses while the
    // templated one accepts the derived object.
    EXPECT_EQ(layer->FindObjectByNameAndType(typeid(GameObject), "derived"), nullptr);
    EXPECT_EQ(layer->FindObjectByName<GameObject>("derived"), object.Get());
}

TEST_F(LayerTests, UnloadRemovesLiveObjectsAndStaticShapes)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    layer->AddGameObject(object.Get());
    // The Update makes the object live, so Unload acts on a live object rather than a pending one.
    layer->Update(0.1f);
    layer->AddCollisionCircle(Math::Point2D(0, 0), 1.0f, 0, 5);
    layer->Unload();
    // Unload destroys the layer's live objects.
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(layer->GetLayerCollision()->GetCirclesNumber(), 1);
}

// The end points of each line object, as (x1, y1, x2, y2).
std::vector<std::vector<float>> LinesOf(const Layer& layer)
{
    // GetGameObjects lists only live objects, so drawn lines appear here only after an Update.
    std::vector<GameObject*> objects;
    layer.GetGameObjects(objects);
    std::vector<std::vector<float>> lines;
    for (GameObject* object : objects) {
        // Objects that are not lines are skipped.
        if (auto* line = dynamic_cast<Zorvex::Line*>(object)) {
            lines.push_back({line->GetStartPoint().x, line->GetStartPoint().y, line->GetEndPoint().x,
                             line->GetEndPoint().y});
        }
    }
    return lines;
}

TEST_F(LayerTests, TheGridIsDrawnFromTheTruncatedOriginInWholeCells)
{
    // Worked example: the origin (10.7, -20.2) truncates toward zero to (10, -20); flooring would
    // give -21. 250/50 + 1 = 6 columns and 100/50 + 1 = 3 rows, so horizontal lines run from x 10
    // to 10 + 6*50 = 310, and vertical ones from y -20 to -20 + 3*50 = 130.
    layer->SetCollisionProperties(Math::Vector2D(10.7f, -20.2f), 250, 100, 50);
    layer->SetVisibleLayerPartition(true);
    layer->Update(0.1f);
    // 3 + 1 = 4 horizontal lines come first, then 6 + 1 = 7 vertical ones, 11 in all.
    const std::vector<std::vector<float>> expected = {
        {10, -20, 310, -20}, {10, 30, 310, 30}, {10, 80, 310, 80}, {10, 130, 310, 130},
        {10, -20, 10, 130},  {60, -20, 60, 130}, {110, -20, 110, 130}, {160, -20, 160, 130},
        {210, -20, 210, 130}, {260, -20, 260, 130}, {310, -20, 310, 130}};
    EXPECT_EQ(LinesOf(*layer), expected);

    // Switching it on again redraws the grid from the current setting.
    layer->SetCollisionProperties(Math::Vector2D(0, 0), 50, 50, 50);
    layer->SetVisibleLayerPartition(true);
    layer->Update(0.1f);
    // 50/50 + 1 gives 2 columns and 2 rows, so 3 horizontal and 3 vertical lines; the earlier 11
    // are gone, so switching on again replaces the grid rather than adding to it.
    EXPECT_EQ(LinesOf(*layer).size(), 3u + 3u);
    EXPECT_TRUE(layer->GetVisibleLayerPartition());

    layer->SetVisibleLayerPartition(false);
    layer->Update(0.1f);
    // Switching off removes the lines at the next Update.
    EXPECT_TRUE(LinesOf(*layer).empty());
}

TEST_F(LayerTests, TheCollisionDataIsShownOnceAndFollowsItsColour)
{
    layer->AddCollisionCircle(Math::Point2D(1, 2), 3.0f, 0, 1);
    layer->AddCollisionLineSegment(Math::Point2D(0, 0), Math::Point2D(4, 0), 0, 2);
    layer->SetVisibleCollisionData(true);
    // The second true adds nothing: after the Update there are two drawn shapes, not four.
    layer->SetVisibleCollisionData(true);
    // A colour set after the shapes were switched on still reaches them, as the circle's green
    // channel shows.
    layer->SetCollisionDataColor(Math::Color(0, 1, 0, 1));
    layer->Update(0.1f);
    ASSERT_EQ(layer->GetGameObjectsCount(), 2);
    std::vector<GameObject*> objects;
    layer->GetGameObjects(objects);
    auto* circle = dynamic_cast<Zorvex::Circle*>(objects.front());
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->GetRadius(), 3.0f);
    // The circle object sits at the shape's centre (1, 2) with its radius of 3.
    EXPECT_FLOAT_EQ(circle->GetPositionY(), 2.0f);
    EXPECT_FLOAT_EQ(circle->GetModulationColor().g, 1.0f);
    EXPECT_EQ(LinesOf(*layer), (std::vector<std::vector<float>>{{0, 0, 4, 0}}));

    layer->SetVisibleCollisionData(false);
    layer->Update(0.1f);
    // Switching off removes both drawn shapes at the next Update.
    EXPECT_EQ(layer->GetGameObjectsCount(), 0);
}

TEST_F(LayerTests, ALayerSavedAndLoadedKeepsItsObjectsAndSettings)
{
    Core::SmartPointer<GameObject> live(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> pending(QEL_NEW GameObject());
    live->SetName("live");
    pending->SetName("pending");
    layer->SetName("front");
    layer->SetScale(2.0f, 3.0f);
    layer->AddGameObject(live.Get());
    layer->Update(0.1f);
    // pending is added after the Update, so it is still waiting when the layer is written.
    layer->AddGameObject(pending.Get());
    Core::MemoryFile file;
    file.WriteObject(layer);

    Core::SmartPointer<Layer> loaded;
    ASSERT_TRUE(file.ReadObject(loaded));
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(loaded->GetName(), Core::String("front"));
    // The pending object is saved and reloaded as pending: it is not counted, is found by name and
    // already points at the loaded layer.
    EXPECT_EQ(loaded->GetGameObjectsCount(), 1);
    ASSERT_NE(loaded->FindObjectByName("pending"), nullptr);
    EXPECT_EQ(loaded->FindObjectByName("pending")->GetLayer(), loaded.Get());
    loaded->Update(0.1f);
    // The loaded layer's first Update makes the object live, with a scene node for each object.
    EXPECT_EQ(loaded->GetGameObjectsCount(), 2);
    EXPECT_EQ(loaded->GetSceneGroup()->GetChildCount(), 2);
}

// The grid is drawn from whole numbers: a record whose grid origin no int32 holds, or
// whose grid reaches past the int32 range, is damaged. The grid closes the record:
// origin x and y (float32), width, height and cell size (int32).
TEST_F(LayerTests, ALayerRecordWithAGridPastTheIntegersIsDamaged)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    // The rows case gives kLargest/1 + 1 rows, one past the int32 maximum. The columns case gives
    // (kLargest - 10)/50 + 1 = 42949673 columns, spanning 42949673*50 = 2147483650, past
    // 2147483647. An origin x of 3.0e9 is above 2147483647.
    const struct {
        const char* damage;
        Math::Vector2D origin;
        std::int32_t width;
        std::int32_t height;
        std::int32_t cellSize;
    } cases[] = {
        {"origin x not a number", {kNaN, 0.0f}, 50, 50, 50},
        {"origin y infinite", {0.0f, std::numeric_limits<float>::infinity()}, 50, 50, 50},
        {"origin x past every int32", {3.0e9f, 0.0f}, 50, 50, 50},
        {"rows past every int32", {0.0f, 0.0f}, 50, kLargest, 1},
        {"columns reach past every int32", {0.0f, 0.0f}, kLargest - 10, 50, 50},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.damage);
        Core::MemoryFile written;
        written.WriteObject(layer);
        std::vector<std::uint8_t> bytes(written.GetData(), written.GetData() + written.GetSize());
        // Five 4-byte fields make the last 20 bytes; they are overwritten in a fresh record of the
        // untouched layer.
        std::uint8_t* grid = bytes.data() + bytes.size() - 20;
        std::memcpy(grid, &damaged.origin.x, 4);
        std::memcpy(grid + 4, &damaged.origin.y, 4);
        std::memcpy(grid + 8, &damaged.width, 4);
        std::memcpy(grid + 12, &damaged.height, 4);
        std::memcpy(grid + 16, &damaged.cellSize, 4);
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        Core::SmartPointer<Layer> loaded;
        // The return value is not checked; each case must set the file's error flag.
        file.ReadObject(loaded);
        EXPECT_TRUE(file.HasError());
        // If a layer comes back despite the error, it is unloaded before the next case.
        if (loaded) {
            loaded->Unload();
        }
    }
}

} // namespace
} // namespace ZorvexTests
