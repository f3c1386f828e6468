/*
 * Checks DynamicObject::PrepareStep, which turns an object's old and new pose into a sub-step
 * count with per-sub-step increments, bounding rectangles at both poses plus their union, and
 * shapes placed from the current collision frame. It also covers the candidate list and result
 * pool the object keeps between steps. Most tests build an object from a test actor frame, set
 * positions and orientation, call PrepareStep and read the public fields it fills. The cap on
 * sub-steps is a global setting, so the test that changes it restores 20 afterwards. The last test
 * counts heap allocations to show that steps after the first reuse storage already sized.
 */
#include "tests/support/AllocationCounter.h"
#include "TestActors.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Collision2D;
using CollisionTests::TestActor;

namespace {

class PrepareStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test.AddCircleFrame(10, 10);
        object.AddCollisionData(&test.actor, 0, 0);
    }

    // Moves the object from (100, 100) by the offset while turning between the two angles, through
    // the shared helper that sets both poses and prepares the step.
    void MoveBy(const Math::Vector2D& offset, float fromDegrees, float toDegrees)
    {
        CollisionTests::PrepareStepBetween(object, Math::Point2D(100, 100), Math::Point2D(100, 100) + offset,
                                           fromDegrees, toDegrees);
    }

    TestActor test;
    DynamicObject object;
};

} // namespace

TEST_F(PrepareStepTest, SubStepCountFollowsTheLargerOfTurnAndMove)
{
    struct Case {
        Math::Vector2D move;
        float from;
        float to;
        std::int32_t steps;
    };
    // The count is the larger of the distance moved and the turn in degrees, rounded to nearest,
    // at least 1 and at most 20: 0.4 gives 1, 10.5 and 10.6 give 11, a (6, 8) move of length 10
    // beats a 4-degree turn, 100 is cut to 20, a turn from 350 to 10 counts as 20 degrees and -7.2
    // as 7.
    const Case cases[] = {
        {{0.4f, 0}, 0, 0, 1},   {{10.6f, 0}, 0, 0, 11}, {{10.5f, 0}, 0, 0, 11}, {{0, 0}, 0, 3, 3},
        {{100, 0}, 0, 0, 20},   {{0, 0}, 350, 10, 20},  {{6, 8}, 0, 4, 10},     {{0, 0}, 0, 0, 1},
        {{19.6f, 0}, 0, 0, 20}, {{0, 0}, 0, -7.2f, 7},
    };
    for (const Case& c : cases) {
        MoveBy(c.move, c.from, c.to);
        EXPECT_EQ(object.stepCount, c.steps) << c.move.x << "," << c.move.y << " " << c.from << "->" << c.to;
        // The per-sub-step motion and rotation are the whole change divided by that count.
        EXPECT_NEAR(object.stepMotion.x, c.move.x / static_cast<float>(c.steps), 1e-5f);
        EXPECT_NEAR(object.stepRotation, (c.to - c.from) / static_cast<float>(c.steps), 1e-4f);
    }
    // The count uses the short 20-degree turn, yet the stored rotation is the plain difference 10
    // - 350 = -340, split as -17 per sub-step.
    MoveBy({0, 0}, 350, 10);
    EXPECT_FLOAT_EQ(object.rotation, -340);
}

TEST_F(PrepareStepTest, AnUnmovedObjectHasOneSubStepAndNoMotion)
{
    MoveBy({0, 0}, 45, 45);
    // With no move and equal angles the object is flagged unmoved and its motion and rotation stay
    // zero; even a 0.001 shift sets the flag.
    EXPECT_FALSE(object.moved);
    EXPECT_EQ(object.motion.x, 0);
    EXPECT_EQ(object.rotation, 0);
    EXPECT_EQ(object.stepCount, 1);
    MoveBy({0.001f, 0}, 45, 45);
    EXPECT_TRUE(object.moved);
}

TEST_F(PrepareStepTest, TheCapFollowsTheMaximumInterpolationValue)
{
    SetMaximumInterpolationValue(1);
    // 1 is not taken as a cap; the setting still reads 20.
    EXPECT_EQ(GetMaximumInterpolationValue(), 20);
    SetMaximumInterpolationValue(5);
    MoveBy({100, 0}, 0, 0);
    EXPECT_EQ(object.stepCount, 5);
    // The cap is shared by every object, so it is put back for later tests.
    SetMaximumInterpolationValue(20);
}

TEST_F(PrepareStepTest, RectanglesAtBothPosesAndTheirUnion)
{
    // A radius-10 circle at (100, 100) moved by (30, -20) has a box from x 90 to 110 before and
    // 120 to 140 after; y grows upward, so the union's top is the old 110 and its bottom the new
    // 70.
    MoveBy({30, -20}, 0, 0);
    EXPECT_FLOAT_EQ(object.oldBoundingRectangle.left, 90);
    EXPECT_FLOAT_EQ(object.currentBoundingRectangle.left, 120);
    EXPECT_FLOAT_EQ(object.sweptBoundingRectangle.left, 90);
    EXPECT_FLOAT_EQ(object.sweptBoundingRectangle.right, 140);
    EXPECT_FLOAT_EQ(object.sweptBoundingRectangle.top, 110);
    EXPECT_FLOAT_EQ(object.sweptBoundingRectangle.bottom, 70);
    EXPECT_FLOAT_EQ(object.startCircles[0].center.x, 100);
    EXPECT_FLOAT_EQ(object.currentCircles[0].center.x, 130);
    EXPECT_FLOAT_EQ(object.currentCircles[0].radius, 10);
    // Preparing a step leaves no candidates over.
    EXPECT_EQ(object.candidatesCount, 0);
}

