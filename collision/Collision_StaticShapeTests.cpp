/*
 * Runs the tests of a dynamic object against one static segment or circle. Each test wraps the
 * object in ShapePoses, takes the pool's current record and lets a StaticContactWriter fill it.
 * The moving tests probe sub-steps through SweepSubSteps, which stops at the first sub-step with a
 * hit and stamps the pose at that time. The resting tests append every meeting at the old pose.
 * The pool moves to a new record only after a record is completed, so a record without a contact
 * stays current for the next test.
 */
#include "collision/Collision_StaticShapeTests.h"

#include "collision/Collision_CircleSweep.h"
#include "collision/Collision_ShapePoses.h"
#include "collision/Collision_StaticContactWriter.h"
#include "collision/Collision_SweepGeometry.h"

namespace Collision2D {
namespace {

// Names the static shape in the record and gives it the object's pose at the meeting.
template <class Shape, CollisionKind Kind>
void CompleteRecord(ShapeContactRecord& record, const StaticCollisionShape<Shape, Kind>& shape, std::uint8_t layerIndex,
                    const Math::Point2D& position, float orientation)
{
    // The id packs the static's number shifted by KindBase(Kind), the layer index and the z group.
    record.id = PackCollisionId(static_cast<std::uint32_t>(shape.GetId()) + KindBase(Kind), layerIndex,
                                shape.GetZ_Collision());
    record.contactPosition = position;
    record.contactOrientation = orientation;
    // The signed user id is reinterpreted as unsigned, so a negative value wraps.
    record.userId = static_cast<std::uint32_t>(shape.GetUserId());
    record.owner = shape.GetOwner();
}

// Probes the object's sub-steps in order until one has a contact; the record is then
// completed with the pose at the contact time. Returns whether there was a contact.
template <class Shape, CollisionKind Kind, class ProbeSubStep>
bool SweepSubSteps(const ShapePoses& shapes, const StaticContactWriter& writer, ShapeContactRecord& record,
                   const StaticCollisionShape<Shape, Kind>& shape, std::uint8_t layerIndex, ProbeSubStep probe)
{
    const std::int32_t count = shapes.Object().stepCount;
    for (std::int32_t i = 1; i <= count; ++i) {
        const SubStep subStep = SubStep::Of(i, count);
        // The same writer persists across sub-steps. The loop returns at the first hit, so points
        // of different sub-steps never mix.
        probe(subStep);
        if (writer.Hit()) {
            // BestFraction lies within the sub-step. TimeAt turns it into a time of the whole
            // step, and the position and orientation are taken at that time.
            const float time = subStep.TimeAt(writer.BestFraction());
            CompleteRecord(record, shape, layerIndex, shapes.PositionAt(time), shapes.Motion().OrientationAt(time));
            return true;
        }
    }
    // Without a hit, the record keeps whatever was written into it and is not committed.
    return false;
}

template <class Shape, CollisionKind Kind>
bool CompleteRestingRecord(bool touched, ShapeContactRecord& record, const StaticCollisionShape<Shape, Kind>& shape,
                           std::uint8_t layerIndex, const DynamicObject& object)
{
    if (touched) {
        // A resting contact always takes the old pose.
        CompleteRecord(record, shape, layerIndex, object.oldPosition, object.oldOrientation);
    }
    return touched;
}

} // namespace

void CollideStaticLineSegment(DynamicObject& object, const StaticCollisionLineSegment& segment,
                              std::uint8_t layerIndex)
{
    // The static must hold its segment, because it is dereferenced without a check.
    const Math::LineSegment2D& held = *segment.GetLineSegment();
    const ShapePoses shapes(object);
    LNS_C& record = object.resultPool.CurrentLNS_C();
    StaticContactWriter writer(record, object.collisionThickness);
    const auto probe = [&](const SubStep& subStep) {
        // Segments are swept between the object's positions at the start and the end of the
        // sub-step.
        const Math::Point2D startPosition = shapes.PositionAt(subStep.Start());
        const Math::Point2D endPosition = shapes.StoreStepPosition(subStep.End());
        for (std::size_t k = 0; k < shapes.SegmentCount(); ++k) {
            // The own shape is set before each sweep, so every point names the shape that made it.
            writer.SetOwnShape(ShapeKind::LineSegment, shapes.SegmentUserId(k));
            SweepSegmentAgainstSegment(shapes.SegmentWithin(k, subStep, startPosition, endPosition), held, writer);
        }
        // Circles use the sub-step's motion instead of the two positions.
        const SubStepMotion motion = shapes.MotionWithin(subStep);
        for (std::size_t k = 0; k < shapes.CircleCount(); ++k) {
            writer.SetOwnShape(ShapeKind::Circle, shapes.CircleUserId(k));
            SweepCircleAgainstSegment(motion, shapes.CircleWithin(k, subStep), held, writer);
        }
    };
    if (SweepSubSteps(shapes, writer, record, segment, layerIndex, probe)) {
        // The pool advances only when a contact was recorded.
        object.resultPool.NextLNS_C();
    }
}

void CollideStaticCircle(DynamicObject& object, const StaticCollisionCircle& circle, std::uint8_t layerIndex)
{
    const Math::Circle2D& held = *circle.GetCircle();
    const ShapePoses shapes(object);
    CIR_C& record = object.resultPool.CurrentCIR_C();
    StaticContactWriter writer(record, object.collisionThickness);
    const auto probe = [&](const SubStep& subStep) {
        shapes.StoreStepPosition(subStep.End());
        const SubStepMotion motion = shapes.MotionWithin(subStep);
        for (std::size_t k = 0; k < shapes.SegmentCount(); ++k) {
            writer.SetOwnShape(ShapeKind::LineSegment, shapes.SegmentUserId(k));
            // A segment against a static circle starts from the segment at the sub-step's end,
            // together with the motion.
            SweepSegmentAgainstCircle(motion, shapes.SegmentAtEnd(k, subStep), held, writer);
        }
        for (std::size_t k = 0; k < shapes.CircleCount(); ++k) {
            writer.SetOwnShape(ShapeKind::Circle, shapes.CircleUserId(k));
            const SweptCircle swept = shapes.CircleWithin(k, subStep);
            // The moving circle also carries its centre at the old pose, taken from startCircles.
            const MovingCircle moving{swept.start, swept.end, swept.radius, swept.endOfStep,
                                      object.startCircles[k].center};
            SweepCircleAgainstCircle(moving, held, writer);
        }
    };
    if (SweepSubSteps(shapes, writer, record, circle, layerIndex, probe)) {
        object.resultPool.NextCIR_C();
    }
}

void CollideStaticLineSegmentIdle(DynamicObject& object, const StaticCollisionLineSegment& segment,
                                  std::uint8_t layerIndex)
{
    const Math::LineSegment2D& held = *segment.GetLineSegment();
    // Every resting point of this test gets the static segment's unit normal.
    const Math::Vector2D normal = SweepGeometry::UnitNormal(held);
    const ShapePoses shapes(object);
    LNS_C& record = object.resultPool.CurrentLNS_C();
    StaticContactWriter writer(record, object.collisionThickness);
    bool touched = false;
    for (std::size_t k = 0; k < shapes.SegmentCount(); ++k) {
        Math::Point2D point;
        Math::LineSegment2D overlap;
        const std::int32_t points =
            SegmentMeetingPoints(shapes.RestingSegment(k).ClassifyToLineSegment(held, point, overlap));
        if (points > 0) {
            writer.SetOwnShape(ShapeKind::LineSegment, shapes.SegmentUserId(k));
            // A single meeting point comes from point. Otherwise the ends of the overlap are used.
            writer.Append(SweptContact::AtRest(points, points == 1 ? point : overlap.a, overlap.b, normal));
            touched = true;
        }
    }
    for (std::size_t k = 0; k < shapes.CircleCount(); ++k) {
        Math::Point2D first;
        Math::Point2D second;
        const std::int32_t points =
            SegmentCircleMeetingPoints(shapes.RestingCircle(k).ClassifyToLineSegment(held, first, second));
        if (points > 0) {
            writer.SetOwnShape(ShapeKind::Circle, shapes.CircleUserId(k));
            // Append adds points whatever the fraction. Past four points, newer points take the
            // last slots.
            writer.Append(SweptContact::AtRest(points, first, second, normal));
            touched = true;
        }
    }
    if (CompleteRestingRecord(touched, record, segment, layerIndex, object)) {
        object.resultPool.NextLNS_C();
    }
}

void CollideStaticCircleIdle(DynamicObject& object, const StaticCollisionCircle& circle, std::uint8_t layerIndex)
{
    const Math::Circle2D& held = *circle.GetCircle();
    const ShapePoses shapes(object);
    CIR_C& record = object.resultPool.CurrentCIR_C();
    StaticContactWriter writer(record, object.collisionThickness);
    bool touched = false;
    for (std::size_t k = 0; k < shapes.SegmentCount(); ++k) {
        Math::Point2D first;
        Math::Point2D second;
        const std::int32_t points =
            SegmentCircleMeetingPoints(shapes.RestingSegment(k).ClassifyToCircle(held, first, second));
        if (points > 0) {
            // Away from the segment's front, in the object's own coordinates.
            const Math::Vector2D direction = SweepGeometry::UnitDirection(shapes.LocalSegment(k));
            writer.SetOwnShape(ShapeKind::LineSegment, shapes.SegmentUserId(k));
            writer.Append(SweptContact::AtRest(points, first, second, Math::Vector2D(direction.y, -direction.x)));
            touched = true;
        }
    }
    for (std::size_t k = 0; k < shapes.CircleCount(); ++k) {
        const Math::Circle2D own = shapes.RestingCircle(k);
        Math::Point2D first;
        Math::Point2D second;
        const std::int32_t points = CircleMeetingPoints(own.ClassifyToCircle(held, first, second));
        if (points > 0) {
            writer.SetOwnShape(ShapeKind::Circle, shapes.CircleUserId(k));
            writer.Append(
                SweptContact::AtRest(points, first, second, SweepGeometry::Normalized(own.center - held.center)));
            touched = true;
        }
    }
    if (CompleteRestingRecord(touched, record, circle, layerIndex, object)) {
        // A circle record is committed only after a touch.
        object.resultPool.NextCIR_C();
    }
}

} // namespace Collision2D
