/*
 * Checks the uniform grid that spreads static shapes and dynamic slots over cells. It covers how
 * points map to cells, which cells a segment or circle enters, and how the per-cell slot lists
 * grow. GameGrid builds 9 columns by 7 rows of 100-unit cells with its origin at (-400, -300). The
 * two helpers collect the cells whose circle or segment list is not empty. An allocation counter
 * checks that widening one cell's dynamic room also serves the other cells.
 */
#include "tests/support/AllocationCounter.h"

#include "collision/Collision_Grid.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace Collision2D;

namespace {

using CellSet = std::set<std::pair<int, int>>;

CollisionGrid GameGrid()
{
    CollisionGrid grid;
    // Rows 7 and columns 9 are passed along with the extents, and they match 600 / 100 + 1 and 800
    // / 100 + 1.
    grid.Set(Math::Vector2D(-400, -300), 800, 600, 7, 9, 100);
    return grid;
}

CellSet CircleCells(const CollisionGrid& grid)
{
    CellSet cells;
    for (int c = 0; c < grid.GetColumns(); ++c) {
        for (int r = 0; r < grid.GetRows(); ++r) {
            if (grid.Cell(c, r).staticCircleSlots.Count() > 0) {
                cells.insert({c, r});
            }
        }
    }
    return cells;
}

CellSet SegmentCells(const CollisionGrid& grid)
{
    CellSet cells;
    for (int c = 0; c < grid.GetColumns(); ++c) {
        for (int r = 0; r < grid.GetRows(); ++r) {
            if (grid.Cell(c, r).staticLineSegmentSlots.Count() > 0) {
                cells.insert({c, r});
            }
        }
    }
    return cells;
}

} // namespace

TEST(Grid, GetCellTruncatesThenClamps)
{
    const CollisionGrid grid = GameGrid();
    const struct {
        float x;
        float y;
        int column;
        int row;
    } cases[] = {{-400, -300, 0, 0}, {399.9f, 299.9f, 7, 5}, {1000, -1000, 8, 0}, {-450, -300, 0, 0},
                 {-1e30f, 1e30f, 0, 6}, {NAN, NAN, 0, 0}, {INFINITY, -INFINITY, 8, 0}};
    // Each point is measured from the origin, divided by 100 and truncated, then clamped into
    // columns 0 to 8 and rows 0 to 6. For example, 399.9 gives 799.9 / 100 = 7, 1000 gives 14 and
    // clamps to 8, and NaN lands in cell (0, 0).
    for (const auto& c : cases) {
        int column = -1;
        int row = -1;
        grid.GetCell(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, c.row) << c.y;
    }
}

TEST(Grid, SetKeepsAtLeastOneCell)
{
    CollisionGrid grid;
    // Zero extents and cell size, zero rows and -3 columns still leave a single cell, and every
    // point maps to it.
    grid.Set(Math::Vector2D(0, 0), 0, 0, 0, -3, 0);
    EXPECT_EQ(grid.GetRows(), 1);
    EXPECT_EQ(grid.GetColumns(), 1);
    int column = -1;
    int row = -1;
    grid.GetCell(5, 5, column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
}

TEST(Grid, StaticSegmentsEnterTheCellsTheyTouch)
{
    struct Case {
        Math::Point2D a;
        Math::Point2D b;
        CellSet cells;
    };
    // Points are relative to the grid origin, where row 0 covers y from 0 to 100.
    const Case cases[] = {
        {{50, 100}, {150, 100}, {{0, 1}, {1, 1}}},                // lies on the top edges of row 0
        {{-50, 50}, {250, 50}, {{0, 0}, {1, 0}, {2, 0}}},         // crosses left edges, ends in (2, 0)
        {{-500, 50}, {-450, 60}, {}},                             // wholly left of the grid
        {{1000, 50}, {1200, 60}, {}},                             // wholly right
        {{10, 10}, {290, 190}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}}, // a diagonal
    };
    for (const Case& c : cases) {
        CollisionGrid grid = GameGrid();
        const Math::Vector2D origin(-400, -300);
        // Each segment is shifted into world space and inserted into a fresh grid.
        grid.InsertStaticLineSegment(Math::LineSegment2D(c.a + origin, c.b + origin), 1);
        EXPECT_EQ(SegmentCells(grid), c.cells) << c.a.x << "," << c.a.y;
    }
}

