/*
 * Exercises TileMap from reading to collision. Its text format is read from memory or disk with
 * either line ending, and broken, cut or garbled text is refused while the map loaded before stays
 * as it was. Tiles are animated, and the map is placed and cloned. A DynamicObject's bounding
 * rectangle and hot spot are collided against used cells. Collision tests build their map with
 * SmallMap, which loads the text, sets the bounding rectangle and calls Update(0). They move the
 * fixture's object with Step, which runs PrepareStep before any collide call reads the step.
 * Results are read back from the first tile map record in the object's resultPool.
 */
#include "TestActors.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_TileMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Collision2D;
using CollisionTests::TestActor;

namespace {

// The example map whose contents ExpectExampleMap checks: a 20 x 15 grid of 32-unit cells, two
// tiles, and two used cells, (0, 0) with tile 0 and (5, 0) with tile 1. The failure tests derive
// their broken files from it by replacing single fields.
const char* const kExampleFile = "LLL20\nLLL15\nLLLLL32\nLLLLLLLLLLLL2\nT0\nLLLLL2\nLLLLLLLLLLL0.5 0.5\n"
                                "LLLLLLLLLLLLL3 4\nLLLL1 2\n\nT1\nLLLLL1\nLLLLLLLLLLL1\nLLLLLLLLLLLLL7\nLLLL9\n\n"
                                "LLLLLLLLLLLL2\n(0,0,0)\n(5,0,1)\n";

// The reader is given an explicit length, so an embedded '\0' in the garbled tests still counts as
// text, and each truncated copy ends at its size.
bool Load(TileMap& map, const std::string& text)
{
    return map.ReadInformationFromText(text.data(), text.size());
}

// Puts '\r' before every '\n', so "a\nb" becomes "a\r\nb" and a text that ends in '\n' ends in
// "\r\n".
std::string WithCarriageReturns(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

// Width and height are the column and row counts times the cell size: 20 x 32 = 640 and 15 x 32 =
// 480. The failure tests call this after a refused load to show the map still holds the example.
void ExpectExampleMap(const TileMap& map)
{
    EXPECT_EQ(map.NumberOfColumns(), 20);
    EXPECT_EQ(map.NumberOfRows(), 15);
    EXPECT_EQ(map.Dimension(), 32);
    EXPECT_EQ(map.Width(), 640);
    EXPECT_EQ(map.Height(), 480);
    ASSERT_EQ(map.tiles.size(), 2u);
    int used = 0;
    for (const Cell& cell : map.cells) {
        used += cell.isUsed ? 1 : 0;
    }
    EXPECT_EQ(used, 2);
    EXPECT_TRUE(map.GetCellUsed(0, 0));
    EXPECT_TRUE(map.GetCellUsed(5, 0));
    EXPECT_EQ(map.GetCell(0, 0).myTileIndex, 0);
    EXPECT_EQ(map.GetCell(5, 0).Id(), 9);
    EXPECT_EQ(map.GetCell(0, 0).Id(), 1);
    EXPECT_EQ(map.tiles[0].frameImages[1], 4);
    EXPECT_FLOAT_EQ(map.tiles[0].frameDurations[0], 0.5f);
}

// A map of 10 x 10 cells of 10 units at the origin, with the given cells used by tile 0 (id 7).
TileMap SmallMap(std::initializer_list<std::pair<int, int>> used)
{
    // One tile with one frame. The count of used cells is appended below, followed by one
    // "(column,row,0)" line per cell.
    std::string text = "LLL10\nLLL10\nLLLLL10\nLLLLLLLLLLLL1\nT0\nLLLLL1\nLLLLLLLLLLL1\nLLLLLLLLLLLLL1\nLLLL7\n\n";
    text += "LLLLLLLLLLLL" + std::to_string(used.size()) + "\n";
    for (const auto& [column, row] : used) {
        text += "(" + std::to_string(column) + "," + std::to_string(row) + ",0)\n";
    }
    TileMap map;
    // A refused text marks the calling test as failed through this check inside the helper.
    EXPECT_TRUE(Load(map, text));
    // The placement test shows the right side of this rectangle at 100 from the position.
    // Update(0) makes currentBoundingRectangle follow the position, which happens only at an
    // update. With no elapsed time, it advances no tile.
    map.SetBoundingRectangle(100, 0, 100, 0);
    map.Update(0);
    return map;
}

} // namespace

// After two updates of 0.3, the 0.6 seconds pass tile 0's first frame duration of 0.5, so cell (0,
// 0) moves from id 1 to id 2.
TEST(TileMapFile, ReadsTheExampleInBothLineEndings)
{
    TileMap lf;
    ASSERT_TRUE(Load(lf, kExampleFile));
    ExpectExampleMap(lf);
    TileMap crlf;
    ASSERT_TRUE(Load(crlf, WithCarriageReturns(kExampleFile)));
    ExpectExampleMap(crlf);
    lf.Update(0.3f);
    lf.Update(0.3f);
    EXPECT_EQ(lf.GetCell(0, 0).Id(), 2);
}

TEST(TileMapFile, ReadsFromADiskFileAndIgnoresAMissingOne)
{
    const std::string path = ::testing::TempDir() + "tile_map_test.txt";
    // Binary mode writes the line feeds unchanged, so the reader sees the LF form.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(kExampleFile, file);
    std::fclose(file);
    TileMap map;
    EXPECT_TRUE(map.ReadInformation(path.c_str()));
    ExpectExampleMap(map);
    // A missing file returns false, and the loaded map still passes ExpectExampleMap.
    EXPECT_FALSE(map.ReadInformation((path + ".missing").c_str()));
    ExpectExampleMap(map);
    std::remove(path.c_str());
}

TEST(TileMapFile, BrokenFilesFailAndLeaveTheMapUnchanged)
{
    const std::string example = kExampleFile;
    // Replaces the first occurrence of from. Every from below occurs in the example, so find does
    // not return npos here.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = example;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The last case asks for 20 x 13108 = 262160 cells, just over 512 x 512 = 262144.
    const std::string broken[] = {
        "",
        example.substr(0, 40),
        example.substr(0, example.size() - 9),              // the last used cell is cut
        replace("LLLLL32", "LLLLL0"),                          // cell size 0
        replace("LLL20", "LLL-3"),                             // negative columns
        replace("(5,0,1)", "(20,0,1)"),                        // column outside the grid
        replace("(5,0,1)", "(5,0,2)"),                         // tile index outside the tiles
        replace("LLLLL1\nLLLLLLLLLLL1\nLLLLLLLLLLLLL7\nLLLL9\n\n",
                "LLLLL0\n" + std::string(11 + 13 + 4, 'L') + "\n"), // a used tile without frames
        replace("LLLLLLLLLLLL2\n(", "LLLLLLLLLLLL3\n("),       // more cells announced than given
        replace("LLL15", "LLL123456789012345"),                // a field longer than 11 characters
        replace("LLLLLLLLLLLL2\nT0", "LLLLLLLLLLLL99999\nT0"), // more tiles than the file holds
        replace("LLL15", "LLL13108"),                          // 20 x 13108 cells: past 512 x 512
    };
    // Each case first loads the example into a fresh map, so ExpectExampleMap after the refused
    // load shows the failure changed nothing.
    for (const std::string& text : broken) {
        TileMap map;
        ASSERT_TRUE(Load(map, kExampleFile));
        EXPECT_FALSE(Load(map, text)) << text;
        ExpectExampleMap(map);
    }
}

TEST(TileMapFile, TheLastLineMayLackItsLineFeed)
{
    std::string text = kExampleFile;
    // Drops the final '\n', so the text ends right after the last ')'.
    text.pop_back();
    TileMap map;
    EXPECT_TRUE(Load(map, text));
}

// A file cut anywhere before its last line is complete fails, in either line ending, and
// leaves the map as it was.
TEST(TileMapFile, EveryTruncationFails)
{
    for (const std::string& text : {std::string(kExampleFile), WithCarriageReturns(kExampleFile)}) {
        // lastLineEnd is the index of the last line's terminator: size - 1 for LF, and size - 2
        // for CRLF, where text[size - 2] is '\r'. Every tried prefix lacks at least that final
        // ')'. The prefix of exactly lastLineEnd characters is the file without its line ending,
        // which TheLastLineMayLackItsLineFeed accepts.
        const std::size_t lastLineEnd = text.size() - (text[text.size() - 2] == '\r' ? 2 : 1);
        TileMap map;
        for (std::size_t length = 0; length < lastLineEnd; ++length) {
            // Reloaded every round, so each prefix is checked against a map that holds the
            // example.
            ASSERT_TRUE(Load(map, kExampleFile));
            EXPECT_FALSE(Load(map, text.substr(0, length))) << length;
            ExpectExampleMap(map);
        }
    }
}

// Any one character replaced by another is read or refused, never read past the text.
// A refused file leaves the map as it was.
TEST(TileMapFile, GarbledFilesAreReadOrRefusedCleanly)
{
    const std::string example = kExampleFile;
    TileMap map;
    // Eight replacement characters are tried at every position, including '\0' and both line-break
    // characters. An accepted file is not checked further; a refused one must leave the example in
    // the map.
    for (const char garbage : {'\0', '\n', '\r', '(', ',', '-', '9', 'x'}) {
        for (std::size_t k = 0; k < example.size(); ++k) {
            std::string text = example;
            text[k] = garbage;
            // Reloading the example each time keeps an accepted garbled file from becoming the
            // base of the next check.
            ASSERT_TRUE(Load(map, example));
            if (!Load(map, text)) {
                ExpectExampleMap(map);
            }
        }
    }
}

// Frames last 0.5. After 0.3 the tile stays on frame 0; after another 0.3 it turns to frame 1 and
// elapsed restarts at 0 rather than keeping the extra 0.1. Update(10) advances only one frame,
// wrapping to 0, and a deactivated tile does not move.
TEST(Tiles, AnimateOneFrameAtMostPerUpdate)
{
    const std::int32_t images[] = {3, 4};
    const float durations[] = {0.5f, 0.5f};
    const std::uint8_t ids[] = {1, 2};
    Tile tile;
    tile.Initialize(2, images, durations, ids);
    tile.Update(0.3f);
    EXPECT_EQ(tile.currentFrame, 0);
    tile.Update(0.3f);
    EXPECT_EQ(tile.currentFrame, 1);
    EXPECT_EQ(tile.elapsed, 0.0f);
    tile.Update(10.0f);
    EXPECT_EQ(tile.currentFrame, 0);
    tile.isActivated = false;
    tile.Update(10.0f);
    EXPECT_EQ(tile.currentFrame, 0);

    Tile single;
    single.Initialize(1, images, durations, ids);
    single.Update(10.0f);
    // A single-frame tile stays on its one id. A default tile and a default cell both report 255,
    // and a default cell's image is 0.
    EXPECT_EQ(single.CurrentId(), 1);
    const Tile empty;
    EXPECT_EQ(empty.CurrentId(), 255);
    const Cell bare;
    EXPECT_EQ(bare.Id(), 255);
    EXPECT_EQ(bare.MyImage(), 0);
}

// SetCenter(10, 0) moves position.x from 100 to 90, and SetPosition(100, 100) keeps 90, so the
// stored position is the given point minus the centre. The current rectangle reaches 90 + 100 =
// 190 only after Update.
TEST(TileMapPlacement, CentreAndPositionAndCells)
{
    TileMap map = SmallMap({});
    map.position = Math::Vector2D(100, 100);
    map.SetCenter(Math::Vector2D(10, 0));
    EXPECT_FLOAT_EQ(map.position.x, 90);
    map.SetPosition(Math::Vector2D(100, 100));
    EXPECT_FLOAT_EQ(map.position.x, 90);
    EXPECT_FLOAT_EQ(map.currentBoundingRectangle.right, 100); // follows only at the next update
    map.Update(0);
    EXPECT_FLOAT_EQ(map.currentBoundingRectangle.right, 190);

    int column = 0;
    int row = 0;
    // 85 falls in column 0 and 75 in column -1. A huge or NaN coordinate yields indices that
    // IsInside rejects, and GetCellUsed returns false for columns -1 and 10, outside the 10-column
    // grid.
    map.CellOfPoint(Math::Point2D(90 - 5, 100), column, row);
    EXPECT_EQ(column, 0);
    map.CellOfPoint(Math::Point2D(90 - 15, 100), column, row);
    EXPECT_EQ(column, -1);
    map.CellOfPoint(Math::Point2D(1e30f, NAN), column, row);
    EXPECT_FALSE(map.IsInside(column, row));
    EXPECT_FALSE(map.GetCellUsed(-1, 0));
    EXPECT_FALSE(map.GetCellUsed(10, 0));
}

TEST(TileMapPlacement, ACopyHasTheShapeButFreshTilesAndCells)
{
    TileMap source;
    ASSERT_TRUE(Load(source, kExampleFile));
    source.SetZCollision(4);
    source.position = Math::Vector2D(3, 4);
    // The copy keeps the grid size, z group and position and gets a new mapId, but its cells are
    // unused and its two tiles have no frames.
    const auto copy = source.Clone();
    EXPECT_NE(copy->mapId, source.mapId);
    EXPECT_EQ(copy->NumberOfColumns(), 20);
    EXPECT_EQ(copy->zGroup, 4);
    EXPECT_FLOAT_EQ(copy->position.y, 4);
    EXPECT_FALSE(copy->GetCellUsed(0, 0));
    EXPECT_EQ(copy->tiles.size(), 2u);
    EXPECT_EQ(copy->tiles[0].frameCount, 0);
}

namespace {

// An object with a 10 x 10 box and one hot spot at its centre, moved from one place to another.
class TileMapCollideTest : public ::testing::Test {
protected:
    // The frame's rectangle runs 4 units each side of the object, so at (25, 25) the box spans 21
    // to 29; the hot spot sits at the object's point.
    void SetUp() override
    {
        CollisionFrame& frame = test.AddFrame();
        frame.SetBoundingRectangle(QelRect(4, -4, 4, -4), false);
        frame.AddCollisionHotSpot(Math::Point2D(0, 0), false);
        object.AddCollisionData(&test.actor, 0, 0);
    }

