/*
 * Tests the reading of static collision text. A file holds a counted list of segments and then a
 * counted list of circles. Each record is comma-separated numbers ending in a z group and, in one
 * form, an id. ParseStaticCollision is checked on raw text. The Layer reading methods are checked
 * on files written beside the test: the shapes must reach the layer's collision data, an
 * unreadable file must add nothing, and the offset form must move the points and hand the shapes
 * back.
 */
#include "tests/zorvex/GameFixture.h"

#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_StaticCollisionFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace ZorvexTests {
namespace {

using Zorvex::ParseStaticCollision;

// One parse case: a label for failure messages, the text, and the segment and circle counts it
// must yield.
struct FileCase {
    const char* name;
    const char* text;
    std::size_t segments;
    std::size_t circles;
};

// Good files read whole; broken ones keep the shapes before the break.
const FileCase kFileCases[] = {
    {"empty counts", "Segments 0 Circles 0", 0, 0},
    {"commas without spaces", "S 1 1,2,3,4,5,6 C 1 7,8,9,10,11", 1, 1},
    {"commas with spaces", "S 1 1 , 2 , 3 , 4 , 5 , 6 C 1 7 , 8 , 9 , 10 , 11", 1, 1},
    {"CRLF lines", "S\r\n2\r\n1,2,3,4,5,6\r\n-1.5e1,2,3,4,5,7\r\nC\r\n0\r\n", 2, 0},
    {"signed numbers", "S 1 +1,-2,.5,4.,-0,+6 C 0", 1, 0},
    {"missing file text", "", 0, 0},
    {"no segment count", "S", 0, 0},
    {"garbled count", "S x1 1,2,3,4,5,6", 0, 0},
    {"negative segment count", "S -3 C 1 7,8,9,10,11", 0, 1},
    {"record breaks off", "S 2 1,2,3,4,5,6 1,2,3 C 1 7,8,9,10,11", 1, 0},
    {"missing separator at the end", "S 1 1,2,3,4,5", 0, 0},
    {"garbled value", "S 2 1,2,3,4,5,6 1,a,3,4,5,6", 1, 0},
    {"id not a number", "S 1 1,2,3,4,5,x C 0", 0, 0},
    {"infinite value", "S 1 1,2,inf,4,5,6", 0, 0},
    {"value out of float range", "S 1 1e99,2,3,4,5,6", 0, 0},
    {"z past int32", "S 2 1,2,3,4,5,6 1,2,3,4,3e9,6", 1, 0},
    {"circle record breaks off", "S 0 C 2 7,8,9,10,11 7,8", 0, 1},
    {"count larger than the records", "S 100000000 1,2,3,4,5,6", 1, 0},
};

TEST(StaticCollisionFileTests, ReadsGoodFilesAndKeepsWhatPrecedesABreak)
{
    for (const FileCase& fileCase : kFileCases) {
        // The true argument selects the form whose records end in an id.
        const Zorvex::StaticCollisionContents contents = ParseStaticCollision(fileCase.text, true);
        EXPECT_EQ(contents.segments.size(), fileCase.segments) << fileCase.name;
        EXPECT_EQ(contents.circles.size(), fileCase.circles) << fileCase.name;
    }
}

TEST(StaticCollisionFileTests, ValuesIdsAndZGroupsComeInFileOrder)
{
    const Zorvex::StaticCollisionContents contents =
        ParseStaticCollision("Seg 2 1,2,3,4,257.9,10 5,6,7,8,-1.5,4294967295 Circ 1 1.5,2.5,3,-0.7,12", true);
    ASSERT_EQ(contents.segments.size(), 2u);
    EXPECT_FLOAT_EQ(contents.segments[0].a.y, 2.0f);
    EXPECT_FLOAT_EQ(contents.segments[0].b.x, 3.0f);
    EXPECT_EQ(contents.segments[0].z, 1) << "257 keeps its low eight bits";
    EXPECT_EQ(contents.segments[0].id, 10);
    EXPECT_EQ(contents.segments[1].z, 255) << "-1 truncated from -1.5";
    EXPECT_EQ(contents.segments[1].id, -1);
    ASSERT_EQ(contents.circles.size(), 1u);
    EXPECT_FLOAT_EQ(contents.circles[0].center.x, 1.5f);
    EXPECT_FLOAT_EQ(contents.circles[0].radius, 3.0f);
    // The circle's z of -0.7 is cut toward zero, to 0.
    EXPECT_EQ(contents.circles[0].z, 0);
    EXPECT_EQ(contents.circles[0].id, 12);
}

TEST(StaticCollisionFileTests, TheFormWithoutIdsHasNoIdOrItsSeparator)
{
    // Without ids, a segment has four coordinates and a z, and a circle has a centre, a radius and
    // a z.
    const Zorvex::StaticCollisionContents contents = ParseStaticCollision("S 1 1,2,3,4,5 C 1 6,7,8,9", false);
    ASSERT_EQ(contents.segments.size(), 1u);
    ASSERT_EQ(contents.circles.size(), 1u);
    EXPECT_EQ(contents.segments[0].z, 5);
    EXPECT_EQ(contents.circles[0].z, 9);
}

class LayerStaticCollisionTests : public GameFixture {
protected:
    // Writes the text to a file beside the test and gives its engine path.
    static Core::String WriteFile(const char* name, const std::string& text)
    {
        // Binary mode writes the "\r\n" line ends unchanged.
        std::ofstream(name, std::ios::binary) << text;
        return Core::String(name);
    }
};

TEST_F(LayerStaticCollisionTests, EachShapeGetsItsUserIdAndZGroupInFileOrder)
{
    Core::SmartPointer<Zorvex::Layer> layer(QEL_NEW Zorvex::Layer(0.0f));
    layer->ReadInformation_StaticCollision(
        WriteFile("level0_layer0.txt", "Segments 2\r\n0,0,10,0,3,7\r\n0,0,0,10,4,8\r\nCircles 1\r\n5,5,2,260,9\r\n"));
    const Collision2D::CollisionLayer* collision = layer->GetLayerCollision();
    ASSERT_EQ(collision->GetLineSegmentsNumber(), 3);
    ASSERT_EQ(collision->GetCirclesNumber(), 2);
    // The first segment ends in z 3 and id 7.
    EXPECT_EQ(collision->GetLineSegments()[1]->GetUserId(), 7);
    EXPECT_EQ(collision->GetLineSegments()[1]->GetZ_Collision(), 3);
    EXPECT_EQ(collision->GetLineSegments()[2]->GetUserId(), 8);
    EXPECT_FLOAT_EQ(collision->GetLineSegments()[2]->GetLineSegment()->b.y, 10.0f);
    EXPECT_EQ(collision->GetCircles()[1]->GetUserId(), 9);
    EXPECT_EQ(collision->GetCircles()[1]->GetZ_Collision(), 4);
    EXPECT_FLOAT_EQ(collision->GetCircles()[1]->GetCircle()->radius, 2.0f);
    std::remove("level0_layer0.txt");
}

TEST_F(LayerStaticCollisionTests, AnUnreadableFileAddsNothingAndTheLayerStaysUsable)
{
    // A folder opens like a file and fails at the first read.
    std::filesystem::create_directory("folder_layer.txt");
    for (const char* path : {"\\Resources\\Layers Collisions\\no_such_level.txt", "folder_layer.txt"}) {
        SCOPED_TRACE(path);
        Core::SmartPointer<Zorvex::Layer> layer(QEL_NEW Zorvex::Layer(0.0f));
        layer->ReadInformation_StaticCollision(path);
        // Only the layer's own segment is there, and adding a circle still succeeds.
        EXPECT_EQ(layer->GetLayerCollision()->GetLineSegmentsNumber(), 1);
        EXPECT_NE(layer->AddCollisionCircle(Math::Point2D(0, 0), 1.0f, 0, 1), 0);
    }
    std::filesystem::remove("folder_layer.txt");
}

TEST_F(LayerStaticCollisionTests, TheOffsetFormMovesEveryPointAndHandsTheShapesBack)
{
    Core::SmartPointer<Zorvex::Layer> layer(QEL_NEW Zorvex::Layer(0.0f));
    std::vector<Math::LineSegment2D> segments;
    std::vector<Math::Circle2D> circles;
    layer->ReadInformation_StaticCollisionWithOffset(segments, circles, Math::Vector2D(100, 200),
                                                     WriteFile("offset.txt", "S 1 1,2,3,4,0 C 1 5,6,7,1"));
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_FLOAT_EQ(segments[0].b.y, 204.0f);
    EXPECT_FLOAT_EQ(circles[0].center.x, 105.0f);
    // The circle read in the form without ids goes into the layer with user id 0.
    EXPECT_EQ(layer->GetLayerCollision()->GetCircles()[1]->GetUserId(), 0);
    std::remove("offset.txt");
}

} // namespace
} // namespace ZorvexTests