TEST(PrepareStep, ShapesTurnAboutTheCentreOffset)
{
    TestActor test;
    CollisionFrame& frame = test.AddFrame();
    frame.SetBoundingRectangle(QelRect(5, 0, 20, -5), false);
    frame.AddCollisionCircle(Math::Point2D(10, 0), 2, 1, false);
    frame.AddCollisionLineSegment(Math::Point2D(10, 0), Math::Point2D(20, 0), 2, false);
    frame.AddCollisionHotSpot(Math::Point2D(20, 0), false);
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    // With a centre offset of (10, 0), turning 90 degrees about it moves the stored position to
    // (-10, 0): the circle at local (10, 0) stays at the world origin and the segment end at (20,
    // 0) lands at (0, 10).
    object.SetCenter(Math::Vector2D(10, 0));
    object.SetPosition(Math::Point2D(0, 0));
    object.SetOldPosition(Math::Point2D(0, 0));
    object.SetOrientation(90);
    object.PrepareStep();
    EXPECT_FLOAT_EQ(object.position.x, -10);
    EXPECT_NEAR(object.currentCircles[0].center.x, 0, 1e-5f);
    EXPECT_NEAR(object.currentCircles[0].center.y, 0, 1e-5f);
    EXPECT_NEAR(object.currentLineSegments[0].b.x, 0, 1e-5f);
    EXPECT_NEAR(object.currentLineSegments[0].b.y, 10, 1e-5f);
    EXPECT_NEAR(object.currentHotSpots[0].y, 10, 1e-5f);
    EXPECT_NEAR(object.startLineSegments[0].b.x, 10, 1e-5f); // old pose: not turned
    // The rectangles are placed at the stored position, without the offset.
    EXPECT_NEAR(object.currentBoundingRectangle.left, -15, 1e-4f);
    // The local box spans x 0..20 and y -5..5; turned 90 degrees about its own origin it spans x
    // -5..5 and y 0..20, and shifted by the position x of -10 it gives left -15 and top 20.
    EXPECT_NEAR(object.currentBoundingRectangle.top, 20, 1e-4f);
}

TEST(PrepareStep, FlipsSelectTheVariantOfShapesAndRectangle)
{
    TestActor test;
    CollisionFrame& frame = test.AddFrame();
    // The frame keeps flipped variants of its rectangle and circle alongside the plain ones.
    frame.SetBoundingRectangle(QelRect(10, 0, 4, 2), true);
    frame.AddCollisionCircle(Math::Point2D(3, 4), 1, 1, true);
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    const struct {
        bool h;
        bool v;
        float x;
        float y;
        float top;
    } cases[] = {{false, false, 3, 4, 10}, {true, true, -3, -4, -2}, {true, false, -3, 4, 10}, {false, true, 3, -4, -2}};
    for (const auto& c : cases) {
        object.SetCurrentCollisionFrame(0, 0, c.h, c.v);
        object.PrepareStep();
        // Both the frame's shape pointer and the placed circle follow the flip chosen in
        // SetCurrentCollisionFrame.
        EXPECT_EQ(object.frameCircles[0]->center.x, c.x);
        EXPECT_EQ(object.currentCircles[0].center.y, c.y);
        EXPECT_EQ(object.boundingRectangle.top, c.top);
    }
}

TEST(PrepareStep, FrameListsKeepTheirLengthForSmallerFrames)
{
    TestActor test;
    for (int count : {5, 3}) {
        CollisionFrame& frame = test.AddFrame();
        frame.SetBoundingRectangle(QelRect(1, -1, 1, -1), false);
        for (int k = 0; k < count; ++k) {
            frame.AddCollisionCircle(Math::Point2D(static_cast<float>(k), 0), 1, k, false);
        }
    }
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    object.PrepareStep();
    // Switching from the five-circle frame to the three-circle one refills the first three entries
    // and leaves the list's length alone, so nothing is freed or regrown.
    object.SetCurrentCollisionFrame(0, 1, false, false);
    object.PrepareStep();
    EXPECT_EQ(object.frameCircles.size(), 5u);
    EXPECT_EQ(object.frameCircles[2], &test.actor.GetFrame(0, 1)->circles[2]->Variant(FlipVariant::NoFlip));
    // Entries past the current count still point at the earlier frame's circles; FrameCircleCount,
    // not the list size, says how many are live.
    EXPECT_EQ(object.frameCircles[4], &test.actor.GetFrame(0, 0)->circles[4]->Variant(FlipVariant::NoFlip));
    EXPECT_EQ(object.FrameCircleCount(), 3u);
}