    // Only the positions change. PrepareStep then builds the step that the collide calls read.
    void Step(const Math::Point2D& from, const Math::Point2D& to)
    {
        object.SetOldPosition(from);
        object.SetPosition(to);
        object.PrepareStep();
    }

    // The first tile map record in the object's pool, where these tests expect the map's results.
    const TMAP_C& Record() const { return object.resultPool.tileMapResults[0]; }

    TestActor test;
    DynamicObject object;
};

} // namespace

TEST_F(TileMapCollideTest, RestingRectangleReportsItsEdgesBottomTopLeftRight)
{
    // Eight used cells ring the free cell (2, 2), which the resting box at 25 fits inside.
    TileMap map = SmallMap({{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}});
    Step(Math::Point2D(25, 25), Math::Point2D(25, 25)); // box 21..29 lies in cell (2, 2)
    EXPECT_FALSE(map.CollideBoundingRectangle(object));

    Step(Math::Point2D(20, 20), Math::Point2D(20, 20)); // box 16..24 covers cells 1..2
    ASSERT_TRUE(map.CollideBoundingRectangle(object));
    const TMAP_C& record = Record();
    EXPECT_EQ(record.currentNewIdsNumber, 0u);
    // With the box at 16..24 over cells 1..2, the bottom edge meets used cells (1, 1) and (2, 1),
    // the top edge only (1, 2), the left edge (1, 1) and (1, 2), and the right edge (2, 1). That
    // gives six entries in that side order, all with tile id 7.
    ASSERT_EQ(record.currentStaticIdsNumber, 6u);
    EXPECT_EQ(record.staticEntries[0].collisionSide, TileSideBottom);
    EXPECT_EQ(record.staticEntries[0].cellX, 1);
    EXPECT_EQ(record.staticEntries[1].cellX, 2);
    EXPECT_EQ(record.staticEntries[2].collisionSide, TileSideTop);
    EXPECT_EQ(record.staticEntries[2].cellY, 2);
    EXPECT_EQ(record.staticEntries[3].collisionSide, TileSideLeft);
    EXPECT_EQ(record.staticEntries[5].collisionSide, TileSideRight);
    EXPECT_EQ(record.staticEntries[0].id, 7);
}

TEST_F(TileMapCollideTest, MovingRightIntoAUsedColumnGivesNewEntries)
{
    TileMap map = SmallMap({{3, 2}});
    Step(Math::Point2D(24, 25), Math::Point2D(28, 25)); // right edge 28 -> 32 enters column 3
    ASSERT_TRUE(map.CollideBoundingRectangle(object));
    const TMAP_C& record = Record();
    // Entering column 3 gives one new entry on the cell's right side. Its position puts the box
    // flush with the face, and its normal points back along -x.
    ASSERT_EQ(record.currentNewIdsNumber, 1u);
    const TMAP_DATA& entry = record.newEntries[0];
    EXPECT_EQ(entry.collisionSide, TileSideRight);
    EXPECT_EQ(entry.cellX, 3);
    EXPECT_EQ(entry.cellY, 2);
    EXPECT_FLOAT_EQ(entry.normal.x, -1);
    EXPECT_FLOAT_EQ(entry.position.x, 26); // its right edge (x + 4) touches the face at 30
    EXPECT_FLOAT_EQ(entry.position.y, 25);
    // The box is one row high: the cell lies on its top and bottom edges too.
    ASSERT_EQ(record.currentStaticIdsNumber, 2u);
    EXPECT_EQ(record.staticEntries[0].collisionSide, TileSideTop);
    EXPECT_EQ(record.staticEntries[1].collisionSide, TileSideBottom);
}

TEST_F(TileMapCollideTest, CollideCommitsOnlyWhatItFound)
{
    TileMap map = SmallMap({{3, 2}});
    map.mapId = 4; // as the layer numbers the map it stores in slot 4
    Step(Math::Point2D(55, 55), Math::Point2D(56, 55));
    // Far from the used cell nothing is committed, so tileMapCount stays 0. The hit below commits
    // one record whose id decodes to the tile map kind, the map's slot 4 and the layer 2 passed to
    // Collide.
    map.Collide(object, 2);
    EXPECT_EQ(object.resultPool.tileMapCount, 0);
    Step(Math::Point2D(24, 25), Math::Point2D(28, 25));
    map.Collide(object, 2);
    ASSERT_EQ(object.resultPool.tileMapCount, 1);
    const DecodedCollisionId id = DecodeCollisionId(Record().id);
    EXPECT_EQ(id.kind, KindTileMap);
    EXPECT_EQ(id.slot, 4);
    EXPECT_EQ(id.layer, 2);
}

TEST_F(TileMapCollideTest, HotSpots)
{
    TileMap map = SmallMap({{2, 2}, {3, 3}});
    object.SetBoundingRectangleCheckingTileMap(false);

    Step(Math::Point2D(25, 25), Math::Point2D(26, 26)); // stays over a used cell
    ASSERT_TRUE(map.CollideHotSpots(object));
    EXPECT_EQ(Record().currentStaticIdsNumber, 1u);
    EXPECT_EQ(Record().staticEntries[0].collisionSide, TileSideNone);

    object.resultPool.Reset();
    Step(Math::Point2D(15, 55), Math::Point2D(16, 56)); // stays over a free cell
    EXPECT_FALSE(map.CollideHotSpots(object));

    object.resultPool.Reset();
    Step(Math::Point2D(25, 25), Math::Point2D(35, 35)); // through the corner (30, 30) exactly
    ASSERT_TRUE(map.CollideHotSpots(object));
    ASSERT_EQ(Record().currentNewIdsNumber, 1u);
    // Entering cell (3, 3) through its corner gives the combined side RightTop and a normal of -1
    // on both axes.
    EXPECT_EQ(Record().newEntries[0].collisionSide, TileSideRightTop);
    EXPECT_FLOAT_EQ(Record().newEntries[0].normal.x, -1);
    EXPECT_FLOAT_EQ(Record().newEntries[0].normal.y, -1);

    object.resultPool.Reset();
    Step(Math::Point2D(-50, 25), Math::Point2D(-40, 25)); // outside: counts as the border cell (0, 2)
    EXPECT_FALSE(map.CollideHotSpots(object));
    TileMap border = SmallMap({{0, 2}});
    // The point left of the grid is checked as the border cell (0, 2), which is free in map and
    // used in border. The object's prepared step from the line above is reused.
    EXPECT_TRUE(border.CollideHotSpots(object));
}

TEST_F(TileMapCollideTest, CellQueriesByDirection)
{
    TileMap map = SmallMap({{2, 3}, {3, 2}});
    // From (25, 25), in the free cell (2, 2), directions 1 and 4 give id 7 from the used
    // neighbours. Directions 2, 0 and 9 give 255, as does direction 2 from (25, 5).
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(25, 25), 1), 7);
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(25, 25), 4), 7);
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(25, 25), 2), 255);
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(25, 25), 0), 255);
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(25, 25), 9), 255);
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(25, 5), 2), 255);

    Step(Math::Point2D(25, 25), Math::Point2D(25, 25));
    std::vector<std::uint8_t> ids{1, 2, 3};
    // The id list is replaced, not appended to. The earlier {1, 2, 3} is gone, leaving nothing for
    // the rectangle over the free cell and {7} for the hot spot with direction 1.
    map.GetCollidedCellsIDWithBoundingRectangle(object, 5, ids);
    EXPECT_TRUE(ids.empty()); // the box covers only cell (2, 2)
    map.GetCollidedCellsIDWithHotSpots(object, 1, ids);
    EXPECT_EQ(ids, std::vector<std::uint8_t>{7});
}

