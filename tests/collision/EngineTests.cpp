/*
 * Exercises the collision engine through its public calls: layers, grids, ids, by-id getters and
 * setters, the interpolation limit and static tables. The fixture clears the engine, gives its
 * test actor one circle frame and adds one layer. Helpers then build dynamic objects and static
 * circles on that layer and hand them to the engine. Clear runs first so that the counters
 * numbering layers and static shapes start afresh, which the expected ids rely on. Ids come back
 * packed with the object's number, layer and z group, and zero marks a refused add.
 */
#include "TestActors.h"

#include "collision/Collision_Engine.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Collision2D;
using CollisionTests::TestActor;

namespace {

// The engine and its layers own their objects: a copy would share them.
static_assert(!std::is_copy_constructible_v<CollisionEngine> && !std::is_copy_assignable_v<CollisionEngine>);
static_assert(!std::is_copy_constructible_v<CollisionLayer> && !std::is_copy_assignable_v<CollisionLayer>);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.Clear();
        test.AddCircleFrame(5, 5);
        // AddLayer returns an int, with -1 on refusal; right after Clear it gives 0, which fits
        // the narrowing.
        layer = static_cast<std::uint8_t>(engine.AddLayer());
    }

    // Builds a dynamic object from the actor's collision data, placed in group z and allowed to
    // meet group 0, the default group of the static circles made below.
    std::unique_ptr<DynamicObject> MakeObject(std::uint8_t z = 0)
    {
        auto object = std::make_unique<DynamicObject>();
        object->AddCollisionData(&test.actor, 0, 0);
        object->SetZCollision(z);
        object->SetCanCollid(0, true);
        return object;
    }

    CollisionId AddDynamic(const Math::Vector2D& at, std::uint8_t z = 0)
    {
        return engine.AddObject(MakeObject(z), layer, at);
    }

    CollisionId AddStaticCircle(const Math::Point2D& centre, float radius, std::uint8_t z = 0)
    {
        auto circle = std::make_unique<StaticCollisionCircle>();
        circle->SetCircle(new Math::Circle2D(centre, radius));
        circle->SetZCollision(z);
        return engine.AddObject(std::move(circle), layer, Math::Vector2D());
    }

    TestActor test;
    CollisionEngine engine;
    std::uint8_t layer = 0;
};

} // namespace

TEST_F(EngineTest, SetGridComputesCellsRowsAndColumns)
{
    // A requested size of 20 comes out as cells of 50. Columns and rows are extent over cell size
    // plus one: 800 / 50 + 1 = 17 and 600 / 50 + 1 = 13.
    engine.SetGrid(layer, Math::Vector2D(0, 0), 800, 600, 20);
    const CollisionGrid* grid = engine.GetGrid(layer);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCellSize(), 50);
    EXPECT_EQ(grid->GetRows(), 13);
    EXPECT_EQ(grid->GetColumns(), 17);
    // 799 / 100 truncates to 7, so there are 8 columns.
    engine.SetGrid(layer, Math::Vector2D(0, 0), 799, 600, 100);
    EXPECT_EQ(grid->GetColumns(), 8);
    // Negative extents still leave one row and one column.
    engine.SetGrid(layer, Math::Vector2D(0, 0), -5000, -5000, 100);
    EXPECT_EQ(grid->GetColumns(), 1);
    EXPECT_EQ(grid->GetRows(), 1);
    EXPECT_FALSE(engine.SetGrid(7, Math::Vector2D(0, 0), 800, 600, 100)); // no such layer
    EXPECT_EQ(engine.GetGrid(7), nullptr);
}

