/*
 * Finds the contacts between the line segments of two dynamic objects in three cases: both moved
 * in the sub-step, only self moved, or neither moved. Each case builds ShapePoses for both objects
 * and a GeometricEntryWriter over self's current result, then visits every pair of segments and
 * sets the pair's user ids on the writer before each sweep or classification. The two moving cases
 * also store each moving object's end-of-sub-step position as stepPosition and write the segments'
 * end poses into the scratch copies. The moving cases end in FinishBothMovingTest or
 * FinishOneMovingTest.
 */
#include "collision/Collision_SegmentSegmentTests.h"

#include "collision/Collision_GeometricEntryWriter.h"
#include "collision/Collision_SegmentSweep.h"
#include "collision/Collision_ShapePoses.h"
#include "collision/Collision_SweepGeometry.h"

namespace Collision2D {
namespace {

// The caller's best fraction and hit flag go to the writer, which records into this object's
// current result at its thickness as a segment-to-segment entry.
GeometricEntryWriter SegmentWriter(const ShapePoses& shapes, float& best, bool& hit)
{
    return GeometricEntryWriter(shapes.CurrentGeometricResult(), best, hit, shapes.Thickness(),
                                ShapeKind::LineSegment, ShapeKind::LineSegment);
}

} // namespace

void CollideLineSegmentsMoving(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& bestThis,
                               float& bestOther, bool& hitThis, bool& hitOther)
{
    const ShapePoses a(self);
    const ShapePoses b(other);
    // A second writer records into the other object's result with its own best and hit.
    GeometricEntryWriter writerA = SegmentWriter(a, bestThis, hitThis);
    GeometricEntryWriter writerB = SegmentWriter(b, bestOther, hitOther);
    const Math::Point2D a0 = a.PositionAt(subStep.Start());
    const Math::Point2D b0 = b.PositionAt(subStep.Start());
    // Besides giving the end position, this stores stepPosition on each object.
    const Math::Point2D a1 = a.StoreStepPosition(subStep.End());
    const Math::Point2D b1 = b.StoreStepPosition(subStep.End());
    for (std::size_t i = 0; i < a.SegmentCount(); ++i) {
        // Built once per segment of self, so self's scratch copy is written once per i.
        const MovingSegment segmentA = a.SegmentWithin(i, subStep, a0, a1);
        for (std::size_t j = 0; j < b.SegmentCount(); ++j) {
            // Rebuilt for every i, so the other's scratch copy of segment j is rewritten with the
            // same pose each time.
            const MovingSegment segmentB = b.SegmentWithin(j, subStep, b0, b1);
            writerA.SetPair(a.SegmentUserId(i), b.SegmentUserId(j));
            SweepSegmentAgainstSegment(segmentA, segmentB.start, writerA);
            // The reverse sweep runs only while writerA has not set hitThis.
            if (!hitThis) {
                writerB.SetPair(b.SegmentUserId(j), a.SegmentUserId(i));
                // Against self's segment at the end of the sub-step, matching the other's segment
                // being held at the start in the sweep above.
                SweepSegmentAgainstSegment(segmentB, segmentA.end, writerB);
            }
        }
    }
    FinishBothMovingTest(writerA, writerB);
}

bool CollideLineSegments(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& best)
{
    const ShapePoses a(self);
    const ShapePoses b(other);
    bool hit = false;
    GeometricEntryWriter writer = SegmentWriter(a, best, hit);
    const Math::Point2D a0 = a.PositionAt(subStep.Start());
    const Math::Point2D a1 = a.StoreStepPosition(subStep.End());
    for (std::size_t i = 0; i < a.SegmentCount(); ++i) {
        const MovingSegment segment = a.SegmentWithin(i, subStep, a0, a1);
        for (std::size_t j = 0; j < b.SegmentCount(); ++j) {
            writer.SetPair(a.SegmentUserId(i), b.SegmentUserId(j));
            // The other rests, so its old-pose segment is the held one.
            SweepSegmentAgainstSegment(segment, b.RestingSegment(j), writer);
        }
    }
    // The other's result is passed as well, next to the writer's own.
    return FinishOneMovingTest(writer, b.CurrentGeometricResult());
}

bool CollideLineSegmentsIdle(DynamicObject& self, DynamicObject& other)
{
    const ShapePoses a(self);
    const ShapePoses b(other);
    // Starts at no contact; the writer needs a best value to work against even though no fraction
    // is swept here.
    float best = kNoContactFraction;
    bool hit = false;
    GeometricEntryWriter writer = SegmentWriter(a, best, hit);
    bool touched = false;
    for (std::size_t i = 0; i < a.SegmentCount(); ++i) {
        for (std::size_t j = 0; j < b.SegmentCount(); ++j) {
            Math::Point2D point;
            Math::LineSegment2D overlap;
            const int code = a.RestingSegment(i).ClassifyToLineSegment(b.RestingSegment(j), point, overlap);
            // The other's normal in its own coordinates, not turned by its orientation.
            const Math::Vector2D normal = SweepGeometry::UnitNormal(b.LocalSegment(j));
            // Zero points means the pair neither crosses nor overlaps, so it is skipped without
            // touching the writer.
            const std::int32_t points = SegmentMeetingPoints(code);
            if (points == 0) {
                continue;
            }
            writer.SetPair(a.SegmentUserId(i), b.SegmentUserId(j));
            // With one point the crossing point is the first end and overlap.b is passed unused;
            // with two, the overlap's ends are the contact's points.
            writer.AppendMirrored(SweptContact::AtRest(points, points == 1 ? point : overlap.a, overlap.b, normal),
                                  b.CurrentGeometricResult());
            touched = true;
        }
    }
    // True once any pair gave at least one point.
    return touched;
}

} // namespace Collision2D
