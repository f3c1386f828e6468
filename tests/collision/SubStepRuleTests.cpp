// Sub-step poses and the rules every swept test follows: recording at the earliest
// fraction, the thickness, and mirroring a contact into the other object.

#include "SweptTestBodies.h"

#include "collision/Collision_GeometricEntryWriter.h"
#include "collision/Collision_ShapePoses.h"
#include "collision/Collision_StaticContactWriter.h"
#include "collision/Collision_StepMotion.h"
#include "collision/Collision_SubStep.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Collision2D;
using SweptTests::ExpectPoint;
using SweptTests::kTolerance;

namespace {

// Starts at (1, 2) facing 0 degrees; moves by (10, 0) and turns by 90 degrees over the step.
const StepMotion Turning(Math::Point2D(1.0f, 2.0f), Math::Vector2D(10.0f, 0.0f), 0.0f, 90.0f);

// One row of the pose table: the name becomes the instance's suffix, place computes the point, and
// x and y are the expected coordinates, checked within kTolerance.
struct PoseCase {
    const char* name;
    // A callable rather than a value, so the StepMotion methods run when each case's test body
    // runs, not while the table is being built.
    std::function<Math::Point2D()> place;
    float x;
    float y;
};

class PoseFunctions : public ::testing::TestWithParam<PoseCase> {};

// MotionHalfway turns (1, 0) by 45 degrees to (0.70711, 0.70711) and adds half the move, (5, 0),
// giving (5.70711, 0.70711). FramePointHalfway also adds the start position (1, 2), giving
// (6.70711, 2.70711). The negated form turns by -45 degrees to (0.70711, -0.70711) and subtracts
// (5, 0).
TEST_P(PoseFunctions, PlaceThePointAtTheFractionOfTheStep)
{
    const Math::Point2D point = GetParam().place();
    ExpectPoint(point, GetParam().x, GetParam().y);
}

// 45 degrees: cos = sin = 0.70711.
INSTANTIATE_TEST_SUITE_P(
    SubStepPoses, PoseFunctions,
    ::testing::Values(
        PoseCase{"PositionAtAThird", [] { return Turning.TransformAt({0.0f, 0.0f}, 0.3f); }, 4.0f, 2.0f},
        PoseCase{"FramePointHalfway", [] { return Turning.TransformAt({1.0f, 0.0f}, 0.5f); }, 6.70711f, 2.70711f},
        PoseCase{"FramePointAtTheEnd", [] { return Turning.TransformAt({0.0f, 1.0f}, 1.0f); }, 10.0f, 2.0f},
        PoseCase{"MotionHalfway", [] { return Turning.ApplyMotionAt({1.0f, 0.0f}, 0.5f); }, 5.70711f, 0.70711f},
        PoseCase{"NegatedMotionHalfway", [] { return Turning.ApplyNegatedMotionAt({1.0f, 0.0f}, 0.5f); }, -4.29289f,
                 -0.70711f},
        // Turning back first and moving back then is not the way back: (1, 0) goes to
        // (0, 1) + (10, 0), which comes back to (1, -10) - (10, 0).
        PoseCase{"NegatedMotionIsNoInverse",
                 [] { return Turning.ApplyNegatedMotionAt(Turning.ApplyMotionAt({1.0f, 0.0f}, 1.0f), 1.0f); }, -9.0f,
                 -10.0f},
        PoseCase{"OrientationStartsAtTheOldOne",
                 [] { return StepMotion({0.0f, 0.0f}, {0.0f, 0.0f}, 90.0f, 0.0f).TransformAt({1.0f, 0.0f}, 0.0f); },
                 0.0f, 1.0f}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return info.param.name; });

// Sub-steps are numbered from 1. Of(2, 4) has h = 1/4, starts at (2 - 1) x 0.25 = 0.25 and ends at
// 0.5. TimeAt(0.5) is 0.25 + 0.5 x 0.25 = 0.375, and the two rests are 1 - 0.5 and 1 - 0.25.
TEST(SubStep, CoversItsShareOfTheStep)
{
    const SubStep second = SubStep::Of(2, 4);
    EXPECT_FLOAT_EQ(second.Start(), 0.25f);
    EXPECT_FLOAT_EQ(second.End(), 0.5f);
    EXPECT_FLOAT_EQ(second.TimeAt(0.5f), 0.375f);
    EXPECT_FLOAT_EQ(second.RestAfterEnd(), 0.5f);
    EXPECT_FLOAT_EQ(second.RestFromStart(), 0.75f);
    EXPECT_FALSE(second.IsFirst());
    EXPECT_TRUE(SubStep::Of(1, 7).IsFirst());
    EXPECT_FLOAT_EQ(SubStep::Of(1, 7).h, 1.0f / 7.0f);
}

// The centre (2, 1) is taken off the game position. At fraction 0 the position is (10, 5) - (2, 1)
// = (8, 4); halfway it is (15, 5) - (2, 1) = (13, 4).
TEST(SubStepPoses, PositionLeavesOutTheCentreOffset)
{
    SweptTests::Body body;
    body.Circle({0.0f, 0.0f}, 1.0f);
    body.object.SetCenter({2.0f, 1.0f});
    const ShapePoses shapes(body.Move({10.0f, 5.0f}, {20.0f, 5.0f}));
    ExpectPoint(shapes.PositionAt(0.0f), 8.0f, 4.0f);
    ExpectPoint(shapes.PositionAt(0.5f), 13.0f, 4.0f);
}

// The first sub-step starts from the old-pose copy, which turns about the game's point; the
// later ones from the frame shape turned about the stored position.
TEST(SubStepPoses, FirstSubStepStartsFromTheOldPoseCopy)
{
    SweptTests::Body body;
    body.Circle({10.0f, 0.0f}, 1.0f);
    body.object.SetCenter({10.0f, 0.0f});
    const ShapePoses shapes(body.Move({0.0f, 0.0f}, {0.0f, 0.0f}, 2, 90.0f, 90.0f));
    ExpectPoint(shapes.CentreAtStart(0, SubStep::Of(1, 2)), 0.0f, 0.0f);
    // Sub-step 2 takes the frame centre (10, 0), turns it 90 degrees to (0, 10) and adds the
    // stored position (0, 0) - (10, 0), giving (-10, 10). Sub-step 1 stays at the game point (0,
    // 0).
    ExpectPoint(shapes.CentreAtStart(0, SubStep::Of(2, 2)), -10.0f, 10.0f);
}

TEST(SubStepPoses, EndOfSubStepIsWrittenIntoTheScratchCopies)
{
    SweptTests::Body body;
    body.Segment({0.0f, 0.0f}, {0.0f, 4.0f}).Circle({1.0f, 0.0f}, 2.0f);
    // Four sub-steps over a move of 8 cover 2 units each, so sub-step 3 ends at fraction 0.75, an
    // offset of 6.
    DynamicObject& object = body.Move({0.0f, 0.0f}, {8.0f, 0.0f}, 4);
    const ShapePoses shapes(object);
    // Although shapes is const, these calls leave their results in the object's stepLineSegments
    // and stepCircles, which the checks below read.
    shapes.SegmentAtEnd(0, SubStep::Of(3, 4));
    shapes.CentreAtEnd(0, SubStep::Of(3, 4));
    ExpectPoint(object.stepLineSegments[0].a, 6.0f, 0.0f);
    ExpectPoint(object.stepLineSegments[0].b, 6.0f, 4.0f);
    ExpectPoint(object.stepCircles[0].center, 7.0f, 0.0f);
    // The scratch centre has moved, but RestingCircle still gives the frame radius of 2.
    EXPECT_FLOAT_EQ(shapes.RestingCircle(0).radius, 2.0f);
}

// Starting from a thickness of 4, a depth of 3 is taken and becomes the remaining thickness. Below
// then refuses an equal 3, while Within accepts it. Within refuses the deeper 3.5 without changing
// what remains.
TEST(Thickness, RestingDepthsMustKeepGettingShallower)
{
    CIR_C record;
    StaticContactWriter strict(record, 4.0f);
    EXPECT_TRUE(strict.TakeDepthBelowThickness(3.0f));
    EXPECT_FLOAT_EQ(strict.RemainingThickness(), 3.0f);
    EXPECT_FALSE(strict.TakeDepthBelowThickness(3.0f));
    EXPECT_TRUE(strict.TakeDepthWithinThickness(3.0f));
    EXPECT_FALSE(strict.TakeDepthWithinThickness(3.5f));
    EXPECT_FLOAT_EQ(strict.RemainingThickness(), 3.0f);
}

// --- Recording into the current DGEO_C ----------------------------------------------

SweptContact At(float fraction, float x = 0.0f, float penetration = 1.0f)
{
    // A one-point contact at (x, 0) with normal (0, 1); only the fraction, x and the depth vary
    // between tests.
    return SweptContact::Single(fraction, {x, 0.0f}, {0.0f, 1.0f}, penetration);
}

// Two writers for one moving segment share one record, best fraction and hit flag, so contacts
// against segments and against circles compete for the same earliest fraction.
struct RecordingScene {
    DGEO_C record;
    float best = kNoContactFraction;
    bool hit = false;
    // A segment meeting segments and circles of the other object.
    GeometricEntryWriter segments{record, best, hit, 0.0f, ShapeKind::LineSegment, ShapeKind::LineSegment};
    GeometricEntryWriter circles{record, best, hit, 0.0f, ShapeKind::LineSegment, ShapeKind::Circle};
};

// At the equal fraction 0.3 both kinds are kept, one entry each. The circle contact at 0.2 then
// clears the segment entries and restarts the circle list, which leaves only its point at x = 3.
TEST(EarliestFraction, EqualContactsOfBothKindsStayAndAnEarlierOneRestarts)
{
    RecordingScene scene;
    scene.segments.Record(At(0.3f, 1.0f));
    scene.circles.Record(At(0.3f, 2.0f));
    EXPECT_EQ(scene.record.currentLineSegmentsNumber, 1);
    EXPECT_EQ(scene.record.currentCirclesNumber, 1);

    scene.circles.Record(At(0.2f, 3.0f));
    EXPECT_FLOAT_EQ(scene.best, 0.2f);
    EXPECT_EQ(scene.record.currentLineSegmentsNumber, 0);
    ASSERT_EQ(scene.record.currentCirclesNumber, 1);
    EXPECT_FLOAT_EQ(scene.record.circles[0].contactPoint[0].x, 3.0f);
}

// With best already at 0.1, a contact at 0.5 sets the hit flag but writes no entry and leaves best
// unchanged.
TEST(EarliestFraction, LaterContactOnlyMarksTheHit)
{
    RecordingScene scene;
    scene.best = 0.1f;
    scene.segments.Record(At(0.5f));
    EXPECT_TRUE(scene.hit);
    EXPECT_FLOAT_EQ(scene.best, 0.1f);
    EXPECT_EQ(scene.record.currentLineSegmentsNumber, 0);
}

// SetPair gives the own segment id 3 and the other's circle id 7. The entry stores the other's id
// as userId and the own id in the slot for the own shape kind, so the circle slot stays NoUserId.
// The depth of -2 is stored as 0.
TEST(EarliestFraction, EntryNamesBothShapesAndKeepsNoNegativeDepth)
{
    RecordingScene scene;
    scene.circles.SetPair(3, 7);
    scene.circles.Record(SweptContact::Pair(0.5f, {1.0f, 2.0f}, {3.0f, 4.0f}, {0.0f, -1.0f}, -2.0f));
    const CIR_C& entry = scene.record.circles[0];
    EXPECT_EQ(entry.numberOfIntersectedPoints, 2);
    SweptTests::ExpectContact(entry, 1, 3.0f, 4.0f, 0.0f, -1.0f, 0.0f);
    EXPECT_EQ(entry.userId, 7u);
    EXPECT_EQ(entry.myLineSegmentUserId[0], 3);
    EXPECT_EQ(entry.myCircleUserId[0], NoUserId);
}

// The mirrored entry goes into the other's line-segment list, because from its side the partner is
// a segment. The point and depth stay the same, the normal is negated from (0.6, 0.8) to (-0.6,
// -0.8), and the two user ids swap places.
TEST(Mirroring, TheOtherSeesTheContactFromItsSide)
{
    RecordingScene scene;
    DGEO_C other;
    scene.circles.SetPair(3, 7);
    scene.circles.Record(SweptContact::Single(0.5f, {1.0f, 2.0f}, {0.6f, 0.8f}, 4.0f));
    scene.circles.MirrorLastInto(other);
    ASSERT_EQ(other.currentLineSegmentsNumber, 1);
    EXPECT_EQ(other.currentCirclesNumber, 0);
    const LNS_C& mirrored = other.lineSegments[0];
    SweptTests::ExpectContact(mirrored, 0, 1.0f, 2.0f, -0.6f, -0.8f, 4.0f);
    EXPECT_EQ(mirrored.userId, 3u);
    EXPECT_EQ(mirrored.myCircleUserId[0], 7);
}

TEST(Mirroring, NothingWhenTheContactCameTooLateToBeWritten)
{
    RecordingScene scene;
    DGEO_C other;
    scene.best = 0.1f;
    scene.segments.Record(At(0.5f));
    EXPECT_TRUE(FinishOneMovingTest(scene.segments, other));
    EXPECT_EQ(other.currentLineSegmentsNumber, 0);
}

// The end of a both-moving test, by who hit and whose motion was examined.
struct EndingCase {
    const char* name;
    bool selfHit;
    bool otherHit;
    bool selfExamined;
    bool otherExamined;
    float selfBest;
    float otherBest;
    // The other's hit flag expected after the finish; it can differ from otherHit once a contact
    // is mirrored into it.
    bool otherHitAfter;
    // These counts exclude the entry each side recorded itself, so they count mirrored entries
    // only.
    int mirroredIntoOther;
    int mirroredIntoSelf;
};

class BothMovingEnding : public ::testing::TestWithParam<EndingCase> {};

// Self records at 0.4 and the other at 0.6 when they hit. In the table, a one-sided hit is
// mirrored into the silent side whether or not that side was examined. An unexamined silent side
// ends with best 1.0 and, as the other, with its hit flag set. An examined silent side ends at
// 2.0, and as the other its flag stays false. When both hit, nothing is mirrored.
TEST_P(BothMovingEnding, MirrorsOneSidedContacts)
{
    const EndingCase& c = GetParam();
    DGEO_C selfRecord;
    DGEO_C otherRecord;
    float selfBest = kNoContactFraction;
    float otherBest = kNoContactFraction;
    bool selfHit = false;
    bool otherHit = false;
    GeometricEntryWriter self(selfRecord, selfBest, selfHit, 0.0f, ShapeKind::Circle, ShapeKind::Circle);
    GeometricEntryWriter other(otherRecord, otherBest, otherHit, 0.0f, ShapeKind::Circle, ShapeKind::Circle);
    if (c.selfHit) {
        self.Record(At(0.4f));
    }
    if (c.otherHit) {
        other.Record(At(0.6f));
    }
    if (c.selfExamined) {
        self.MarkExamined();
    }
    if (c.otherExamined) {
        other.MarkExamined();
    }
    FinishBothMovingTest(self, other);
    EXPECT_FLOAT_EQ(selfBest, c.selfBest);
    EXPECT_FLOAT_EQ(otherBest, c.otherBest);
    EXPECT_EQ(otherHit, c.otherHitAfter);
    EXPECT_EQ(otherRecord.currentCirclesNumber - (c.otherHit ? 1 : 0), c.mirroredIntoOther);
    EXPECT_EQ(selfRecord.currentCirclesNumber - (c.selfHit ? 1 : 0), c.mirroredIntoSelf);
}

// Each row gives who hit, who was marked examined, the expected best fractions, the other's final
// hit flag and the mirrored counts; the name field names the instance.
INSTANTIATE_TEST_SUITE_P(
    ContactRules, BothMovingEnding,
    ::testing::Values(EndingCase{"OtherNeverExamined", true, false, true, false, 0.4f, 1.0f, true, 1, 0},
                      EndingCase{"OtherExamined", true, false, true, true, 0.4f, 2.0f, false, 1, 0},
                      EndingCase{"SelfNeverExamined", false, true, false, true, 1.0f, 0.6f, true, 0, 1},
                      EndingCase{"SelfExamined", false, true, true, true, 2.0f, 0.6f, true, 0, 1},
                      EndingCase{"BothHit", true, true, false, false, 0.4f, 0.6f, true, 0, 0},
                      EndingCase{"NoneHit", false, false, false, false, 2.0f, 2.0f, false, 0, 0}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// --- Recording into a static-shape record ------------------------------------------

TEST(StaticRecord, KeepsUpToFourPointsOfTheEarliestFraction)
{
    // The thickness is 0 here. The own shape set before each Record decides which user-id slot of
    // the written points receives the id.
    LNS_C record;
    StaticContactWriter writer(record, 0.0f);
    writer.SetOwnShape(ShapeKind::LineSegment, 11);
    writer.Record(At(0.5f, 1.0f));
    writer.Record(SweptContact::Pair(0.5f, {2.0f, 0.0f}, {3.0f, 0.0f}, {0.0f, 1.0f}, 2.0f));
    writer.SetOwnShape(ShapeKind::Circle, 12);
    writer.Record(At(0.5f, 4.0f, 3.0f));
    writer.Record(At(0.5f, 5.0f, -1.0f));
    writer.Record(At(0.7f, 6.0f));
    // Four slots hold the points at 0.5: x = 1, then 2 and 3 from the pair, then 4. The fifth
    // point, x = 5, overwrites slot 3, and the contact at 0.7 is dropped.
    EXPECT_EQ(record.numberOfIntersectedPoints, 4);
    EXPECT_FLOAT_EQ(record.contactPoint[2].x, 3.0f);
    EXPECT_FLOAT_EQ(record.contactPoint[3].x, 5.0f); // the fifth point took the last slot
    EXPECT_EQ(record.myLineSegmentUserId[2], 11);
    EXPECT_EQ(record.myCircleUserId[3], 12);
    // Slot 2 came from the pair while the own shape was the segment, so only its segment id is
    // set.
    EXPECT_EQ(record.myCircleUserId[2], NoUserId);
    EXPECT_FLOAT_EQ(record.penetrationDistance, 0.0f); // the last one recorded, not below 0

    // The earlier fraction 0.2 restarts the record with a single point and its own depth of 2.5.
    writer.Record(At(0.2f, 7.0f, 2.5f));
    EXPECT_EQ(record.numberOfIntersectedPoints, 1);
    EXPECT_FLOAT_EQ(record.contactPoint[0].x, 7.0f);
    EXPECT_FLOAT_EQ(record.penetrationDistance, 2.5f);
    EXPECT_FLOAT_EQ(writer.BestFraction(), 0.2f);
    EXPECT_TRUE(writer.Hit());
}

} // namespace