TEST(Grid, StaticCirclesEnterOnlyTheCellsUnderTheirPerimeter)
{
    CollisionGrid small = GameGrid();
    // Relative to the origin the centre is (150, 150), inside cell (1, 1), and a radius of 10
    // keeps the whole perimeter in that cell.
    small.InsertStaticCircle(Math::Circle2D(Math::Point2D(-250, -150), 10), 1);
    EXPECT_EQ(CircleCells(small), (CellSet{{1, 1}}));

    CollisionGrid ring = GameGrid();
    ring.InsertStaticCircle(Math::Circle2D(Math::Point2D(0, 0), 250), 2);
    // Centred on the corner of cells (3, 2) to (4, 3): the ring of the twenty cells its
    // perimeter crosses, none of the twelve cells wholly inside it.
    const CellSet ringCells{{2, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 1}, {2, 1}, {5, 1}, {6, 1}, {1, 2}, {6, 2},
                            {1, 3}, {6, 3}, {1, 4}, {2, 4}, {5, 4}, {6, 4}, {2, 5}, {3, 5}, {4, 5}, {5, 5}};
    EXPECT_EQ(CircleCells(ring), ringCells);
    EXPECT_EQ(ring.Cell(6, 3).staticCircleSlots[0], 2);

    CollisionGrid outside = GameGrid();
    // Relative x 2400 clamps to column 8. Relative y 300 is the edge between rows 2 and 3, and the
    // circle spans 290 to 310, so it enters both.
    outside.InsertStaticCircle(Math::Circle2D(Math::Point2D(2000, 0), 10), 3);
    EXPECT_EQ(CircleCells(outside), (CellSet{{8, 2}, {8, 3}})); // clamped into the border column
}

TEST(Grid, SlotListsGrowByTenAndStaticsStayUnique)
{
    CollisionGrid grid = GameGrid();
    for (int slot = 1; slot <= 11; ++slot) {
        // Eleven slots pass the first block of ten, so the room grows to 20.
        grid.AddDynamicObject(2, 2, slot);
    }
    const CellSlotList& list = grid.Cell(2, 2).dynamicObjectSlots;
    EXPECT_EQ(list.Count(), 11);
    EXPECT_EQ(list.Capacity(), 20u);
    EXPECT_EQ(list[9], 10);
    // Dynamic lists accept a duplicate slot; the static lists below do not.
    grid.AddDynamicObject(2, 2, 3);
    EXPECT_EQ(list.Count(), 12);
    // Clearing keeps the capacity for the next frame.
    grid.ClearDynamicObjects(2, 2);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 20u);

    // Both calls name cell (8, 0) and slot 4, so the slot is stored once.
    grid.AddStaticCircle(20, -5, 4); // clamped to (8, 0)
    grid.AddStaticCircle(8, 0, 4);
    EXPECT_EQ(grid.Cell(8, 0).staticCircleSlots.Count(), 1);
}

TEST(Grid, ACellOutgrowingTheDynamicRoomWidensItForEveryCell)
{
    CollisionGrid grid = GameGrid();
    for (int slot = 1; slot <= 40; ++slot) {
        grid.AddDynamicObject(1, 1, slot);
    }
    // Cell (1, 1) has already widened the room to 40, so filling another cell to 40 allocates
    // nothing.
    const std::size_t before = TestSupport::AllocationCount();
    for (int slot = 1; slot <= 40; ++slot) {
        grid.AddDynamicObject(5, 3, slot);
    }
    EXPECT_EQ(TestSupport::AllocationCount(), before);
    EXPECT_EQ(grid.Cell(5, 3).dynamicObjectSlots.Capacity(), 40u); // still counted in steps of ten
    EXPECT_EQ(grid.Cell(5, 3).dynamicObjectSlots[39], 40);
}

TEST(Grid, SegmentAgainstSegmentForTheGrid)
{
    using S = Math::LineSegment2D;
    // The result is true for a crossing or for a segment lying within the other. It is false for
    // disjoint, parallel or partly overlapping segments.
    EXPECT_TRUE(SegmentCrossesOrContains(S({0, 0}, {10, 0}), S({5, -5}, {5, 5})));
    EXPECT_FALSE(SegmentCrossesOrContains(S({0, 0}, {10, 0}), S({15, -5}, {15, 5})));
    EXPECT_FALSE(SegmentCrossesOrContains(S({0, 0}, {10, 0}), S({0, 1}, {10, 1})));
    EXPECT_TRUE(SegmentCrossesOrContains(S({0, 0}, {10, 0}), S({2, 0}, {4, 0})));
    EXPECT_TRUE(SegmentCrossesOrContains(S({2, 0}, {4, 0}), S({0, 0}, {10, 0})));
    EXPECT_FALSE(SegmentCrossesOrContains(S({0, 0}, {10, 0}), S({5, 0}, {15, 0}))); // partial overlap
    EXPECT_FALSE(SegmentCrossesOrContains(S({0, 0}, {10, 0}), S({12, 0}, {20, 0})));
}