// A grid of billions of cells would throw out of the engine: it is refused, and the
// grid stays as it was.
TEST_F(EngineTest, SetGridRefusesGridsOfMoreThanTheCellLimit)
{
    // The accepted grid is 800 / 100 + 1 = 9 columns by 7 rows, and the refusals below must leave
    // it at that.
    ASSERT_TRUE(engine.SetGrid(layer, Math::Vector2D(0, 0), 800, 600, 100));
    const CollisionGrid* grid = engine.GetGrid(layer);
    EXPECT_FALSE(engine.SetGrid(layer, Math::Vector2D(0, 0), INT32_MAX, INT32_MAX, 0));
    // 257 columns by 256 rows is 65792 cells, just over the limit. 255 * 50 on both sides gives
    // 256 by 256, which is exactly kMaxGridCells.
    EXPECT_FALSE(engine.SetGrid(layer, Math::Vector2D(0, 0), 256 * 50, 255 * 50, 50));
    EXPECT_EQ(grid->GetColumns(), 9);
    EXPECT_EQ(grid->GetRows(), 7);
    EXPECT_TRUE(engine.SetGrid(layer, Math::Vector2D(0, 0), 255 * 50, 255 * 50, 50));
    EXPECT_EQ(std::int64_t{grid->GetColumns()} * grid->GetRows(), CollisionEngine::kMaxGridCells);
}

TEST_F(EngineTest, ClearRestartsLayersAndCounters)
{
    // SetUp already took layer 0, so the next layer is 1.
    EXPECT_EQ(engine.AddLayer(), 1);
    engine.Clear();
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(engine.GetLayer(0)->GetIndex(), 0);
    StaticCollisionCircle circle;
    // Clear also restarts the numbering of static shapes, so a newly built circle takes id 1.
    EXPECT_EQ(circle.GetId(), 1);
}

TEST_F(EngineTest, LayerCountStopsAt256)
{
    // Layer 0 comes from SetUp, indices 1 to 255 fill the remaining room, and the 257th request
    // gets -1.
    for (int k = 1; k < 256; ++k) {
        ASSERT_EQ(engine.AddLayer(), k);
    }
    EXPECT_EQ(engine.AddLayer(), -1);
    EXPECT_EQ(engine.GetLayer(255)->GetIndex(), 255);
}

TEST_F(EngineTest, AddingReturnsIdsOrZero)
{
    const CollisionId id = AddDynamic(Math::Vector2D(1, 2), 7);
    // The first dynamic object is numbered 9536. Its z group sits from bit 16 up, and layer 0 adds
    // no bits.
    EXPECT_EQ(static_cast<std::uint32_t>(id), 9536u | 7u << 16);
    EXPECT_EQ(engine.GetObjectZCollision(id), 7);
    // Each refused add returns 0: a missing layer, a reserved kind, a bare main object, and a
    // static circle with no circle set.
    EXPECT_EQ(engine.AddObject(MakeObject(), 3, Math::Vector2D()), 0); // no layer 3
    auto reserved = std::make_unique<MainCollisionObject>();
    reserved->kind = KindReserved4;
    EXPECT_EQ(engine.AddObject(std::move(reserved), layer, Math::Vector2D()), 0);
    EXPECT_EQ(engine.AddObject(std::make_unique<MainCollisionObject>(), layer, Math::Vector2D()), 0);
    EXPECT_EQ(engine.AddObject(std::make_unique<StaticCollisionCircle>(), layer, Math::Vector2D()), 0); // no circle
    // The first static circle is numbered 536 and carries z 255 in its id.
    const CollisionId circle = AddStaticCircle(Math::Point2D(0, 0), 3, 255);
    EXPECT_EQ(static_cast<std::uint32_t>(circle), 536u | 255u << 16);
}