TEST(PrepareStep, CandidatesAreKeptOnceAndGrowByFive)
{
    DynamicObject object;
    // The repeated 4 is dropped, so five calls leave four candidates.
    for (int slot : {4, 2, 4, 9, 7}) {
        object.AddCandidate(slot);
    }
    EXPECT_EQ(object.candidatesCount, 4);
    // The storage grows in steps of five: four candidates fit in the first 5 entries, the fifth
    // grows it to 10, and insertion order is kept.
    EXPECT_EQ(object.candidates.size(), 5u);
    object.AddCandidate(1);
    EXPECT_EQ(object.candidatesCount, 5);
    EXPECT_EQ(object.candidates.size(), 10u);
    EXPECT_EQ(object.candidates[0], 4);
    EXPECT_EQ(object.candidates[4], 1);

    // An object built for reading still collects candidates.
    DynamicObject read{DynamicObject::ForReading{}};
    read.AddCandidate(3);
    EXPECT_EQ(read.candidatesCount, 1);
}

TEST(PrepareStep, AListOutgrowingItsStorageTakesTheRoomAskedForAndStillGrowsByFive)
{
    DynamicObject object;
    const std::size_t first = object.candidates.capacity();
    for (int slot = 1; slot <= static_cast<int>(first); ++slot) {
        // The second argument asks for room for 500, which the capacity honours while the visible
        // size still grows only to the next multiple of five.
        object.AppendCandidate(slot, 500);
    }
    EXPECT_GE(object.candidates.capacity(), 500u);
    EXPECT_EQ(object.candidates.size() % 5, 0u);
    EXPECT_GT(object.candidates.size(), first);
    EXPECT_LE(object.candidates.size(), first + 5);
    EXPECT_EQ(object.candidates[first - 1], static_cast<int>(first));
}

TEST(PrepareStep, WithoutAFrameTheLastResultsAndOldPoseStay)
{
    TestActor test;
    test.AddCircleFrame(10, 10);
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    object.PrepareStep();
    object.resultPool.NextCIR_C();
    // Frame 5 of sequence 0 does not exist, so the object is left without a current frame.
    object.SetCurrentCollisionFrame(0, 5, false, false);
    object.SetPosition(Math::Point2D(50, 0));
    object.PrepareStep();
    EXPECT_EQ(object.GetCurrentCollisionFrame(), nullptr);
    EXPECT_FALSE(object.IsActive());
    // With no frame the step is skipped: the earlier result, the old position 0 rather than the
    // new 50, and the inactive state all stay.
    EXPECT_EQ(object.resultPool.circleCount, 1);
    EXPECT_EQ(object.oldPosition.x, 0);
}

TEST(PrepareStep, ANonFinitePoseLeavesTheObjectOutOfTheStep)
{
    TestActor test;
    test.AddCircleFrame(10, 10);
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    // Each non-finite value is tried once as a position and once as an orientation.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        object.SetOldPosition(Math::Point2D(0, 0));
        object.SetPosition(Math::Point2D(bad, 0));
        object.PrepareStep();
        EXPECT_FALSE(object.IsActive());
        EXPECT_EQ(object.stepCount, 1);
        // 1e30 is finite, so here only the orientation keeps the object out.
        object.SetPosition(Math::Point2D(1e30f, 0));
        object.SetOrientation(bad);
        object.PrepareStep();
        EXPECT_FALSE(object.IsActive());
        object.SetOrientation(0);
    }
    object.SetPosition(Math::Point2D(1e30f, 0));
    object.PrepareStep();
    EXPECT_TRUE(object.IsActive());
    // A huge but finite move is accepted and hits the 20 sub-step cap.
    EXPECT_EQ(object.stepCount, 20);
}

TEST(PrepareStep, NoHeapAllocationOnceSized)
{
    TestActor test;
    CollisionFrame& frame = test.AddCircleFrame(10, 10);
    frame.AddCollisionLineSegment(Math::Point2D(-5, 0), Math::Point2D(5, 0), 2, true);
    frame.AddCollisionHotSpot(Math::Point2D(0, 10), true);
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    // The warm-up step uses a horizontal flip and fills a candidate and a segment result, so every
    // list the loop needs is sized before counting starts.
    object.SetCurrentCollisionFrame(0, 0, true, false);
    object.PrepareStep();
    object.AddCandidate(2);
    object.resultPool.NextLNS_C();
    object.FinishStep();

    const std::size_t before = TestSupport::AllocationCount();
    for (int step = 0; step < 100; ++step) {
        object.SetPosition(Math::Point2D(static_cast<float>(step), 3.0f * static_cast<float>(step)));
        object.SetOrientation(static_cast<float>(step * 7));
        object.PrepareStep();
        object.AddCandidate(2);
        object.AddCandidate(3);
        object.FinishStep();
    }
    // A hundred further steps with new poses and two candidates each allocate nothing.
    EXPECT_EQ(TestSupport::AllocationCount(), before);
}
