/*
 * Circle-against-circle contacts for three cases: both objects moved over the sub-step, only self
 * moved, or neither moved. Each test builds ShapePoses for both objects and a GeometricEntryWriter
 * over self's current geometric result. It sets the user ids of each circle pair on the writer,
 * then gives the pair to SweepCircleAgainstCircle or, at rest, to ClassifyToCircle. The swept
 * tests end in FinishBothMovingTest or FinishOneMovingTest, sharing best fractions and hit flags
 * with the caller.
 */
#include "collision/Collision_CircleCircleTests.h"

#include "collision/Collision_CircleSweep.h"
#include "collision/Collision_GeometricEntryWriter.h"
#include "collision/Collision_ShapePoses.h"
#include "collision/Collision_SweepGeometry.h"

namespace Collision2D {
namespace {

// Both shape kinds are Circle. The writer records into the poses' current geometric result and
// updates the caller's best fraction and hit flag.
GeometricEntryWriter CircleWriter(const ShapePoses& shapes, float& best, bool& hit)
{
    return GeometricEntryWriter(shapes.CurrentGeometricResult(), best, hit, shapes.Thickness(), ShapeKind::Circle,
                                ShapeKind::Circle);
}

} // namespace

void CollideCirclesMoving(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& bestThis,
                          float& bestOther, bool& hitThis, bool& hitOther)
{
    const ShapePoses a(self);
    const ShapePoses b(other);
    GeometricEntryWriter writerA = CircleWriter(a, bestThis, hitThis);
    GeometricEntryWriter writerB = CircleWriter(b, bestOther, hitOther);
    for (std::size_t i = 0; i < a.CircleCount(); ++i) {
        const Math::Point2D a0 = a.CentreAtStart(i, subStep);
        const Math::Point2D a1 = a.CentreAtEnd(i, subStep);
        const float radiusA = a.Radius(i);
        for (std::size_t j = 0; j < b.CircleCount(); ++j) {
            const Math::Point2D b0 = b.CentreAtStart(j, subStep);
            const Math::Point2D b1 = b.CentreAtEnd(j, subStep);
            const float radiusB = b.Radius(j);
            writerA.SetPair(a.CircleUserId(i), b.CircleUserId(j));
            // Self's circle moves from its sub-step start to its end against the other's circle
            // held at the sub-step start b0. Penetration of a swept contact is measured at the
            // sub-step end a1; an overlap at the start is measured from self's startCircles entry.
            SweepCircleAgainstCircle({a0, a1, radiusA, a1, self.startCircles[i].center},
                                     Math::Circle2D(b0, radiusB), writerA);
            // Once self has a hit, the reverse sweeps are skipped for every remaining pair. The
            // reverse sweep holds self's circle at its sub-step end a1.
            if (!hitThis) {
                writerB.SetPair(b.CircleUserId(j), a.CircleUserId(i));
                SweepCircleAgainstCircle({b0, b1, radiusB, b1, other.startCircles[j].center},
                                         Math::Circle2D(a1, radiusA), writerB);
            }
        }
    }
    FinishBothMovingTest(writerA, writerB);
}

bool CollideCircles(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& best)
{
    const ShapePoses a(self);
    const ShapePoses b(other);
    bool hit = false;
    GeometricEntryWriter writer = CircleWriter(a, best, hit);
    for (std::size_t i = 0; i < a.CircleCount(); ++i) {
        // Unlike CollideCirclesMoving, a swept contact's penetration here is measured at the
        // circle's centre at the end of the whole step, not at the end of the sub-step.
        const MovingCircle circle{a.CentreAtStart(i, subStep), a.CentreAtEnd(i, subStep), a.Radius(i),
                                  a.CentreAtEndOfStep(i), self.startCircles[i].center};
        for (std::size_t j = 0; j < b.CircleCount(); ++j) {
            writer.SetPair(a.CircleUserId(i), b.CircleUserId(j));
            // The other object is held at its resting circle, its old pose, for the whole
            // sub-step.
            SweepCircleAgainstCircle(circle, b.RestingCircle(j), writer);
        }
    }
    return FinishOneMovingTest(writer, b.CurrentGeometricResult());
}

bool CollideCirclesIdle(DynamicObject& self, DynamicObject& other)
{
    const ShapePoses a(self);
    const ShapePoses b(other);
    // The writer needs a best fraction and a hit flag. At rest no fraction is compared, and
    // neither value is read after the loop.
    float best = kNoContactFraction;
    bool hit = false;
    GeometricEntryWriter writer = CircleWriter(a, best, hit);
    bool touched = false;
    for (std::size_t i = 0; i < a.CircleCount(); ++i) {
        const Math::Circle2D circleA = a.RestingCircle(i);
        for (std::size_t j = 0; j < b.CircleCount(); ++j) {
            const Math::Circle2D circleB = b.RestingCircle(j);
            Math::Point2D first;
            Math::Point2D second;
            // A pair with no meeting point neither touches nor crosses and is skipped.
            const std::int32_t points = CircleMeetingPoints(circleA.ClassifyToCircle(circleB, first, second));
            if (points == 0) {
                continue;
            }
            // The normal points from the other circle's centre towards self's.
            const Math::Vector2D normal = SweepGeometry::Normalized(circleA.center - circleB.center);
            writer.SetPair(a.CircleUserId(i), b.CircleUserId(j));
            writer.AppendMirrored(SweptContact::AtRest(points, first, second, normal), b.CurrentGeometricResult());
            touched = true;
        }
    }
    // True as soon as any pair met; the writer's hit flag plays no part.
    return touched;
}

} // namespace Collision2D
