/*
 * Sweeps a moving circle against a held one as a moving centre against a circle of the summed
 * radii. It takes the path's closest approach to the held centre, then steps back along the path
 * to where the centres are one reach apart. The touch is recorded as a fraction of the sub-step,
 * or at 0 when the circles already overlap at the start.
 */
#include "collision/Collision_CircleSweep.h"

#include "collision/Collision_SweepGeometry.h"
#include "core/Math_Line2D.h"

#include <cmath>

namespace Collision2D {
namespace {

using SweepGeometry::Normalized;

// The contact with the moving centre at touching on its path.
SweptContact TouchAt(float fraction, const Math::Point2D& touchingCentre, const Math::Circle2D& held,
                     float reach, const Math::Point2D& depthCentre)
{
    // Example: held circle at the origin with radius 1, reach 2, touching centre (2, 0), depth
    // centre (1.5, 0): normal (1, 0), contact point (1, 0), penetration 2 - 1.5 = 0.5.
    const Math::Vector2D normal = Normalized(touchingCentre - held.center);
    const float penetration = reach - Math::DotProduct(normal, depthCentre - held.center);
    return SweptContact::Single(fraction, held.center + normal * held.radius, normal, penetration);
}

void RecordOverlapAtStart(const MovingCircle& circle, const Math::Circle2D& held, float reach, float startDistance,
                          const Math::Point2D& touchingCentre, SweepRecorder& recorder)
{
    // The overlap depth at the start is reach minus the starting distance; it is recorded only
    // when the recorder accepts it.
    if (recorder.TakeDepthBelowThickness(reach - startDistance)) {
        recorder.Record(TouchAt(0.0f, touchingCentre, held, reach, circle.restingDepthCentre));
    }
}

} // namespace

void SweepCircleAgainstCircle(const MovingCircle& circle, const Math::Circle2D& held, SweepRecorder& recorder)
{
    const Math::Vector2D towardsHeld = held.center - circle.start;
    const float startDistance = towardsHeld.Length();
    const Math::Vector2D way = circle.end - circle.start;
    const float length = way.Length();
    const Math::Vector2D heading = Normalized(way);
    // Motion pointing away from the held centre returns before the circle is marked as examined.
    if (Math::DotProduct(Normalized(towardsHeld), heading) < 0.0f) {
        return;
    }
    recorder.MarkExamined();

    const float reach = circle.radius + held.radius;
    // A path shorter than the tolerance counts as standing still, so only an overlap at the start
    // can be recorded.
    if (length < Math::kTolerance) {
        if (startDistance < reach) {
            RecordOverlapAtStart(circle, held, reach, startDistance, circle.start, recorder);
        }
        return;
    }

    Math::Line2D across;
    across.point = held.center;
    across.direction = SweepGeometry::TurnedLeft(heading);
    Math::Point2D level;
    // level is the point on the path's line that is level with the held centre, and along is the
    // start's distance to that point.
    const float along = circle.start.DistanceToLine2D(across, level);
    const float miss = (held.center - level).Length();
    if (miss > reach) {
        return;
    }
    // By Pythagoras. Example: reach 2 and miss 1.2 give back 1.6; with along 5, travel is 3.4, and
    // a length of 4 gives the fraction 0.85.
    const float back = std::sqrt(reach * reach - miss * miss);
    const float travel = along - back;
    const Math::Point2D touchingCentre = level - heading * back;
    // A negative travel puts the touch before the start, so the circles overlap at the start. A
    // travel past length touches after the sub-step and records nothing.
    if (travel < 0.0f) {
        RecordOverlapAtStart(circle, held, reach, startDistance, touchingCentre, recorder);
    } else if (travel <= length) {
        recorder.Record(TouchAt(travel / length, touchingCentre, held, reach, circle.sweptDepthCentre));
    }
}

} // namespace Collision2D
