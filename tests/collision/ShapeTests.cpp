/*
 * Tests the shapes a collision frame keeps for each of the four flip variants, the bounding
 * rectangle it derives, deep copies of frames, frame lookup on an actor, and the ids and copies of
 * static circles and segments. Each frame test adds shapes with a final flag: with true the
 * variants are mirrored, with false every variant returns the shape as given. Results are read
 * back through Variant or GetBoundingRectangle. The static-shape tests reset the per-class id
 * counters first, because the counters are process-wide and the expected ids assume they start
 * from their reset value.
 */
#include "TestActors.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"

#include <gtest/gtest.h>

using namespace Collision2D;

namespace {

// Row k of the expected tables in CircleAndHotSpotVariants belongs to variant k of this order, so
// the two must be kept in step.
constexpr FlipVariant kVariantOrder[] = {FlipVariant::NoFlip, FlipVariant::BothFlips, FlipVariant::HorizontalFlip,
                                        FlipVariant::VerticalFlip};

// Each coordinate is checked on its own, so a single wrong end is reported without stopping the
// test.
void ExpectSegment(const Math::LineSegment2D& s, float ax, float ay, float bx, float by)
{
    EXPECT_FLOAT_EQ(s.a.x, ax);
    EXPECT_FLOAT_EQ(s.a.y, ay);
    EXPECT_FLOAT_EQ(s.b.x, bx);
    EXPECT_FLOAT_EQ(s.b.y, by);
}

// The arguments come in the order top, left, right, bottom, the same order the QelRect constructor
// takes in these tests.
void ExpectRect(const QelRect& r, float top, float left, float right, float bottom)
{
    EXPECT_FLOAT_EQ(r.top, top);
    EXPECT_FLOAT_EQ(r.left, left);
    EXPECT_FLOAT_EQ(r.right, right);
    EXPECT_FLOAT_EQ(r.bottom, bottom);
}

} // namespace

// The first flag alone gives the horizontal flip and the second alone the vertical one; both
// together give BothFlips.
TEST(FlipVariant, SelectionByFlags)
{
    EXPECT_EQ(SelectFlipVariant(false, false), FlipVariant::NoFlip);
    EXPECT_EQ(SelectFlipVariant(true, true), FlipVariant::BothFlips);
    EXPECT_EQ(SelectFlipVariant(true, false), FlipVariant::HorizontalFlip);
    EXPECT_EQ(SelectFlipVariant(false, true), FlipVariant::VerticalFlip);
}

// For (1, 2)-(3, 4) a horizontal flip negates x and swaps the ends, giving (-3, 4)-(-1, 2); a
// vertical flip negates y and swaps them; both flips negate both coordinates and swap them.
TEST(FrameShapes, SegmentVariantsMirrorAndExchangeEnds)
{
    CollisionFrame frame;
    frame.AddCollisionLineSegment(Math::Point2D(1, 2), Math::Point2D(3, 4), 17, true);
    frame.AddCollisionLineSegment(Math::Point2D(1, 2), Math::Point2D(3, 4), 18, false);
    const DynamicCollisionLineSegment& flipped = *frame.lineSegments[0];
    EXPECT_EQ(flipped.GetUserId(), 17);
    ExpectSegment(flipped.Variant(FlipVariant::NoFlip), 1, 2, 3, 4);
    ExpectSegment(flipped.Variant(FlipVariant::BothFlips), -3, -4, -1, -2);
    ExpectSegment(flipped.Variant(FlipVariant::HorizontalFlip), -3, 4, -1, 2);
    ExpectSegment(flipped.Variant(FlipVariant::VerticalFlip), 3, -4, 1, -2);
    // Segment 18 was added with the flag false, so each variant keeps the segment as given.
    for (FlipVariant variant : kVariantOrder) {
        ExpectSegment(frame.lineSegments[1]->Variant(variant), 1, 2, 3, 4);
    }
}

TEST(FrameShapes, CircleAndHotSpotVariants)
{
    CollisionFrame frame;
    frame.AddCollisionCircle(Math::Point2D(3, 4), 2.5f, 5, true);
    frame.AddCollisionHotSpot(Math::Point2D(-1, 6), true);
    // Points are only mirrored: the horizontal flip negates x, the vertical flip negates y, and
    // both flips negate both. The radius never changes.
    const float expected[4][2] = {{3, 4}, {-3, -4}, {-3, 4}, {3, -4}};
    const float hotSpots[4][2] = {{-1, 6}, {1, -6}, {1, 6}, {-1, -6}};
    for (std::size_t k = 0; k < 4; ++k) {
        const Math::Circle2D& circle = frame.circles[0]->Variant(kVariantOrder[k]);
        EXPECT_FLOAT_EQ(circle.center.x, expected[k][0]);
        EXPECT_FLOAT_EQ(circle.center.y, expected[k][1]);
        EXPECT_FLOAT_EQ(circle.radius, 2.5f);
        EXPECT_FLOAT_EQ(frame.hotSpots[0]->Variant(kVariantOrder[k]).x, hotSpots[k][0]);
        EXPECT_FLOAT_EQ(frame.hotSpots[0]->Variant(kVariantOrder[k]).y, hotSpots[k][1]);
    }
    EXPECT_EQ(frame.circles[0]->GetUserId(), 5);
}