TEST_F(TileMapCollideTest, AMapWithoutCellsReportsNothing)
{
    // A default map with no cells reports nothing from every collide call, whether sub-stepped
    // with 0.25 or 0, and its id query gives 255.
    TileMap map;
    Step(Math::Point2D(0, 0), Math::Point2D(5, 5));
    EXPECT_FALSE(map.CollideBoundingRectangle(object));
    EXPECT_FALSE(map.CollideHotSpots(object));
    EXPECT_FALSE(map.CollideBoundingRectangleSubStepped(object, 0.25f));
    EXPECT_FALSE(map.CollideBoundingRectangleSubStepped(object, 0.0f));
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(0, 0), 1), 255);
}

TEST_F(TileMapCollideTest, SubSteppedRectangleFindsTheEnteredColumn)
{
    TileMap map = SmallMap({{3, 2}});
    Step(Math::Point2D(24, 25), Math::Point2D(28, 25));
    // The same move as in MovingRightIntoAUsedColumnGivesNewEntries, here with 0.25 as the
    // argument. The new entry's normal.x is +1, where CollideBoundingRectangle gave -1.
    ASSERT_TRUE(map.CollideBoundingRectangleSubStepped(object, 0.25f));
    ASSERT_GE(Record().currentNewIdsNumber, 1u);
    EXPECT_EQ(Record().newEntries[0].collisionSide, TileSideRight);
    EXPECT_FLOAT_EQ(Record().newEntries[0].normal.x, 1);
}
