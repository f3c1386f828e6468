/*
 * Drives whole layer passes through the engine. It covers pairing of dynamic objects in the grid,
 * candidate lists, the can-collide table, static shapes, idle objects, bad poses and allocation.
 * It also checks swept contacts filed in both pools. The fixture makes one layer with a 9 by 7
 * grid of 100-unit cells from (-400, -300). Add builds an object at rest at its start, so a later
 * SetObjectPosition gives the step the next Update sweeps. Type 0 objects report box results and
 * type 1 objects geometric ones.
 */
#include "tests/support/AllocationCounter.h"
#include "SweptTestBodies.h"
#include "TestActors.h"

#include "collision/Collision_Engine.h"

#include <gtest/gtest.h>

namespace LayerPassTests {

using namespace Collision2D;
using CollisionTests::TestActor;
using SweptTests::ExpectContact;
using SweptTests::ExpectPoint;

// An engine with one layer over the game's field, and objects with a 10 x 10 box and a circle of radius 5.
class LayerPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.Clear();
        test.AddCircleFrame(5, 5);
        engine.AddLayer();
        engine.SetGrid(0, Math::Vector2D(-400, -300), 800, 600, 100);
    }

    CollisionId Add(const Math::Vector2D& at, std::uint8_t type = 0, std::uint8_t z = 0, std::uint8_t canCollide = 0)
    {
        auto object = std::make_unique<DynamicObject>();
        object->AddCollisionData(&test.actor, 0, 0);
        object->SetCollisionType(type);
        object->SetZCollision(z);
        object->SetCanCollid(canCollide, true);
        object->SetPosition(at);
        object->ResetMotion();
        return engine.AddObject(std::move(object), 0, at);
    }

    CollisionId AddStaticCircle(const Math::Point2D& centre, float radius, int userId = 0)
    {
        auto circle = std::make_unique<StaticCollisionCircle>();
        circle->SetCircle(new Math::Circle2D(centre, radius));
        circle->SetUserId(userId);
        return engine.AddObject(std::move(circle), 0, Math::Vector2D());
    }

    CollisionId AddStaticSegment(const Math::Point2D& first, const Math::Point2D& second)
    {
        auto segment = std::make_unique<StaticCollisionLineSegment>();
        segment->SetLineSegment(new Math::LineSegment2D(first, second));
        return engine.AddObject(std::move(segment), 0, Math::Vector2D());
    }

    // The result is dereferenced without a check, so the id must name a dynamic object.
    DynamicObject& Object(CollisionId id) { return *engine.FindDynamicObject(id); }
    void Move(CollisionId id, const Math::Vector2D& to) { engine.SetObjectPosition(id, to); }

    TestActor test;
    CollisionEngine engine;
};

TEST_F(LayerPassTest, AMovingBoxMeetsAnIdleBoxWhereTheyOverlapOneUnit)
{
    const CollisionId mover = Add(Math::Vector2D(0, 0));
    const CollisionId resting = Add(Math::Vector2D(25, 0));
    // Boxes are 10 wide. At x = 16 the mover's right edge is 21, one unit past the resting box's
    // left edge at 20.
    Move(mover, Math::Vector2D(20, 0));
    engine.Update(0.016f);
    const CollisionResultPool& moverPool = *engine.GetResultPool(mover);
    const CollisionResultPool& restingPool = *engine.GetResultPool(resting);
    ASSERT_EQ(moverPool.rectangleCount, 1);
    ASSERT_EQ(restingPool.rectangleCount, 1);
    EXPECT_EQ(moverPool.rectangleResults[0].id, resting);
    EXPECT_EQ(restingPool.rectangleResults[0].id, mover);
    EXPECT_NEAR(moverPool.rectangleResults[0].contactPosition.x, 16, 1e-3f);
    // Only the object that moved lists the pair as a candidate.
    EXPECT_EQ(Object(mover).candidatesCount, 1);
    EXPECT_EQ(Object(resting).candidatesCount, 0);
    EXPECT_FLOAT_EQ(Object(mover).oldPosition.x, 20); // the step was closed

    engine.Update(0.016f); // nothing moved: no swept result
    EXPECT_FALSE(engine.ObjectInCollision(mover));
    EXPECT_FALSE(engine.ObjectInCollision(resting));
}

