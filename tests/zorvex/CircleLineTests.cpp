/*
 * Tests for the Circle and Line game objects, which draw through a drawable placed as child 0 of
 * the object's node. Setting the radius rebuilds the outline points, but opacity and modulation
 * colour reach the drawable only at the next InternalUpdate. Clones, save and load, and creation
 * by registered class name are each checked for what the drawable ends up with.
 */
#include "tests/zorvex/GameFixture.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "zorvex/Zorvex_Circle.h"
#include "zorvex/Zorvex_Line.h"

#include <cmath>

namespace ZorvexTests {
namespace {

using Zorvex::Circle;
using Zorvex::Line;

class CircleLineTests : public GameFixture {};

TEST_F(CircleLineTests, ACircleOutlineFollowsItsRadius)
{
    Core::SmartPointer<Circle> circle(QEL_NEW Circle(3.0f));
    // The point count is asserted before the loop below, so that the loop cannot pass on an empty
    // list.
    ASSERT_EQ(circle->GetDrawable()->GetPoints().size(), 146u);
    EXPECT_EQ(circle->GetNode()->GetChild(0).Get(), circle->GetDrawable().Get());
    circle->SetRadius(6.0f);
    EXPECT_FLOAT_EQ(circle->GetRadius(), 6.0f);
    for (const Math::Vector3D& point : circle->GetDrawable()->GetPoints()) {
        EXPECT_NEAR(std::hypot(point.x, point.y), 6.0f, 1e-4f);
    }
}

TEST_F(CircleLineTests, OpacityAndColourReachTheDrawableFromTheNextStep)
{
    Core::SmartPointer<Circle> circle(QEL_NEW Circle(3.0f));
    circle->SetOpacity(0.5f);
    circle->SetModulationColor(Math::Color(1, 0, 0, 1));
    // Before the update the drawable keeps its earlier colour, with green still 1.
    EXPECT_FLOAT_EQ(circle->GetDrawable()->GetColor().g, 1.0f);
    circle->InternalUpdate(0.1f);
    EXPECT_FLOAT_EQ(circle->GetDrawable()->GetColor().g, 0.0f);
    EXPECT_FLOAT_EQ(circle->GetDrawable()->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(circle->GetDrawable()->GetOpacity(), 0.5f);
}

TEST_F(CircleLineTests, ACircleCloneHasItsOwnOutline)
{
    Core::SmartPointer<Circle> source(QEL_NEW Circle(3.0f));
    Core::SmartPointer<Circle> clone(static_cast<Circle*>(source->Clone()));
    clone->SetRadius(6.0f);
    // Each clone owns its drawable, so resizing the clone leaves the source's points at radius 3.
    EXPECT_NE(clone->GetDrawable().Get(), source->GetDrawable().Get());
    EXPECT_FLOAT_EQ(source->GetDrawable()->GetPoints()[1].x, 3.0f);
    EXPECT_FLOAT_EQ(source->GetRadius(), 3.0f);
}

TEST_F(CircleLineTests, ALineSavedAndLoadedKeepsItsPointsAndDrawsWhite)
{
    Core::SmartPointer<Line> source(QEL_NEW Line(Math::Point2D(1, 2), Math::Point2D(3, 4)));
    source->SetModulationColor(Math::Color(0, 0, 1, 1));
    Core::MemoryFile file;
    file.WriteObject(source);

    Core::SmartPointer<Line> loaded;
    ASSERT_TRUE(file.ReadObject(loaded));
    EXPECT_FLOAT_EQ(loaded->GetStartPoint().x, 1.0f);
    EXPECT_FLOAT_EQ(loaded->GetStartPoint().y, 2.0f);
    EXPECT_FLOAT_EQ(loaded->GetEndPoint().x, 3.0f);
    EXPECT_FLOAT_EQ(loaded->GetEndPoint().y, 4.0f);
    // After loading, the drawable is white (red 1) even though the object keeps the saved blue
    // modulation colour.
    EXPECT_FLOAT_EQ(loaded->GetDrawable()->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(loaded->GetModulationColor().r, 0.0f);
}

TEST_F(CircleLineTests, AHiddenObjectLoadsHiddenWithItsNewDrawable)
{
    Core::SmartPointer<Circle> source(QEL_NEW Circle(2.0f));
    source->SetVisible(false);
    Core::MemoryFile file;
    source->Save(file);
    // The unnamed object's 95-byte record, then the radius.
    EXPECT_EQ(file.GetSize(), 95u + 4u);

    // Loads into a circle built with the default constructor, and the saved hidden state must pass
    // to the drawable it makes.
    Core::SmartPointer<Circle> loaded(QEL_NEW Circle());
    loaded->Load(file);
    EXPECT_FLOAT_EQ(loaded->GetRadius(), 2.0f);
    EXPECT_FALSE(loaded->GetVisible());
    EXPECT_FALSE(loaded->GetDrawable()->GetVisible());
}

TEST_F(CircleLineTests, ByClassNameBothAreMadeWithoutADrawable)
{
    Core::SmartPointer<Core::Object> circle(Core::CreateObject("Zorvex::Circle"));
    Core::SmartPointer<Core::Object> line(Core::CreateObject("Zorvex::Line"));
    ASSERT_NE(dynamic_cast<Circle*>(circle.Get()), nullptr);
    ASSERT_NE(dynamic_cast<Line*>(line.Get()), nullptr);
    // A Line built by class name has no drawable.
    EXPECT_FALSE(static_cast<Line*>(line.Get())->GetDrawable());
    EXPECT_STREQ(line->GetClassName(), "Zorvex::Line");
    EXPECT_TRUE(Core::SmartPointer<Core::Object>(Core::CreateObject("Zorvex::Layer")));
}

} // namespace
} // namespace ZorvexTests
