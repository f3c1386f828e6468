// The narrow-phase dispatcher between two geometric dynamic objects.

#include "SweptTestBodies.h"

#include "collision/Collision_GeometricCollision.h"

#include <gtest/gtest.h>

namespace GeometricDispatcherTests {

using namespace Collision2D;
using SweptTests::Body;
using SweptTests::Committed;
using SweptTests::ExpectContact;
using SweptTests::ExpectPoint;

constexpr std::uint8_t kLayerIndex = 1;

class Dispatcher : public ::testing::Test {
protected:
    Dispatcher()
    {
        a.object.slotIndex = 3;
        b.object.slotIndex = 8;
        b.object.SetZCollision(2);
        a.object.SetOwner(reinterpret_cast<Zorvex::GameObject*>(&ownerA));
        b.object.SetOwner(reinterpret_cast<Zorvex::GameObject*>(&ownerB));
    }

    void Collide() { CollideGeometric(a.object, b.object, kLayerIndex); }

    void ExpectOneMeetingEach()
    {
        ASSERT_EQ(a.object.resultPool.geometricCount, 1);
        ASSERT_EQ(b.object.resultPool.geometricCount, 1);
        EXPECT_EQ(Committed(a.object).id, PackCollisionId(8 + 9535, kLayerIndex, 2));
        EXPECT_EQ(Committed(b.object).id, PackCollisionId(3 + 9535, kLayerIndex, 0));
        EXPECT_EQ(Committed(a.object).owner, reinterpret_cast<Zorvex::GameObject*>(&ownerB));
        EXPECT_EQ(Committed(b.object).owner, reinterpret_cast<Zorvex::GameObject*>(&ownerA));
    }

    void ExpectNoMeeting()
    {
        EXPECT_EQ(a.object.resultPool.geometricCount, 0);
        EXPECT_EQ(b.object.resultPool.geometricCount, 0);
    }

