/*
 * Tests the result records (circle, geometric and tile-map records) and the per-object
 * CollisionResultPool. They cover the stock each starts with, growth by five when a commit fills a
 * list, and deep copies. They also cover what Reset clears and what it keeps. The last test covers
 * the GeometricRecordStock through which pools of one layer lend each other geometric records,
 * checking stock sizes and allocation counts. Each test builds its own records and pools, so no
 * state carries over between them.
 */
#include "tests/support/AllocationCounter.h"

#include "collision/Collision_ResultPool.h"

#include <gtest/gtest.h>

using namespace Collision2D;

TEST(ResultRecords, FreshRecordsHaveTheirStock)
{
    // A default record has no points and NoUserId in all four own circle and segment user-id
    // slots, the same state Reset returns committed records to below.
    const CIR_C circle;
    EXPECT_EQ(circle.numberOfIntersectedPoints, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(circle.myCircleUserId[k], NoUserId);
        EXPECT_EQ(circle.myLineSegmentUserId[k], NoUserId);
    }
    const DGEO_C geometric;
    // Geometric records start with five entries of each shape kind, and tile-map records with
    // twenty of each entry list, so the first commits need no allocation.
    EXPECT_EQ(geometric.lineSegments.size(), 5u);
    EXPECT_EQ(geometric.circles.size(), 5u);
    EXPECT_EQ(geometric.currentCirclesNumber, 0);
    const TMAP_C tileMap;
    EXPECT_EQ(tileMap.newEntries.size(), 20u);
    EXPECT_EQ(tileMap.staticEntries.size(), 20u);
}

TEST(ResultRecords, CommittingGrowsByTheDeltaWhenFull)
{
    DGEO_C geometric;
    // Five commits fill the five starting circle entries, and the fifth grows the buffer by five
    // to 10, so an entry always exists at the count; only the circle list grows.
    for (int k = 0; k < 5; ++k) {
        geometric.NextCircle();
    }
    EXPECT_EQ(geometric.currentCirclesNumber, 5);
    EXPECT_EQ(geometric.buffer_Circles, 10);
    EXPECT_EQ(geometric.circles.size(), 10u);
    EXPECT_EQ(geometric.lineSegments.size(), 5u);

    TMAP_C tileMap;
    // Twenty adds fill the twenty starting new entries, the list grows by five to 25, and each
    // entry keeps its index: the twentieth stays at 19.
    for (int k = 0; k < 20; ++k) {
        TMAP_DATA entry;
        entry.cellX = k;
        tileMap.AddNewEntry(entry);
    }
    EXPECT_EQ(tileMap.newEntries.size(), 25u);
    EXPECT_EQ(tileMap.newEntries[19].cellX, 19);
    EXPECT_EQ(tileMap.currentNewIdsNumber, 20u);
    // The static list keeps its own count, which the twenty new entries did not touch.
    TMAP_DATA_BASE staticEntry;
    staticEntry.id = 4;
    tileMap.AddStaticEntry(staticEntry);
    EXPECT_EQ(tileMap.staticEntries[0].id, 4);
    EXPECT_EQ(tileMap.currentStaticIdsNumber, 1u);
}

TEST(ResultRecords, CopiesOwnTheirContactLists)
{
    DGEO_C source;
    // Writing the copy's entry leaves the source's at 3, so a copied record holds its own entry
    // vectors.
    source.circles[0].userId = 3;
    DGEO_C copy = source;
    copy.circles[0].userId = 8;
    EXPECT_EQ(source.circles[0].userId, 3u);
}

TEST(ResultPool, FreshPoolAndGrowth)
{
    // A fresh pool has five records of each shape kind and twenty tile-map records, and reports no
    // collision while every count is 0.
    CollisionResultPool pool;
    EXPECT_EQ(pool.rectangleResults.size(), 5u);
    EXPECT_EQ(pool.geometricResults.size(), 5u);
    EXPECT_EQ(pool.circleResults.size(), 5u);
    EXPECT_EQ(pool.lineSegmentResults.size(), 5u);
    EXPECT_EQ(pool.tileMapResults.size(), 20u);
    EXPECT_FALSE(pool.InCollision());

    // As in the records, the fifth circle commit grows the capacity by five to 10; twenty tile-map
    // commits take that list from 20 to 25.
    for (int k = 0; k < 5; ++k) {
        pool.NextCIR_C();
    }
    EXPECT_EQ(pool.circleCount, 5);
    EXPECT_EQ(pool.circleCapacity, 10);
    EXPECT_EQ(pool.circleResults.size(), 10u);
    for (int k = 0; k < 20; ++k) {
        pool.NextTMAP_C();
    }
    EXPECT_EQ(pool.tileMapResults.size(), 25u);
    EXPECT_EQ(pool.tileMapCapacity, 25);
    EXPECT_TRUE(pool.InCollision());
}

