/*
 * Computes the contacts between one geometric dynamic object's line segments and another's
 * circles, for each motion case: both moved, only self moved (from either side), or neither moved.
 * Each test takes ShapePoses views of both objects and makes a GeometricEntryWriter for each side
 * that records. It sets the writer's pair of user ids before every sweep or rest test, and the
 * sweep or classification records into it. The moving tests store the step position at the
 * sub-step's end before taking motions, except CollideCirclesLineSegments, which stores none
 * itself.
 */
#include "collision/Collision_SegmentCircleTests.h"

#include "collision/Collision_GeometricEntryWriter.h"
#include "collision/Collision_SegmentCircleSweep.h"
#include "collision/Collision_ShapePoses.h"
#include "collision/Collision_SweepGeometry.h"

namespace Collision2D {
namespace {

// The writer fills the shapes' current geometric result and updates the caller's best fraction and
// hit flag through references. The other kind is always the opposite of the own kind, so a segment
// owner files contacts against circles and a circle owner against segments.
GeometricEntryWriter WriterFor(const ShapePoses& shapes, float& best, bool& hit, ShapeKind ownKind)
{
    const ShapeKind otherKind = ownKind == ShapeKind::Circle ? ShapeKind::LineSegment : ShapeKind::Circle;
    return GeometricEntryWriter(shapes.CurrentGeometricResult(), best, hit, shapes.Thickness(), ownKind, otherKind);
}

} // namespace

void CollideLineSegmentsCirclesMoving(DynamicObject& self, DynamicObject& other, const SubStep& subStep,
                                      float& bestThis, float& bestOther, bool& hitThis, bool& hitOther)
{
    const ShapePoses segments(self);
    const ShapePoses circles(other);
    GeometricEntryWriter writerA = WriterFor(segments, bestThis, hitThis, ShapeKind::LineSegment);
    GeometricEntryWriter writerB = WriterFor(circles, bestOther, hitOther, ShapeKind::Circle);
    // Both positions are stored before MotionWithin, whose motions pivot on the stored
    // end-of-sub-step position.
    segments.StoreStepPosition(subStep.End());
    circles.StoreStepPosition(subStep.End());
    const SubStepMotion segmentMotion = segments.MotionWithin(subStep);
    const SubStepMotion circleMotion = circles.MotionWithin(subStep);
    for (std::size_t i = 0; i < segments.SegmentCount(); ++i) {
        const Math::LineSegment2D segment = segments.SegmentAtEnd(i, subStep);
        for (std::size_t j = 0; j < circles.CircleCount(); ++j) {
            const SweptCircle circle = circles.CircleWithin(j, subStep);
            writerA.SetPair(segments.SegmentUserId(i), circles.CircleUserId(j));
            // The circle is held where it stood at the sub-step's start, while the segment is
            // taken at the sub-step's end.
            SweepSegmentAgainstCircle(segmentMotion, segment, Math::Circle2D(circle.start, circle.radius), writerA);
            // hitThis is updated by writerA through its reference, so once the segment side has a
            // hit, the reverse sweep is skipped for all later pairs.
            if (!hitThis) {
                writerB.SetPair(circles.CircleUserId(j), segments.SegmentUserId(i));
                SweepCircleAgainstSegment(circleMotion, circle, segment, writerB);
            }
        }
    }
    FinishBothMovingTest(writerA, writerB);
}

bool CollideLineSegmentsCircles(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& best)
{
    const ShapePoses segments(self);
    const ShapePoses circles(other);
    bool hit = false;
    GeometricEntryWriter writer = WriterFor(segments, best, hit, ShapeKind::LineSegment);
    segments.StoreStepPosition(subStep.End());
    const SubStepMotion motion = segments.MotionWithin(subStep);
    for (std::size_t i = 0; i < segments.SegmentCount(); ++i) {
        const Math::LineSegment2D segment = segments.SegmentAtEnd(i, subStep);
        for (std::size_t j = 0; j < circles.CircleCount(); ++j) {
            writer.SetPair(segments.SegmentUserId(i), circles.CircleUserId(j));
            // The circles do not move here, so only the segments' motion is needed and the
            // circles' position is not stored.
            SweepSegmentAgainstCircle(motion, segment, circles.RestingCircle(j), writer);
        }
    }
    return FinishOneMovingTest(writer, circles.CurrentGeometricResult());
}

bool CollideCirclesLineSegments(DynamicObject& self, DynamicObject& other, const SubStep& subStep, float& best)
{
    const ShapePoses circles(self);
    const ShapePoses segments(other);
    bool hit = false;
    GeometricEntryWriter writer = WriterFor(circles, best, hit, ShapeKind::Circle);
    // No StoreStepPosition here: the motion pivots on the position CollideLineSegmentsCircles
    // stored for this sub-step, so that test must run first.
    const SubStepMotion motion = circles.MotionWithin(subStep);
    for (std::size_t i = 0; i < circles.CircleCount(); ++i) {
        const SweptCircle circle = circles.CircleWithin(i, subStep);
        for (std::size_t j = 0; j < segments.SegmentCount(); ++j) {
            writer.SetPair(circles.CircleUserId(i), segments.SegmentUserId(j));
            SweepCircleAgainstSegment(motion, circle, segments.RestingSegment(j), writer);
        }
    }
    return FinishOneMovingTest(writer, segments.CurrentGeometricResult());
}

bool CollideLineSegmentsCirclesIdle(DynamicObject& self, DynamicObject& other)
{
    const ShapePoses segments(self);
    const ShapePoses circles(other);
    // best and hit only feed the writer. The result is touched, which is set when any pair meets.
    float best = kNoContactFraction;
    bool hit = false;
    GeometricEntryWriter writer = WriterFor(segments, best, hit, ShapeKind::LineSegment);
    bool touched = false;
    for (std::size_t i = 0; i < segments.SegmentCount(); ++i) {
        // Perpendicular to the segment in the object's own coordinates, away from its front.
        const Math::Vector2D direction = SweepGeometry::UnitDirection(segments.LocalSegment(i));
        // The perpendicular is the direction turned right: for direction (1, 0) it is (0, -1).
        const Math::Vector2D normal(direction.y, -direction.x);
        for (std::size_t j = 0; j < circles.CircleCount(); ++j) {
            Math::Point2D first;
            Math::Point2D second;
            const std::int32_t points = SegmentCircleMeetingPoints(
                segments.RestingSegment(i).ClassifyToCircle(circles.RestingCircle(j), first, second));
            // A pair with no meeting point is skipped before SetPair, so the writer's pair stays
            // at the last pair that met.
            if (points == 0) {
                continue;
            }
            writer.SetPair(segments.SegmentUserId(i), circles.CircleUserId(j));
            // The entry carries the point count and both points, and the circles' current result
            // is handed to AppendMirrored along with it.
            writer.AppendMirrored(SweptContact::AtRest(points, first, second, normal),
                                  circles.CurrentGeometricResult());
            touched = true;
        }
    }
    return touched;
}

bool CollideCirclesLineSegmentsIdle(DynamicObject& self, DynamicObject& other)
{
    const ShapePoses circles(self);
    const ShapePoses segments(other);
    float best = kNoContactFraction;
    bool hit = false;
    GeometricEntryWriter writer = WriterFor(circles, best, hit, ShapeKind::Circle);
    bool touched = false;
    for (std::size_t i = 0; i < circles.CircleCount(); ++i) {
        const Math::Circle2D circle = circles.RestingCircle(i);
        for (std::size_t j = 0; j < segments.SegmentCount(); ++j) {
            Math::Point2D first;
            Math::Point2D second;
            const std::int32_t points = SegmentCircleMeetingPoints(
                circle.ClassifyToLineSegment(segments.RestingSegment(j), first, second));
            if (points == 0) {
                continue;
            }
            // The normal of the other's segment in its own coordinates.
            const Math::Vector2D normal = SweepGeometry::UnitNormal(segments.LocalSegment(j));
            writer.SetPair(circles.CircleUserId(i), segments.SegmentUserId(j));
            writer.AppendMirrored(SweptContact::AtRest(points, first, second, normal),
                                  segments.CurrentGeometricResult());
            touched = true;
        }
    }
    return touched;
}

} // namespace Collision2D