    int ownerA = 0;
    int ownerB = 0;
    Body a;
    Body b;
};

// Head-on at 1 unit per sub-step each: A's sweeps never reach B held at a sub-step's start;
// B, swept against A held at the end, touches at the end of the last sub-step.
TEST_F(Dispatcher, HeadOnOnlyTheSecondPassHits)
{
    a.Circle({0.0f, 0.0f}, 5.0f, 1);
    b.Circle({0.0f, 0.0f}, 5.0f, 2);
    a.Move({0.0f, 0.0f}, {10.0f, 0.0f});
    b.Move({30.0f, 0.0f}, {20.0f, 0.0f});
    Collide();
    ExpectOneMeetingEach();
    ASSERT_EQ(Committed(b.object).currentCirclesNumber, 1);
    ExpectContact(Committed(b.object).circles[0], 0, 15.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    ExpectPoint(Committed(b.object).contactPosition, 20.0f, 0.0f);
    // A's motion was examined: it only gets the mirror, and B's contact time.
    ASSERT_EQ(Committed(a.object).currentCirclesNumber, 1);
    ExpectContact(Committed(a.object).circles[0], 0, 15.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    ExpectPoint(Committed(a.object).contactPosition, 10.0f, 0.0f);
}

// Step counts 7 and 3 cut both steps into 7. A reaches B (held at the sub-step's start,
// 6/7 above the x axis) in sub-step 3 after 0.5368 of it; B, never examined, takes the
// end of that sub-step, 3/7 of its step.
TEST_F(Dispatcher, BothMovedShareTheLargerSubStepCount)
{
    a.Circle({0.0f, 0.0f}, 5.0f);
    b.Circle({0.0f, 0.0f}, 5.0f);
    EXPECT_EQ(a.Move({0.0f, 0.0f}, {7.0f, 0.0f}).stepCount, 7);
    EXPECT_EQ(b.Move({12.5f, 0.0f}, {12.5f, 3.0f}).stepCount, 3);
    Collide();
    ExpectOneMeetingEach();
    ExpectPoint(Committed(a.object).contactPosition, 2.536802f, 0.0f);
    ExpectPoint(Committed(b.object).contactPosition, 12.5f, 9.0f / 7.0f);
}

// A contact of A at fraction 0.5 of sub-step 2 of 4 is at 0.375 of the step. B's first
// circle made B's motion examined, so B has no contact of its own and takes A's time.
TEST_F(Dispatcher, OtherWithoutAContactOfItsOwnTakesTheOwnersTime)
{
    a.Circle({0.0f, 0.0f}, 1.0f, 1);
    b.Circle({20.0f, 30.0f}, 1.0f, 2).Circle({3.6f, 0.0f}, 1.0f, 3);
    EXPECT_EQ(a.Move({0.0f, 0.0f}, {4.0f, 0.0f}).stepCount, 4);
    b.Move({0.0f, 0.0f}, {-0.4f, 0.0f});
    Collide();
    ExpectOneMeetingEach();
    ExpectPoint(Committed(a.object).contactPosition, 1.5f, 0.0f);
    ExpectPoint(Committed(b.object).contactPosition, -0.15f, 0.0f);
    ASSERT_EQ(Committed(b.object).currentCirclesNumber, 1);
    EXPECT_EQ(Committed(b.object).circles[0].myCircleUserId[0], 3);
}

// Only A moved: B keeps its old pose, whatever the fraction. A's position is the stored
// one, without its centre offset.
TEST_F(Dispatcher, OnlyTheOwnerMoved)
{
    a.Circle({2.0f, 0.0f}, 5.0f);
    a.object.SetCenter({2.0f, 0.0f});
    b.Circle({0.0f, 0.0f}, 5.0f);
    a.Move({0.0f, 0.0f}, {20.0f, 0.0f});
    b.Rest({15.0f, 0.0f}, 30.0f);
    Collide();
    ExpectOneMeetingEach();
    ExpectPoint(Committed(a.object).contactPosition, 3.0f, 0.0f);
    ExpectPoint(Committed(b.object).contactPosition, 15.0f, 0.0f);
    EXPECT_FLOAT_EQ(Committed(b.object).contactOrientation, 30.0f);
    ExpectContact(Committed(a.object).circles[0], 0, 10.0f, 0.0f, -1.0f, 0.0f, 15.0f);
}

TEST_F(Dispatcher, AtRestOnlyWhenTheOwnerTestsAtRest)
{
    a.Circle({0.0f, 0.0f}, 5.0f);
    b.Circle({0.0f, 0.0f}, 5.0f);
    a.Rest({0.0f, 0.0f}, 45.0f);
    b.Rest({6.0f, 0.0f});
    Collide();
    ExpectNoMeeting();

    a.object.SetUpdateOnIdle(true);
    Collide();
    ExpectOneMeetingEach();
    ExpectPoint(Committed(a.object).contactPosition, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Committed(a.object).contactOrientation, 45.0f);
    ExpectPoint(Committed(b.object).contactPosition, 6.0f, 0.0f);
    EXPECT_EQ(Committed(a.object).circles[0].numberOfIntersectedPoints, 2);
}

TEST_F(Dispatcher, NoContactCommitsNothing)
{
    a.Circle({0.0f, 0.0f}, 5.0f).Segment({-5.0f, -6.0f}, {5.0f, -6.0f});
    b.Circle({0.0f, 0.0f}, 5.0f).Segment({-5.0f, 6.0f}, {5.0f, 6.0f});
    a.Move({0.0f, 0.0f}, {10.0f, 0.0f});
    b.Move({0.0f, 40.0f}, {10.0f, 40.0f});
    Collide();
    ExpectNoMeeting();
}

// Circles whose paths stay far apart are not swept, yet leave what the sweeps leave: each
// object that moved has its position at the end of the last sub-step as step position.
TEST_F(Dispatcher, CirclesFarApartLeaveTheLastSubStepsPositions)
{
    a.Circle({0.0f, 0.0f}, 5.0f);
    b.Circle({0.0f, 0.0f}, 5.0f);
    EXPECT_EQ(a.Move({0.0f, 0.0f}, {7.0f, 0.0f}).stepCount, 7);
    EXPECT_EQ(b.Move({12.5f, 40.0f}, {12.5f, 43.0f}).stepCount, 3);
    Collide();
    ExpectNoMeeting();
    ExpectPoint(a.object.stepPosition, 7.0f, 0.0f);
    ExpectPoint(b.object.stepPosition, 12.5f, 43.0f);

    b.Rest({12.5f, 40.0f});
    b.object.stepPosition = Math::Point2D(-1.0f, -1.0f);
    Collide();
    ExpectNoMeeting();
    ExpectPoint(a.object.stepPosition, 7.0f, 0.0f);
    ExpectPoint(b.object.stepPosition, -1.0f, -1.0f);
}

// A's circle lies on its stored position, but its copy at the old pose turns half a turn
// about the centre offset 10 units away and lands 20 units from it, overlapping B.
TEST_F(Dispatcher, CirclesTurnedAboutTheCentreOffsetStillMeet)
{
    a.Circle({0.0f, 0.0f}, 1.0f);
    a.object.SetCenter({10.0f, 0.0f});
    a.object.SetUpdateOnIdle(true);
    b.Circle({0.0f, 0.0f}, 1.0f);
    a.Rest({0.0f, 0.0f}, 180.0f);
    b.Rest({11.5f, 0.0f});
    Collide();
    ExpectOneMeetingEach();
    EXPECT_EQ(Committed(a.object).circles[0].numberOfIntersectedPoints, 2);
}

// A segment (front down) falls onto B's circle, which turns a little on the spot.
TEST_F(Dispatcher, SegmentMeetsCircle)
{
    a.Segment({10.0f, 0.0f}, {-10.0f, 0.0f}, 1);
    b.Circle({0.0f, 0.0f}, 5.0f, 2);
    a.Move({0.0f, 10.0f}, {0.0f, -2.0f}, 1);
    b.Move({0.0f, -5.0f}, {1.0f, -5.0f}, 1, 10.0f, 10.4f);
    Collide();
    ExpectOneMeetingEach();
    ExpectContact(Committed(a.object).circles[0], 0, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f);
    ExpectPoint(Committed(a.object).contactPosition, 0.0f, 10.0f - 12.0f * 10.0f / 12.0f);
    // B, never examined, takes the end of the sub-step.
    ExpectContact(Committed(b.object).lineSegments[0], 0, 0.0f, 0.0f, 0.0f, -1.0f, 2.0f);
    ExpectPoint(Committed(b.object).contactPosition, 1.0f, -5.0f);
    EXPECT_NEAR(Committed(b.object).contactOrientation, 10.4f, SweptTests::kTolerance);
}

} // namespace GeometricDispatcherTests