TEST(ResultPool, ResetForgetsOwnUserIdsButKeepsTheRest)
{
    CollisionResultPool pool;
    // Record 0 gets own user ids, two points and a contact point before it is committed; Reset
    // must clear the ids and the point count but leave the contact point.
    CIR_C& circle = pool.CurrentCIR_C();
    circle.myCircleUserId[0] = 7;
    circle.myLineSegmentUserId[1] = 8;
    circle.numberOfIntersectedPoints = 2;
    circle.contactPoint[0] = Math::Point2D(3, 4);
    pool.NextCIR_C();
    DGEO_C& geometric = pool.CurrentDGEO_C();
    // Entry 3 lies inside the four counted circle entries; for an entry of a geometric record
    // Reset restores only the first own circle id, leaving slots 1 to 3 and the point count as
    // written.
    geometric.circles[3].myCircleUserId = {4, 5, 6, 7};
    geometric.circles[3].numberOfIntersectedPoints = 2;
    geometric.currentCirclesNumber = 4;
    pool.NextDGEO_C();
    pool.NextRectangleResult();
    pool.CurrentTMAP_C().AddNewEntry(TMAP_DATA());
    pool.NextTMAP_C();

    // Reset also sets each geometric record's entry counts and the tile map's new-entry count back
    // to 0.
    pool.Reset();

    EXPECT_FALSE(pool.InCollision());
    const CIR_C& resetCircle = pool.circleResults[0];
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(resetCircle.myCircleUserId[k], NoUserId);
        EXPECT_EQ(resetCircle.myLineSegmentUserId[k], NoUserId);
    }
    EXPECT_EQ(resetCircle.numberOfIntersectedPoints, 0);
    EXPECT_FLOAT_EQ(resetCircle.contactPoint[0].x, 3);
    const CIR_C& entry = pool.geometricResults[0].circles[3];
    EXPECT_EQ(entry.myCircleUserId[0], NoUserId);
    EXPECT_EQ(entry.myCircleUserId[1], 5);
    EXPECT_EQ(entry.myCircleUserId[3], 7);
    EXPECT_EQ(entry.numberOfIntersectedPoints, 2);
    EXPECT_EQ(pool.geometricResults[0].currentCirclesNumber, 0);
    EXPECT_EQ(pool.tileMapResults[0].currentNewIdsNumber, 0u);
}

TEST(ResultPool, ResetClearsARecordWrittenButNotCommitted)
{
    CollisionResultPool pool;
    // NextLNS_C commits record 0, so the write lands in record 1, the record at the count; Reset
    // clears it too, since writers reuse that record next.
    pool.NextLNS_C();
    pool.CurrentLNS_C().myLineSegmentUserId[2] = 11; // record 1, left uncommitted
    pool.Reset();
    EXPECT_EQ(pool.lineSegmentResults[1].myLineSegmentUserId[2], NoUserId);
}

// A sweep that finds an earlier contact starts its entries over at 0, so entries the step
// committed can lie beyond the final count; the next step must not find their ids.
TEST(ResultPool, ResetClearsEntriesCommittedBeyondTheFinalCount)
{
    CollisionResultPool pool;
    DGEO_C& record = pool.CurrentDGEO_C();
    // Seven commits push the circle entries past their five-entry stock to 10, then the counts are
    // wound back to 1 and 0, leaving entries 1 to 6 and line segment 0 committed beyond the final
    // counts.
    for (int k = 0; k < 7; ++k) {
        record.circles[static_cast<std::size_t>(k)].myCircleUserId[0] = 20 + k;
        record.NextCircle();
    }
    record.lineSegments[0].myLineSegmentUserId[0] = 30;
    record.NextLineSegment();
    record.currentCirclesNumber = 1;
    record.currentLineSegmentsNumber = 0;
    pool.NextDGEO_C();
    pool.Reset();
    // A second step that reaches fewer entries.
    pool.CurrentDGEO_C().circles[0].myCircleUserId[0] = 40;
    pool.CurrentDGEO_C().NextCircle();
    pool.Reset();
    const DGEO_C& reset = pool.geometricResults[0];
    // Every entry, including those beyond both steps' final counts, must come back with NoUserId.
    for (const CIR_C& entry : reset.circles) {
        EXPECT_EQ(entry.myCircleUserId[0], NoUserId);
    }
    EXPECT_EQ(reset.lineSegments[0].myLineSegmentUserId[0], NoUserId);
}