TEST_F(LayerPassTest, TheMovedObjectOwnsThePairAndIdlePairsNeedUpdateOnIdle)
{
    const CollisionId lower = Add(Math::Vector2D(0, 0));
    const CollisionId higher = Add(Math::Vector2D(8, 0));
    Move(higher, Math::Vector2D(6, 0));
    engine.Update(0.016f);
    EXPECT_EQ(Object(lower).candidatesCount, 0);
    ASSERT_EQ(Object(higher).candidatesCount, 1);
    // The candidate is slot 1, the lower object, listed under slot 2 because slot 2 moved.
    EXPECT_EQ(Object(higher).candidates[0], 1);

    engine.Update(0.016f); // both idle, neither tests while idle
    EXPECT_EQ(Object(lower).candidatesCount + Object(higher).candidatesCount, 0);
    engine.SetDynamicObjectUpdateOnIdle(lower, true);
    engine.SetDynamicObjectUpdateOnIdle(higher, true);
    // With both idle and both testing at rest, the lower slot owns the pair.
    engine.Update(0.016f);
    EXPECT_EQ(Object(lower).candidatesCount, 1);
    EXPECT_EQ(Object(higher).candidatesCount, 0);
}

// The mover's sweep covers columns 2 to 5 of rows 2 and 3, and it meets each resting box
// in every cell they share: each is its candidate once, in the order the walk over the
// cells (columns, then rows) first finds them, not in slot order.
TEST_F(LayerPassTest, AnObjectInSeveralCellsListsEachCandidateOnceInWalkOrder)
{
    // Relative to the origin the sweep covers x from 245 to 555, and the box covers y from 295 to
    // 305.
    const CollisionId mover = Add(Math::Vector2D(-150, 0));
    const CollisionId lastMet = Add(Math::Vector2D(120, -8));   // column 5, row 2
    const CollisionId secondMet = Add(Math::Vector2D(0, 8));    // columns 3 and 4, row 3
    const CollisionId firstMet = Add(Math::Vector2D(-120, 0));  // column 2, rows 2 and 3
    Move(mover, Math::Vector2D(150, 0));
    engine.Update(0.016f);
    const DynamicObject& object = Object(mover);
    ASSERT_EQ(object.candidatesCount, 3);
    EXPECT_EQ(object.candidates[0], Object(firstMet).slotIndex);
    EXPECT_EQ(object.candidates[1], Object(secondMet).slotIndex);
    EXPECT_EQ(object.candidates[2], Object(lastMet).slotIndex);
}

TEST_F(LayerPassTest, OnlyTheLowerSlotsCanCollideTableFilters)
{
    const CollisionId a = Add(Math::Vector2D(0, 0), 0, 0, 5); // slot 1 may meet group 5
    const CollisionId b = Add(Math::Vector2D(3, 0), 0, 5, 9); // slot 2 in group 5, may not meet group 0
    Move(a, Math::Vector2D(1, 0));
    Move(b, Math::Vector2D(4, 0));
    engine.Update(0.016f);
    // Slot 1's table allows group 5, so the pair is tested once, even though slot 2's table does
    // not allow group 0.
    EXPECT_EQ(Object(a).candidatesCount + Object(b).candidatesCount, 1);

    engine.Clear();
    engine.AddLayer();
    const CollisionId c = Add(Math::Vector2D(0, 0), 0, 5, 9); // now the group-5 object is the lower slot
    const CollisionId d = Add(Math::Vector2D(3, 0), 0, 0, 5);
    Move(c, Math::Vector2D(1, 0));
    Move(d, Math::Vector2D(4, 0));
    engine.Update(0.016f);
    // Now slot 1, in group 5, may not meet group 0, and slot 2's permission for group 5 does not
    // count.
    EXPECT_EQ(Object(c).candidatesCount + Object(d).candidatesCount, 0);
}

TEST_F(LayerPassTest, AStaticInSeveralCellsIsTestedOncePerObject)
{
    // A circle of radius 150 at the origin lies under the cells of its perimeter: relative
    // to the grid, columns 2 to 5 of row 4 along its top.
    const CollisionId circleId = AddStaticCircle(Math::Point2D(0, 0), 150, 77);
    // A geometric object gliding along row 4 from column 2 to column 4 meets the circle's top.
    const CollisionId mover = Add(Math::Vector2D(-150, 140), 1);
    // Relative to the origin the box spans x from 245 to 405 and y from 435 to 445, hence columns
    // 2 to 4 of row 4.
    Move(mover, Math::Vector2D(0, 140));
    engine.Update(0.016f);
    const DynamicObject& object = Object(mover);
    ASSERT_EQ(object.gridRowMin, 4);
    ASSERT_EQ(object.gridRowMax, 4);
    ASSERT_EQ(object.gridColumnMin, 2);
    ASSERT_EQ(object.gridColumnMax, 4);
    for (int column = 2; column <= 4; ++column) {
        ASSERT_EQ(engine.GetGrid(0)->Cell(column, 4).staticCircleSlots.Count(), 1) << column;
    }
    const CollisionResultPool& pool = *engine.GetResultPool(mover);
    // Three cells hold the circle, yet it is tested and reported once.
    ASSERT_EQ(pool.circleCount, 1);
    EXPECT_EQ(pool.circleResults[0].id, circleId);
    EXPECT_EQ(pool.circleResults[0].userId, 77u);

    engine.SetDynamicObjectCanCollid(mover, 0, false); // may not meet the circle's group
    Move(mover, Math::Vector2D(-150, 140));
    engine.Update(0.016f);
    // The pool holds only the latest update's results, so it is now empty.
    EXPECT_EQ(pool.circleCount, 0);
}

