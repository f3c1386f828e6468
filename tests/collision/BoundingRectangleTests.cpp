// The bounding-rectangle test of a pair of dynamic objects.

#include "SweptTestBodies.h"

#include "collision/Collision_BoundingRectangleTest.h"

#include <gtest/gtest.h>

using namespace Collision2D;
using SweptTests::Body;
using SweptTests::ExpectPoint;

namespace {

constexpr std::uint8_t kLayerIndex = 4;
const QelRect Square10(5.0f, -5.0f, 5.0f, -5.0f);

struct RectangleCase {
    const char* name;
    QelRect aBox;
    Math::Point2D aFrom;
    Math::Point2D aTo;
    int aSteps;
    float aTurn;
    QelRect bBox;
    Math::Point2D bAt;
    int bSteps;
    bool meets;
    float time = 0.0f;
    QelRect intersection{};
};

class BoundingRectangles : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(BoundingRectangles, MeetAtTheEndOfTheFirstSubStepTheyIntersect)
{
    const RectangleCase& c = GetParam();
    Body a;
    Body b;
    a.Box(c.aBox);
    b.Box(c.bBox);
    DynamicObject& self = a.Move(c.aFrom, c.aTo, c.aSteps, 0.0f, c.aTurn);
    DynamicObject& other = b.Move(c.bAt, c.bAt, c.bSteps);
    int ownerA = 0;
    int ownerB = 0;
    self.SetOwner(reinterpret_cast<Zorvex::GameObject*>(&ownerA));
    other.SetOwner(reinterpret_cast<Zorvex::GameObject*>(&ownerB));
    self.slotIndex = 2;
    other.slotIndex = 5;
    other.SetZCollision(6);

    CollideBoundingRectangle(self, other, kLayerIndex);
    ASSERT_EQ(self.resultPool.rectangleCount, c.meets ? 1 : 0);
    ASSERT_EQ(other.resultPool.rectangleCount, c.meets ? 1 : 0);
    if (!c.meets) {
        return;
    }
    const BRECT_C& mine = self.resultPool.rectangleResults[0];
    const BRECT_C& theirs = other.resultPool.rectangleResults[0];
    for (const BRECT_C* record : {&mine, &theirs}) {
        EXPECT_NEAR(record->rectangleIntersection.top, c.intersection.top, SweptTests::kTolerance);
        EXPECT_NEAR(record->rectangleIntersection.left, c.intersection.left, SweptTests::kTolerance);
        EXPECT_NEAR(record->rectangleIntersection.right, c.intersection.right, SweptTests::kTolerance);
        EXPECT_NEAR(record->rectangleIntersection.bottom, c.intersection.bottom, SweptTests::kTolerance);
    }
    const Math::Point2D position = c.aFrom + (c.aTo - c.aFrom) * c.time;
    ExpectPoint(mine.contactPosition, position.x, position.y);
    EXPECT_NEAR(mine.contactOrientation, c.aTurn * c.time, SweptTests::kTolerance);
    ExpectPoint(theirs.contactPosition, c.bAt.x, c.bAt.y);
    EXPECT_EQ(mine.owner, reinterpret_cast<Zorvex::GameObject*>(&ownerB));
    EXPECT_EQ(theirs.owner, reinterpret_cast<Zorvex::GameObject*>(&ownerA));
    EXPECT_EQ(mine.id, PackCollisionId(5 + 9535, kLayerIndex, 6));
    EXPECT_EQ(theirs.id, PackCollisionId(2 + 9535, kLayerIndex, 0));
}

INSTANTIATE_TEST_SUITE_P(
    BoundingRectangleTest, BoundingRectangles,
    ::testing::Values(
        // Sub-steps of 10 units: the rectangles first share 10 units in sub-step 3 of 5.
        RectangleCase{"ThirdOfFive", Square10, {0, 0}, {50, 0}, 5, 0, Square10, {30, 0}, 1, true, 0.6f,
                      QelRect(5, 25, 35, -5)},
        // Already overlapping at the old poses: the first meeting is the end of sub-step 1.
        RectangleCase{"OverlappingFromTheStart", Square10, {0, 0}, {10, 0}, 5, 0, Square10, {5, 0}, 1, true, 0.2f,
                      QelRect(5, 0, 7, -5)},
        RectangleCase{"SeparatingInTheFirstSubStep", Square10, {0, 0}, {-50, 0}, 5, 0, Square10, {5, 0}, 1, false},
        // Neither moved: one sub-step, the old poses.
        RectangleCase{"AtRest", Square10, {0, 0}, {0, 0}, 0, 0, Square10, {5, 0}, 0, true, 1.0f,
                      QelRect(5, 0, 5, -5)},
        RectangleCase{"LessThanOneUnitWide", Square10, {0, 0}, {0, 0}, 0, 0, Square10, {9.5f, 0}, 0, false},
        // B's 8 sub-steps cut A's step too: A reaches B at 50 in sub-step 5 of 8; in A's own
        // 2 sub-steps it would have jumped from 40 to 80.
        RectangleCase{"TheLargerCountForBoth", Square10, {0, 0}, {80, 0}, 2, 0, Square10, {50, 0}, 8, true, 0.625f,
                      QelRect(5, 45, 55, -5)},
        // A long flat box turning upright about its position: at 45 degrees it reaches
        // 0.78 units into B, upright 2 units.
        RectangleCase{"TurningIntoTheOther", QelRect(1, -10, 10, -1), {0, 0}, {0, 0}, 2, 90,
                      QelRect(1, -1, 1, -1), {0, 8}, 1, true, 1.0f, QelRect(9, -1, 1, 7)}),
    [](const ::testing::TestParamInfo<RectangleCase>& info) { return info.param.name; });

} // namespace
