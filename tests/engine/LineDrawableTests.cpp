/*
 * Tests the outline drawables: Circle's chord list, the pairs of points in Lines and their index
 * checks, what each keeps through Clone, and how both are queued and drawn in a DrawableFixture
 * frame. The drawing cases rely on the fixture's camera, in which one world unit is one pixel and
 * the origin lands on pixel (400, 300).
 */
#include "engine/Engine_Circle.h"
#include "engine/Engine_Lines.h"
#include "tests/engine/DrawableFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Circle;
using Engine::Lines;

const Math::Color Red(1.0f, 0.0f, 0.0f, 1.0f);

void ExpectNear(const Math::Vector3D& point, const Math::Vector3D& expected)
{
    EXPECT_NEAR(point.x, expected.x, 0.001f);
    EXPECT_NEAR(point.y, expected.y, 0.001f);
    EXPECT_NEAR(point.z, expected.z, 0.001f);
}

} // namespace

TEST(Circle, ChordsStartWithAZeroLengthOneAndCloseTheTurn)
{
    const Core::SmartPointer<Circle> circle(new (__FILE__, __LINE__) Circle(10.0f, 5));
    const std::vector<Math::Vector3D>& points = circle->GetPoints();
    // At step 5 the angles run 0, 5, ..., 360, which is 73 angles. Each adds a chord of two
    // points, 146 in all.
    ASSERT_EQ(points.size(), 146u);
    EXPECT_EQ(points[0], Math::Vector3D(10, 0, 0));
    EXPECT_EQ(points[1], Math::Vector3D(10, 0, 0));
    // The chord at angle 0 starts and ends on the same point, so the first pair has zero length.
    // The next chord starts where that one ended.
    EXPECT_EQ(points[2], Math::Vector3D(10, 0, 0));
    // 10 × (cos 5°, sin 5°) is about (9.962, 0.872).
    ExpectNear(points[3], {9.962f, 0.872f, 0});
    EXPECT_EQ(points[4], points[3]);
    // The last point, at 360 degrees, returns to the start up to rounding.
    ExpectNear(points[145], {10, 0, 0});
    EXPECT_EQ(circle->GetColor(), Math::Color(1, 1, 1, 1));
    EXPECT_EQ(circle->GetOpacity(), 1.0f);

    // A step below 1 counts as 1 instead of never finishing.
    for (const std::int32_t step : {0, -5}) {
        circle->BuildPoints(2.0f, step);
        // With a step of 1, the angles 0 to 360 give 361 chords.
        EXPECT_EQ(circle->GetPoints().size(), 2u * 361u);
    }
    circle->BuildPoints(2.0f, 7);
    // At step 7 the last angle not past 360 is 357, which gives 52 chords.
    EXPECT_EQ(circle->GetPoints().size(), 2u * 52u);
}

TEST(Lines, SegmentsAreStoredInPairsAndOutOfRangeIndicesAreIgnored)
{
    const Core::SmartPointer<Lines> lines(new (__FILE__, __LINE__) Lines());
    lines->AddLine({1, 2, 0}, {3, 4, 0}, Red);
    EXPECT_EQ(lines->GetPointA(0), Math::Vector3D(1, 2, 0));
    EXPECT_EQ(lines->GetPointB(0), Math::Vector3D(3, 4, 0));
    EXPECT_EQ(lines->GetColor(), Math::Color(1, 1, 1, 1));
    lines->SetPointB(0, {5, 6, 0});
    EXPECT_EQ(lines->GetPointB(0), Math::Vector3D(5, 6, 0));

    lines->SetPointA(1, {7, 7, 7});
    // Out-of-range indices, including one with the top bit set, must neither write nor grow the
    // list.
    lines->SetPointB(0x80000000u, {7, 7, 7});
    EXPECT_EQ(lines->GetPoints().size(), 2u);
    EXPECT_EQ(lines->GetPointA(1), Math::Vector3D());
    // Reading an out-of-range index gives the zero vector.
    EXPECT_EQ(lines->GetPointB(0xFFFFFFFFu), Math::Vector3D());
}

