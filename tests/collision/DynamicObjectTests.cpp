/*
 * Checks the DynamicObject life cycle: its defaults, attaching an actor's collision frames, pose
 * setters, copying, and resetting its motion. TestActor supplies the frames; AddSegmentFrames
 * gives frames of different sizes so the tests can check that working copies are sized for the
 * largest frame. Pose checks go through ExpectPoint with a tolerance of 1e-4.
 */
#include "TestActors.h"

#include "collision/Collision_DynamicObject.h"

#include <gtest/gtest.h>

namespace DynamicObjectTests {

using namespace Collision2D;
using CollisionTests::TestActor;

void ExpectPoint(const Math::Point2D& p, float x, float y)
{
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}

// Frames with 2, 5 and 5 segments (the second with distinct ends) and no circles.
void AddSegmentFrames(TestActor& test)
{
    // The smaller first frame comes first, so the sizing test shows that attaching frame (0, 0)
    // still reserves room for 5 segments.
    const int counts[] = {2, 5, 5};
    for (int frameIndex = 0; frameIndex < 3; ++frameIndex) {
        // The third frame is added with argument 1, and is later reached as GetFrame(1, 0).
        CollisionFrame& frame = test.AddFrame(frameIndex == 2 ? 1 : 0);
        frame.SetBoundingRectangle(QelRect(10, -10, 10, -10), false);
        for (int k = 0; k < counts[frameIndex]; ++k) {
            // Each segment's y gives its frame and index: frame 1 holds y values 10 to 14. That is
            // how the startLineSegments check shows which frame was copied.
            const float y = static_cast<float>(frameIndex * 10 + k);
            frame.AddCollisionLineSegment(Math::Point2D(0, y), Math::Point2D(1, y), k, false);
        }
    }
}

TEST(DynamicObjectTest, NewObjectDefaults)
{
    const DynamicObject object;
    EXPECT_EQ(object.GetKind(), KindDynamicObject);
    // A new object defaults to 10 steps, 5 candidate slots, no z it can collide with, and every
    // rectangle set to top 0, left 0, right 1, bottom 1.
    EXPECT_EQ(object.stepCount, 10);
    EXPECT_EQ(object.candidates.size(), 5u);
    EXPECT_TRUE(object.GetBoundingRectangleCheckingTileMap());
    for (int z = 0; z < 256; ++z) {
        EXPECT_FALSE(object.GetCanCollid(static_cast<std::uint8_t>(z)));
    }
    for (const QelRect* r : {&object.oldBoundingRectangle, &object.currentBoundingRectangle,
                             &object.sweptBoundingRectangle, &object.stepBoundingRectangle}) {
        EXPECT_EQ(r->top, 0);
        EXPECT_EQ(r->left, 0);
        EXPECT_EQ(r->right, 1);
        EXPECT_EQ(r->bottom, 1);
    }
    EXPECT_EQ(object.GetCurrentCollisionFrame(), nullptr);
    EXPECT_EQ(object.GetLineSegments(), nullptr);
}

TEST(DynamicObjectTest, ReadingConstructorZeroesEveryField)
{
    // The ForReading constructor differs from the default one: its kind is KindUnset, stepCount is
    // 0 and the candidate list is empty, so a later read must fill these in.
    const DynamicObject object{DynamicObject::ForReading{}};
    EXPECT_EQ(object.GetKind(), KindUnset);
    EXPECT_EQ(object.stepCount, 0);
    EXPECT_EQ(object.candidatesCount, 0);
    EXPECT_TRUE(object.candidates.empty());
    EXPECT_EQ(object.collisionActor, nullptr);
    EXPECT_EQ(object.currentFrame, nullptr);
    EXPECT_EQ(object.spareOrientation, 0);
    EXPECT_EQ(object.boundingRectangle.top, 0);
    EXPECT_EQ(object.currentBoundingRectangle.right, 0);
    EXPECT_FALSE(object.GetCanCollid(255));
}

TEST(DynamicObjectTest, PoseSettersKeepTheCentreOffsetOutOfThePosition)
{
    DynamicObject object;
    object.SetCenter(Math::Vector2D(2, 1));
    object.SetPosition(Math::Point2D(10, 5));
    object.SetOldPosition(Math::Point2D(4, 4));
    // The stored position is the given point minus the centre: (10 - 2, 5 - 1) = (8, 4) and (4 -
    // 2, 4 - 1) = (2, 3).
    ExpectPoint(object.position, 8, 4);
    ExpectPoint(object.oldPosition, 2, 3);
    object.SetCenter(Math::Vector2D(0, 0));
    // Clearing the centre puts the current position back at (10, 5) but leaves oldPosition as
    // stored.
    ExpectPoint(object.position, 10, 5);
    ExpectPoint(object.oldPosition, 2, 3);
}

TEST(DynamicObjectTest, SettingsTable)
{
    DynamicObject object;
    object.SetZCollision(255);
    // SetZCollision keeps z at 254 or below: 255 becomes 254.
    EXPECT_EQ(object.GetZCollision(), 254);
    object.SetZCollision(254);
    EXPECT_EQ(object.GetZCollision(), 254);
    object.SetZCollision(3);
    EXPECT_EQ(object.GetZCollision(), 3);
    object.SetCanCollid(7, true);
    EXPECT_TRUE(object.GetCanCollid(7));
    object.SetCanCollid(7, false);
    EXPECT_FALSE(object.GetCanCollid(7));
    object.SetCollisionType(1);
    object.SetCollisionThickness(4.0f);
    object.SetUpdateOnIdle(true);
    object.SetBoundingRectangleCheckingTileMap(false);
    EXPECT_EQ(object.GetCollisionType(), 1);
    EXPECT_EQ(object.GetCollisionThickness(), 4.0f);
    EXPECT_TRUE(object.GetUpdateOnIdle());
    EXPECT_FALSE(object.GetBoundingRectangleCheckingTileMap());
}

TEST(DynamicObjectTest, AttachingSizesWorkingCopiesForTheLargestFrame)
{
    TestActor test;
    AddSegmentFrames(test);
    DynamicObject object;
    // Frame (0, 0) has 2 segments, but the working copies below are sized for the 5-segment
    // frames.
    object.AddCollisionData(&test.actor, 0, 0);
    EXPECT_EQ(object.GetCurrentCollisionFrame(), test.actor.GetFrame(0, 0));
    ASSERT_EQ(object.startLineSegments.size(), 5u);
    EXPECT_EQ(object.currentLineSegments.size(), 5u);
    EXPECT_EQ(object.stepLineSegments.size(), 5u);
    EXPECT_FLOAT_EQ(object.startLineSegments[4].a.y, 14); // copied from the first 5-segment frame
    EXPECT_TRUE(object.startCircles.empty());
    EXPECT_TRUE(object.startHotSpots.empty());
    // The current rectangle's top of 10 comes from the frame's bounding rectangle.
    EXPECT_EQ(object.currentBoundingRectangle.top, 10);

    object.SetCollisionActor(&test.actor, 0, 0);
    object.SetCollisionActor(&test.actor, 1, 0);
    // Switching frames keeps the working copies at their existing size.
    EXPECT_EQ(object.startLineSegments.size(), 5u);
    EXPECT_EQ(object.GetCurrentCollisionFrame(), test.actor.GetFrame(1, 0));
}

TEST(DynamicObjectTest, MissingActorOrFrameMeansNoCurrentFrame)
{
    TestActor test;
    AddSegmentFrames(test);
    DynamicObject object;
    // Asking for a frame the actor lacks leaves no current frame.
    object.AddCollisionData(&test.actor, 7, 0);
    EXPECT_EQ(object.GetCurrentCollisionFrame(), nullptr);
    // A null actor detaches the object and empties its working lists.
    object.AddCollisionData(nullptr, 0, 0);
    EXPECT_EQ(object.collisionActor, nullptr);
    EXPECT_TRUE(object.startLineSegments.empty());
    // SetBoundingRectangle and ResetMotion must run without a frame, and copy and assignment must
    // keep the frame null.
    object.SetBoundingRectangle(QelRect(1, 0, 1, 0), true); // no frame: nothing to change
    object.ResetMotion();

    const DynamicObject copy(object);
    EXPECT_EQ(copy.GetCurrentCollisionFrame(), nullptr);
    DynamicObject assigned;
    assigned = object;
    EXPECT_EQ(assigned.GetCurrentCollisionFrame(), nullptr);
}

TEST(DynamicObjectTest, CopyReattachesTheActorAndStartsWithAnEmptyPool)
{
    TestActor test;
    AddSegmentFrames(test);
    DynamicObject source;
    source.AddCollisionData(&test.actor, 0, 0);
    source.SetCurrentCollisionFrame(1, 0, true, false);
    source.slotIndex = 6;
    source.SetCanCollid(4, true);
    source.AddCandidate(3);
    source.AddCandidate(9);
    source.resultPool.NextCIR_C();
    source.SetPosition(Math::Point2D(5, 6));

    // The clone resets slotIndex to 0 and starts with an empty result pool. It keeps the
    // candidates, collide flags, animation index, flip and position, and attaches to the same
    // actor.
    const auto copy = source.Clone();
    EXPECT_EQ(copy->slotIndex, 0);
    EXPECT_EQ(copy->candidatesCount, 2);
    EXPECT_EQ(copy->candidates[1], 9);
    EXPECT_TRUE(copy->GetCanCollid(4));
    EXPECT_EQ(copy->resultPool.circleCount, 0);
    EXPECT_EQ(copy->GetCurrentCollisionFrame(), test.actor.GetFrame(0, 0));
    EXPECT_EQ(copy->currentAnimationIndex, 1);
    EXPECT_TRUE(copy->flipHorizontal);
    EXPECT_EQ(copy->startLineSegments.size(), 5u);
    ExpectPoint(copy->position, 5, 6);

    DynamicObject assigned;
    assigned.slotIndex = 2;
    assigned = source;
    // Assignment keeps the target's own slotIndex of 2, while the clone got 0.
    EXPECT_EQ(assigned.slotIndex, 2);
    EXPECT_EQ(assigned.startLineSegments.size(), 5u);
    EXPECT_EQ(assigned.resultPool.circleCount, 0);
    EXPECT_EQ(assigned.currentAnimationIndex, 1);
}

TEST(DynamicObjectTest, ResetMotionMakesTheCurrentPoseTheOldOne)
{
    TestActor test;
    test.AddCircleFrame(5, 5);
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    object.SetPosition(Math::Point2D(300, 200));
    object.SetOrientation(30);
    object.ResetMotion();
    ExpectPoint(object.oldPosition, 300, 200);
    EXPECT_EQ(object.oldOrientation, 30);
    ExpectPoint(object.motion, 0, 0);
    // Turning by 30 degrees spreads a half-extent of 5 to 5 × (cos 30 + sin 30) ≈ 6.83, so the
    // left edge sits near 293.17.
    EXPECT_NEAR(object.currentBoundingRectangle.left, 300 - 5 * (0.8660254f + 0.5f), 1e-3f);
    object.PrepareStep();
    // After ResetMotion the old and current poses match, so PrepareStep finds no motion and uses 1
    // step instead of the default 10.
    EXPECT_FALSE(object.moved);
    EXPECT_EQ(object.stepCount, 1);
}

TEST(DynamicObjectTest, CurrentHotSpotBeyondTheListIsTheOrigin)
{
    TestActor test;
    CollisionFrame& frame = test.AddFrame();
    frame.SetBoundingRectangle(QelRect(1, -1, 1, -1), false);
    frame.AddCollisionHotSpot(Math::Point2D(2, 3), false);
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    object.PrepareStep();
    ExpectPoint(object.GetCurrentHotSpot(0), 2, 3);
    // Index 1 lies past the frame's single hot spot and gives the origin.
    ExpectPoint(object.GetCurrentHotSpot(1), 0, 0);
}

} // namespace DynamicObjectTests