TEST(ResultPool, CopyIsDeep)
{
    CollisionResultPool pool;
    // Six commits pass the fifth, so the rectangle capacity is 10 when the pool is copied; the
    // copy must carry counts, capacities and the uncommitted circle record's user id.
    for (int k = 0; k < 6; ++k) {
        pool.NextRectangleResult();
    }
    pool.CurrentCIR_C().userId = 12;
    CollisionResultPool copy = pool;
    EXPECT_EQ(copy.rectangleCount, 6);
    EXPECT_EQ(copy.rectangleCapacity, 10);
    EXPECT_EQ(copy.rectangleResults.size(), 10u);
    EXPECT_EQ(copy.circleResults[0].userId, 12u);
    copy.circleResults[0].userId = 1;
    EXPECT_EQ(pool.circleResults[0].userId, 12u);
}

TEST(ResultPool, PoolsOfALayerLendEachOtherTheirGeometricRecords)
{
    GeometricRecordStock stock;
    CollisionResultPool first;
    CollisionResultPool second;
    // Sharing makes each pool keep only the record at its count of 0 and give its other four to
    // the stock: 2 x 4 = 8.
    first.ShareGeometricRecords(stock);
    second.ShareGeometricRecords(stock);
    EXPECT_EQ(first.geometricResults.size(), 1u); // each keeps the record at its count
    EXPECT_EQ(stock.Size(), 8u);

    for (int k = 0; k < 9; ++k) {
        // Each step writes an own id into the current record before committing it, so the records
        // this pool later gives back carry ids that Reset must clear.
        first.CurrentDGEO_C().circles[0].myCircleUserId[0] = 40 + k;
        first.CurrentDGEO_C().currentCirclesNumber = 1;
        first.NextDGEO_C();
    }
    EXPECT_EQ(first.geometricCount, 9);
    EXPECT_EQ(first.geometricCapacity, 10); // the capacity grows as for any pool
    EXPECT_EQ(first.geometricResults.size(), 10u);
    EXPECT_EQ(stock.Size(), 63u); // eight given, 64 made when it ran dry, nine lent
    first.Reset(); // keeps what its last step reached
    EXPECT_EQ(first.geometricResults.size(), 10u);
    first.Reset(); // a step without meetings: all but the record at the count go back
    EXPECT_EQ(first.geometricResults.size(), 1u);
    // 72 is 63 plus the nine records above the count that the second Reset returned.
    EXPECT_EQ(stock.Size(), 72u);

    // The second pool reaches a new maximum on records the first gave back, in their reset state.
    const std::size_t before = TestSupport::AllocationCount();
    // The second pool grows from one record to ten only by taking nine from the stock, so nothing
    // is allocated and the stock falls back to 63.
    for (int k = 0; k < 9; ++k) {
        second.NextDGEO_C();
    }
    EXPECT_EQ(TestSupport::AllocationCount(), before);
    EXPECT_EQ(stock.Size(), 63u);
    // Every borrowed record must be in the reset state, not holding the ids and counts the first
    // pool wrote into it.
    for (std::size_t k = 0; k < second.geometricResults.size(); ++k) {
        EXPECT_EQ(second.geometricResults[k].circles[0].myCircleUserId[0], NoUserId) << k;
        EXPECT_EQ(second.geometricResults[k].currentCirclesNumber, 0) << k;
    }

    CollisionResultPool copy = first; // a copy belongs to no layer
    // Twelve commits and two Resets on the unshared copy leave the stock at 63, and the copy keeps
    // every record it grew, so its record count equals its capacity.
    for (int k = 0; k < 12; ++k) {
        copy.NextDGEO_C();
    }
    copy.Reset();
    copy.Reset();
    EXPECT_EQ(stock.Size(), 63u);
    EXPECT_EQ(copy.geometricResults.size(), static_cast<std::size_t>(copy.geometricCapacity));
}