TEST(LineDrawables, ClonesOfCirclesKeepTheColourAndOfLinesDoNot)
{
    const Core::SmartPointer<Circle> circle(new (__FILE__, __LINE__) Circle(3.0f, 90));
    circle->SetColor(Red);
    circle->SetOpacity(0.5f);
    const Core::SmartPointer<Circle> circleCopy(static_cast<Circle*>(circle->Clone()));
    EXPECT_EQ(circleCopy->GetColor(), Red);
    EXPECT_EQ(circleCopy->GetOpacity(), 0.5f);
    EXPECT_EQ(circleCopy->GetPoints(), circle->GetPoints());

    const Core::SmartPointer<Lines> lines(new (__FILE__, __LINE__) Lines());
    lines->AddLine({1, 2, 0}, {3, 4, 0}, Red);
    lines->SetColor(Red);
    lines->SetOpacity(0.5f);
    const Core::SmartPointer<Lines> linesCopy(static_cast<Lines*>(lines->Clone()));
    EXPECT_EQ(linesCopy->GetColor(), Math::Color(1, 1, 1, 1));
    EXPECT_EQ(linesCopy->GetOpacity(), 1.0f);
    EXPECT_EQ(linesCopy->GetPoints(), lines->GetPoints());
    // A Lines clone keeps its points but comes back with the default white colour, full opacity
    // and the base class name.
    EXPECT_STREQ(linesCopy->GetClassName(), "Engine::Node");
}

class LineFrame : public EngineTests::DrawableFixture {};

TEST_F(LineFrame, EmptyOrInvisibleOutlinesQueueNothing)
{
    const Core::SmartPointer<Lines> lines(new (__FILE__, __LINE__) Lines());
    AddGroup(0, 0)->AddChild(lines);
    const Core::SmartPointer<Circle> circle(new (__FILE__, __LINE__) Circle(10.0f, 5));
    circle->SetVisible(false, false);
    AddGroup(0, 0)->AddChild(circle);
    RenderFrame();
    // The empty Lines and the hidden circle add nothing to the queue.
    EXPECT_EQ(GetQueuedItems(), 0u);
    circle->SetVisible(true, false);
    RenderFrame();
    // Once shown, the circle alone adds one item.
    EXPECT_EQ(GetQueuedItems(), 1u);
}

TEST_F(LineFrame, HudLineDrawsInItsColourAtFullOpacity)
{
    const Core::SmartPointer<Lines> lines(new (__FILE__, __LINE__) Lines());
    // The line lies at y = 0.5, in the middle of the pixel row through the window centre.
    lines->AddLine({-100, 0.5f, 0}, {100, 0.5f, 0}, Red);
    // The colour's alpha is 0, yet the pixel must still read pure red.
    lines->SetColor(Math::Color(1, 0, 0, 0));
    lines->SetHUD(true);
    AddGroup(0, 0)->AddChild(lines);
    RenderFrame();
    EXPECT_EQ(ReadPixel(400, 300), (EngineTests::Rgb{255, 0, 0}));
    // Two rows away the pixel stays black.
    EXPECT_EQ(ReadPixel(400, 302), (EngineTests::Rgb{0, 0, 0}));
}

TEST_F(LineFrame, CircleFollowsItsParent)
{
    const Core::SmartPointer<Circle> circle(new (__FILE__, __LINE__) Circle(50.0f, 5));
    circle->SetColor(Math::Color(0, 1, 0, 1));
    AddGroup(100.5f, 0.5f)->AddChild(circle);
    RenderFrame(0.016f);
    // The chords through (150.5, 0.5) and (50.5, 0.5); the line effect may smooth
    // their edges. A circle left at the origin would pass (50, 0) instead.
    EXPECT_GT(ReadPixel(400 + 150, 300)[1], 100);
    EXPECT_GT(ReadPixel(400 + 50, 300)[1], 100);
    // The circle's centre at (100.5, 0.5) is inside the outline and stays black. A circle left at
    // the origin would pass through (400, 350).
    EXPECT_EQ(ReadPixel(400 + 100, 300), (EngineTests::Rgb{0, 0, 0}));
    EXPECT_EQ(ReadPixel(400, 350), (EngineTests::Rgb{0, 0, 0}));
}