TEST_F(EngineTest, ByIdOperationsIgnoreIdsThatNameNothing)
{
    const CollisionId id = AddDynamic(Math::Vector2D(0, 0));
    // These are zero, the two numbers beside the valid one, the valid number in layer 5, and
    // numbers that name no object. For each of them every by-id call must return its empty value
    // or do nothing.
    const CollisionId bad[] = {0, 9535, 9537, PackCollisionId(9536, 5, 0), PackCollisionId(6600, 0, 0),
                               PackCollisionId(100, 0, 0), PackCollisionId(9600, 0, 0)};
    for (CollisionId other : bad) {
        EXPECT_EQ(engine.GetObject(other), nullptr) << other;
        EXPECT_EQ(engine.GetResultPool(other), nullptr);
        EXPECT_FALSE(engine.ObjectInCollision(other));
        EXPECT_FALSE(engine.GetDynamicObjectCanCollid(other, 0));
        EXPECT_EQ(engine.GetDynamicObjectCollisionType(other), 0);
        EXPECT_EQ(engine.GetCurrentDynamicObjectCircles(other), nullptr);
        EXPECT_EQ(engine.SetObjectZCollision(other, 3), 0);
        engine.SetObjectPosition(other, Math::Vector2D(5, 5));
        engine.RemoveObject(other);
        EXPECT_EQ(engine.AddObjectCopy(other, Math::Vector2D(), nullptr), 0);
    }
    // The setters and removals in the loop left the real object in place.
    EXPECT_NE(engine.GetObject(id), nullptr);
}

TEST_F(EngineTest, ByIdSettersReachTheDynamicObject)
{
    const CollisionId id = AddDynamic(Math::Vector2D(10, 10));
    engine.SetObjectCenter(id, Math::Vector2D(2, 1));
    // Positions are stored without the centre offset, so x is 20 - 2 = 18.
    engine.SetObjectPosition(id, 20.0f, 30.0f);
    engine.SetObjectOrientation(id, 45);
    engine.SetDynamicObjectCanCollid(id, 9, true);
    engine.SetDynamicObjectCollisionType(id, 1);
    engine.SetDynamicObjectUpdateOnIdle(id, true);
    engine.SetDynamicObjectCollisionThickness(id, 4);
    engine.SetDynamicObjectBoundingRectangleCheckingTileMap(id, false);
    const DynamicObject* object = engine.FindDynamicObject(id);
    ASSERT_NE(object, nullptr);
    EXPECT_FLOAT_EQ(object->position.x, 18);
    EXPECT_FLOAT_EQ(object->orientation, 45);
    EXPECT_TRUE(engine.GetDynamicObjectCanCollid(id, 9));
    EXPECT_EQ(engine.GetDynamicObjectCollisionType(id), 1);
    EXPECT_TRUE(engine.GetDynamicObjectUpdateOnIdle(id));
    EXPECT_FLOAT_EQ(engine.GetDynamicObjectCollisionThickness(id), 4);
    EXPECT_FALSE(engine.GetDynamicObjectBoundingRectangleCheckingTileMap(id));
    // The object stores the requested 255 as 254, and the call returns the id it was given.
    EXPECT_EQ(engine.SetObjectZCollision(id, 255), id);
    EXPECT_EQ(object->zCollision, 254);
    EXPECT_EQ(engine.GetObjectZCollision(id), 0); // the id still carries the old group
    ASSERT_NE(engine.GetDynamicObjectCircles(id), nullptr);
    // The actor's single circle frame yields one circle.
    EXPECT_EQ(engine.GetDynamicObjectCircles(id)->size(), 1u);
}

TEST_F(EngineTest, MaximumInterpolationValueTakesOnlyValuesFromTwoToTheLimit)
{
    // Values below 2 are ignored, so the limit stays at 20.
    CollisionEngine::SetMaximumInterpolationValue(1);
    CollisionEngine::SetMaximumInterpolationValue(0);
    EXPECT_EQ(CollisionEngine::GetMaximumInterpolationValue(), 20);
    CollisionEngine::SetMaximumInterpolationValue(2);
    EXPECT_EQ(CollisionEngine::GetMaximumInterpolationValue(), 2);
    // Beyond the limit one pass of two objects would take minutes, or never end.
    CollisionEngine::SetMaximumInterpolationValue(CollisionEngine::kMaxInterpolationValue + 1);
    // Both values above the limit are ignored, so 2 stays.
    CollisionEngine::SetMaximumInterpolationValue(INT32_MAX);
    EXPECT_EQ(CollisionEngine::GetMaximumInterpolationValue(), 2);
    CollisionEngine::SetMaximumInterpolationValue(CollisionEngine::kMaxInterpolationValue);
    EXPECT_EQ(CollisionEngine::GetMaximumInterpolationValue(), CollisionEngine::kMaxInterpolationValue);
    // The limit is static state seen by every test, so it is put back to 20.
    CollisionEngine::SetMaximumInterpolationValue(20);
}