TEST_F(LayerPassTest, ObjectsWithoutAFrameAreLeftOut)
{
    const CollisionId a = Add(Math::Vector2D(0, 0));
    const CollisionId b = Add(Math::Vector2D(3, 0));
    // Selecting frame 4 leaves b without a usable frame.
    Object(b).SetCurrentCollisionFrame(4, 0, false, false);
    Move(a, Math::Vector2D(2, 0));
    Move(b, Math::Vector2D(40, 0));
    engine.Update(0.016f);
    // a overlaps b's start, yet b without a frame is no partner.
    EXPECT_EQ(Object(a).candidatesCount, 0);
    EXPECT_FALSE(engine.ObjectInCollision(a));
    EXPECT_FLOAT_EQ(Object(b).oldPosition.x, 3); // not closed
}

TEST_F(LayerPassTest, ObjectsOutsideTheGridUseTheBorderCells)
{
    // Both clamp into column 8 and row 6, where they share a cell, and their boxes, 6 apart,
    // overlap.
    const CollisionId a = Add(Math::Vector2D(2000, 2000));
    const CollisionId b = Add(Math::Vector2D(2006, 2000));
    Move(a, Math::Vector2D(2001, 2000));
    engine.Update(0.016f);
    EXPECT_EQ(Object(a).gridColumnMin, 8);
    EXPECT_EQ(Object(a).gridRowMax, 6);
    EXPECT_EQ(engine.GetResultPool(a)->rectangleCount, 1);
    EXPECT_EQ(engine.GetResultPool(b)->rectangleCount, 1);
}

TEST_F(LayerPassTest, ANonFinitePoseSkipsTheObjectUntilItIsValidAgain)
{
    const CollisionId a = Add(Math::Vector2D(0, 0));
    Add(Math::Vector2D(3, 0));
    // A step ending in NaN is skipped rather than swept.
    Move(a, Math::Vector2D(NAN, 0));
    engine.Update(0.016f);
    EXPECT_FALSE(engine.ObjectInCollision(a));
    Move(a, Math::Vector2D(1, 0));
    engine.Update(0.016f);
    engine.Update(0.016f);
    // After the NaN has been replaced and further updates have run, a finite step from 1 to 2
    // brings the box within reach of the one at 3 again.
    Move(a, Math::Vector2D(2, 0));
    engine.Update(0.016f);
    EXPECT_TRUE(engine.ObjectInCollision(a));
}

TEST_F(LayerPassTest, ASteadySceneAllocatesNothing)
{
    std::vector<CollisionId> ids;
    for (int k = 0; k < 40; ++k) {
        // Positions are scattered over the field, and the types alternate between box and
        // geometric.
        ids.push_back(Add(Math::Vector2D(static_cast<float>(k * 7 % 300 - 150), static_cast<float>(k * 13 % 200 - 100)),
                          static_cast<std::uint8_t>(k % 2)));
    }
    AddStaticSegment(Math::Point2D(-300, -50), Math::Point2D(300, -50));
    const auto frame = [&](int step) {
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const float phase = static_cast<float>((step + static_cast<int>(k)) % 20);
            Move(ids[k], Math::Vector2D(static_cast<float>(k * 7 % 300 - 150) + phase,
                                        static_cast<float>(k * 13 % 200 - 100)));
        }
        engine.Update(0.016f);
    };
    // The first 40 frames let every list and pool grow to what the scene needs.
    for (int step = 0; step < 40; ++step) {
        frame(step);
    }
    const std::size_t before = TestSupport::AllocationCount();
    // Repeating the same motions must reuse that room.
    for (int step = 0; step < 40; ++step) {
        frame(step);
    }
    EXPECT_EQ(TestSupport::AllocationCount(), before);
}

// The swept cases of single pairs, reached through the engine: the pass prepares the
// steps with their own sub-step counts, pairs the objects in the grid and files the
// results in both pools. Circles of radius 5, geometric objects.