TEST(CollisionFrameTest, BoundingRectangleVariants)
{
    CollisionFrame frame;
    // In QelRect(10, 0, 4, 2) top is 10 and bottom is 2. A vertical flip gives top = -bottom = -2
    // and bottom = -top = -10. A horizontal flip gives left = -right = -4 and right = -left = 0.
    frame.SetBoundingRectangle(QelRect(10, 0, 4, 2), true);
    ExpectRect(frame.GetBoundingRectangle(FlipVariant::NoFlip), 10, 0, 4, 2);
    ExpectRect(frame.GetBoundingRectangle(FlipVariant::BothFlips), -2, -4, 0, -10);
    ExpectRect(frame.GetBoundingRectangle(FlipVariant::HorizontalFlip), 10, -4, 0, 2);
    ExpectRect(frame.GetBoundingRectangle(FlipVariant::VerticalFlip), -2, 0, 4, -10);

    // This rectangle mirrors onto itself (top 300 = -bottom, left -400 = -right), so all four
    // variants are equal.
    frame.SetBoundingRectangle(QelRect(300, -400, 400, -300), true);
    for (FlipVariant variant : kVariantOrder) {
        ExpectRect(frame.GetBoundingRectangle(variant), 300, -400, 400, -300);
    }
    // Setting the rectangle again with the flag false returns it unchanged, even for BothFlips.
    frame.SetBoundingRectangle(QelRect(10, 0, 4, 2), false);
    ExpectRect(frame.GetBoundingRectangle(FlipVariant::BothFlips), 10, 0, 4, 2);
}

TEST(CollisionFrameTest, CopiesOwnTheirShapes)
{
    auto source = std::make_unique<CollisionFrame>();
    source->AddCollisionCircle(Math::Point2D(1, 1), 2, 3, true);
    source->AddCollisionLineSegment(Math::Point2D(0, 0), Math::Point2D(5, 0), 4, false);
    // The copy is built and the assignment made before the source is destroyed. The checks then
    // show each frame holds shapes of its own, and that assignment dropped the hot spot the target
    // held.
    CollisionFrame copy(*source);
    CollisionFrame assigned;
    assigned.AddCollisionHotSpot(Math::Point2D(9, 9), false);
    assigned = *source;
    source.reset();
    for (const CollisionFrame* frame : {&copy, &assigned}) {
        ASSERT_EQ(frame->circles.size(), 1u);
        EXPECT_FLOAT_EQ(frame->circles[0]->Variant(FlipVariant::BothFlips).center.x, -1);
        EXPECT_EQ(frame->circles[0]->GetUserId(), 3);
        ASSERT_EQ(frame->lineSegments.size(), 1u);
        EXPECT_EQ(frame->hotSpots.size(), 0u);
    }
    // Clear leaves every shape list empty.
    assigned.Clear();
    EXPECT_TRUE(assigned.circles.empty());
    EXPECT_TRUE(assigned.lineSegments.empty());
}

TEST(CollisionActorTest, FramesAreFoundByPositionOrNull)
{
    CollisionTests::TestActor test;
    CollisionFrame& first = test.AddFrame(0);
    CollisionFrame& second = test.AddFrame(0);
    CollisionFrame& other = test.AddFrame(1);
    // The first argument is the value given to AddFrame and the second is the frame's place among
    // the frames added with that value. An out-of-range value in either, including -1, gives
    // nullptr.
    EXPECT_EQ(test.actor.GetFrame(0, 0), &first);
    EXPECT_EQ(test.actor.GetFrame(0, 1), &second);
    EXPECT_EQ(test.actor.GetFrame(1, 0), &other);
    EXPECT_EQ(test.actor.GetFrame(1, 1), nullptr);
    EXPECT_EQ(test.actor.GetFrame(2, 0), nullptr);
    EXPECT_EQ(test.actor.GetFrame(-1, 0), nullptr);
}

TEST(StaticShapes, IdsComeFromPerClassCounters)
{
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionLineSegment::ResetIdCounter();
    // Circles and segments count separately. The segment made between the two circles still gets
    // 1, and the second circle gets 2.
    StaticCollisionCircle first;
    StaticCollisionLineSegment segment;
    StaticCollisionCircle second;
    EXPECT_EQ(first.GetId(), 1);
    EXPECT_EQ(second.GetId(), 2);
    EXPECT_EQ(segment.GetId(), 1);
    EXPECT_EQ(first.GetKind(), KindStaticCircle);
    EXPECT_EQ(segment.GetKind(), KindStaticLineSegment);
    // A static circle has no circle until SetCircle is called.
    EXPECT_EQ(first.GetCircle(), nullptr);
}

TEST(StaticShapes, CopyTakesANewIdAndItsOwnShape)
{
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionCircle source;
    source.SetCircle(new Math::Circle2D(Math::Point2D(1, 2), 3));
    source.SetZCollision(255);
    source.SetUserId(44);
    // Clone takes the next id from the counter (2, after the source's 1). It copies z, user id and
    // a separate circle of the same radius.
    const auto copy = source.Clone();
    EXPECT_EQ(copy->GetId(), 2);
    EXPECT_EQ(copy->GetZ_Collision(), 255);
    EXPECT_EQ(copy->GetUserId(), 44);
    ASSERT_NE(copy->GetCircle(), nullptr);
    EXPECT_NE(copy->GetCircle(), source.GetCircle());
    EXPECT_FLOAT_EQ(copy->GetCircle()->radius, 3);
    EXPECT_EQ(source.GetId(), 1);

    StaticCollisionLineSegment target;
    StaticCollisionLineSegment other;
    other.SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(1, 1)));
    const std::int32_t targetId = target.GetId();
    // Assignment copies the segment but keeps the target's own id.
    target = other;
    EXPECT_EQ(target.GetId(), targetId);
    ASSERT_NE(target.GetLineSegment(), nullptr);
    EXPECT_FLOAT_EQ(target.GetLineSegment()->b.x, 1);
}