// The first layer's statics used up the first shape numbers; a result in the second layer
// still names the slot that layer stored its shapes in.
TEST_F(EngineTest, StaticResultIdsNameTheLayerSlot)
{
    // SetUp made layer 0, so this is layer 1, and the two circles below go to layer 0 through the
    // fixture helper.
    const std::uint8_t second = static_cast<std::uint8_t>(engine.AddLayer());
    AddStaticCircle(Math::Point2D(0, 0), 3);
    AddStaticCircle(Math::Point2D(50, 0), 3);
    auto circle = std::make_unique<StaticCollisionCircle>();
    circle->SetCircle(new Math::Circle2D(Math::Point2D(15, 0), 5));
    const CollisionId id = engine.AddObject(std::move(circle), second, Math::Vector2D());
    EXPECT_EQ(DecodeCollisionId(id).slot, 1);
    EXPECT_EQ(engine.GetLayer(second)->GetStaticCircle(1)->GetId(), 1);

    auto object = MakeObject();
    object->SetCollisionType(1);
    // A geometric mover in the second layer goes from 0 to 20. It touches the circle at 15 once
    // the gap falls to 10, the sum of the radii 5 and 5.
    const CollisionId mover = engine.AddObject(std::move(object), second, Math::Vector2D(0, 0));
    engine.SetObjectPosition(mover, Math::Vector2D(20, 0));
    engine.Update(0.016f);
    const CollisionResultPool& pool = *engine.GetResultPool(mover);
    ASSERT_EQ(pool.circleCount, 1);
    EXPECT_EQ(pool.circleResults[0].id, id);
    EXPECT_EQ(pool.circleResults[0].id, PackCollisionId(536, second, 0));
}

TEST_F(EngineTest, RemovingStaticsKeepsAnEmptyTableAndClearsTheGrid)
{
    // The grid spans -400 to 400 by -300 to 300 in cells of 100, so both circles of radius 150
    // cross several cells.
    engine.SetGrid(layer, Math::Vector2D(-400, -300), 800, 600, 100);
    AddStaticCircle(Math::Point2D(0, 0), 150);
    AddStaticCircle(Math::Point2D(100, 0), 150);
    engine.RemoveStaticObjects(layer);
    // After removal the count reads 1, and the table keeps its room for the two circles.
    EXPECT_EQ(engine.GetStaticCirclesNumber(layer), 1);
    ASSERT_NE(engine.GetStaticCircles(layer), nullptr);
    EXPECT_GE(engine.GetStaticCircles(layer)->size(), 2u);
    const CollisionGrid& grid = *engine.GetGrid(layer);
    for (int c = 0; c < grid.GetColumns(); ++c) {
        for (int r = 0; r < grid.GetRows(); ++r) {
            EXPECT_EQ(grid.Cell(c, r).staticCircleSlots.Count(), 0);
        }
    }
    // A geometric mover crossing where the circles were finds nothing, and the layer still accepts
    // new statics.
    const CollisionId player = AddDynamic(Math::Vector2D(0, 0));
    engine.SetDynamicObjectCollisionType(player, 1);
    engine.SetObjectPosition(player, Math::Vector2D(10, 0));
    engine.Update(0.016f);
    EXPECT_EQ(engine.GetResultPool(player)->circleCount, 0);
    EXPECT_NE(AddStaticCircle(Math::Point2D(0, 0), 3), 0);
}