TEST_F(LayerPassTest, ACircleMeetsARestingCircleAQuarterOfTheWay)
{
    const CollisionId mover = Add(Math::Vector2D(0, 0), 1);
    const CollisionId resting = Add(Math::Vector2D(15, 0), 1);
    // Radii of 5 and 5 touch at a centre distance of 10. So the mover stops at x = 5, a quarter of
    // its 20-unit step, and the contact point is x = 10.
    Move(mover, Math::Vector2D(20, 0));
    engine.Update(0.016f);
    const CollisionResultPool& moverPool = *engine.GetResultPool(mover);
    const CollisionResultPool& restingPool = *engine.GetResultPool(resting);
    ASSERT_EQ(moverPool.geometricCount, 1);
    ASSERT_EQ(restingPool.geometricCount, 1);
    const DGEO_C& moverRecord = moverPool.geometricResults[0];
    const DGEO_C& restingRecord = restingPool.geometricResults[0];
    EXPECT_EQ(moverRecord.id, resting);
    EXPECT_EQ(restingRecord.id, mover);
    ExpectPoint(moverRecord.contactPosition, 5, 0);
    // The resting circle reports its own position, with the normal pointing the other way.
    ExpectPoint(restingRecord.contactPosition, 15, 0);
    ASSERT_EQ(moverRecord.currentCirclesNumber, 1);
    ASSERT_EQ(restingRecord.currentCirclesNumber, 1);
    ExpectContact(moverRecord.circles[0], 0, 10, 0, -1, 0, 15);
    ExpectContact(restingRecord.circles[0], 0, 10, 0, 1, 0, 15);
}

TEST_F(LayerPassTest, HeadOnCirclesMeetAtTheEndOfTheStep)
{
    const CollisionId left = Add(Math::Vector2D(0, 0), 1);
    const CollisionId right = Add(Math::Vector2D(30, 0), 1);
    // Both end 10 apart, the sum of the radii, so they touch at x = 15 only at the end of the
    // step.
    Move(left, Math::Vector2D(10, 0));
    Move(right, Math::Vector2D(20, 0));
    engine.Update(0.016f);
    const CollisionResultPool& leftPool = *engine.GetResultPool(left);
    const CollisionResultPool& rightPool = *engine.GetResultPool(right);
    ASSERT_EQ(leftPool.geometricCount, 1);
    ASSERT_EQ(rightPool.geometricCount, 1);
    ExpectPoint(leftPool.geometricResults[0].contactPosition, 10, 0);
    ExpectPoint(rightPool.geometricResults[0].contactPosition, 20, 0);
    ASSERT_EQ(rightPool.geometricResults[0].currentCirclesNumber, 1);
    ExpectContact(rightPool.geometricResults[0].circles[0], 0, 15, 0, 1, 0, 0);
    ASSERT_EQ(leftPool.geometricResults[0].currentCirclesNumber, 1);
    ExpectContact(leftPool.geometricResults[0].circles[0], 0, 15, 0, -1, 0, 0);
}

TEST_F(LayerPassTest, AFallingCircleMeetsTheFrontOfAStaticSegmentOnly)
{
    const CollisionId segmentId = AddStaticSegment(Math::Point2D(-10, -10), Math::Point2D(10, -10));
    const CollisionId mover = Add(Math::Vector2D(0, 0), 1);
    // The circle's bottom reaches y = -10 when its centre is at -5.
    Move(mover, Math::Vector2D(0, -20));
    engine.Update(0.016f);
    const CollisionResultPool& pool = *engine.GetResultPool(mover);
    ASSERT_EQ(pool.lineSegmentCount, 1);
    const LNS_C& record = pool.lineSegmentResults[0];
    EXPECT_EQ(record.id, segmentId);
    ExpectPoint(record.contactPosition, 0, -5);
    ASSERT_EQ(record.numberOfIntersectedPoints, 1);
    ExpectContact(record, 0, 0, -10, 0, 1, 15);

    engine.Clear();
    engine.AddLayer();
    AddStaticSegment(Math::Point2D(10, -10), Math::Point2D(-10, -10)); // its front faces down
    const CollisionId fromBehind = Add(Math::Vector2D(0, 0), 1);
    Move(fromBehind, Math::Vector2D(0, -20));
    engine.Update(0.016f);
    // Coming from behind the segment's front, the fall meets nothing.
    EXPECT_FALSE(engine.ObjectInCollision(fromBehind));
}

TEST_F(LayerPassTest, ACircleMeetsAStaticCircleAQuarterOfTheWay)
{
    const CollisionId circleId = AddStaticCircle(Math::Point2D(15, 0), 5);
    const CollisionId mover = Add(Math::Vector2D(0, 0), 1);
    // The static circle of radius 5 at 15 is met once the gap falls to 10, with the mover at x =
    // 5.
    Move(mover, Math::Vector2D(20, 0));
    engine.Update(0.016f);
    const CollisionResultPool& pool = *engine.GetResultPool(mover);
    ASSERT_EQ(pool.circleCount, 1);
    const CIR_C& record = pool.circleResults[0];
    EXPECT_EQ(record.id, circleId);
    ExpectPoint(record.contactPosition, 5, 0);
    ASSERT_EQ(record.numberOfIntersectedPoints, 1);
    ExpectContact(record, 0, 10, 0, -1, 0, 15);
}

} // namespace LayerPassTests
