#include "collision/Collision_SegmentCircleSweep.h"

#include "collision/Collision_SweepGeometry.h"
#include "core/Math_Classification.h"

#include <algorithm>

namespace Collision2D {
namespace {

using SweepGeometry::MakeRay;
using SweepGeometry::Normalized;

// Distance of an end point without a candidate.
constexpr float kNoCandidate = 2000000.0f;

// The first point where a ray meets a circle, with the answer code.
struct RayHit {
    int code = Math::Code::Disjoint;
    Math::Point2D point;
};

RayHit CastAtCircle(const Math::Point2D& origin, const Math::Vector2D& direction, const Math::Circle2D& circle)
{
    RayHit hit;
    Math::Point2D second;
    hit.code = MakeRay(origin, direction).ClassifyToCircle(circle, hit.point, second);
    return hit;
}

// Of the two end points of a segment, the first is taken only when the second's candidate
// lies strictly farther; a tie, and no candidate at all, take the second.
template <class Candidate>
struct TakenEndPoint {
    const Candidate& candidate;
    const Math::Point2D& point;
};

template <class Candidate>
TakenEndPoint<Candidate> NearerEndPoint(const Candidate& first, const Candidate& second,
                                        const Math::LineSegment2D& segment)
{
    if (second.distance > first.distance) {
        return {first, segment.a};
    }
    return {second, segment.b};
}

// The way of a point of the moving shape over the sub-step, from where it was at the start.
struct PointWay {
    PointWay(const SubStepMotion& owner, const Math::Point2D& point)
        : back(owner.motion.BackwardWay(point, owner.pivot, owner.h)), length(back.Length()), heading(Normalized(back))
    {
    }

    Math::Vector2D back; // from the point back to its position at the start of the sub-step
    float length;
    Math::Vector2D heading;
};

// --- A segment moving against a held circle --------------------------------------------

class SegmentAgainstCircle {
public:
    SegmentAgainstCircle(const SubStepMotion& owner, const Math::LineSegment2D& segment, const Math::Circle2D& held,
                         SweepRecorder& recorder)
        : owner_(owner), segment_(segment), held_(held), recorder_(recorder),
          direction_(SweepGeometry::UnitDirection(segment)), normal_(SweepGeometry::TurnedLeft(direction_))
    {
    }

    void Run()
    {
        Math::Point2D foot;
        const float distance = held_.center.DistanceToLine(segment_.a, direction_, foot);
        const float footSide = Math::DotProduct(segment_.b - foot, segment_.a - foot);
        if (held_.radius > distance) {
            if (footSide < 0.0f) {
                ProbeFoot(foot);
            } else {
                ProbeEndPoints();
            }
        } else if (held_.radius == distance && footSide <= 0.0f) {
            ProbeTangentFoot(foot);
        }
    }

private:
    // The point of the segment nearest the circle's centre, strictly inside the segment.
    void ProbeFoot(const Math::Point2D& foot)
    {
        const PointWay way(owner_, foot);
        if (!FacesWay(way)) {
            return;
        }
        const RayHit exit = CastAtCircle(foot, way.heading, held_);
        if (exit.code != Math::Code::OneCrossing) {
            return;
        }
        const float inside = (foot - exit.point).Length();
        const Math::Vector2D normal = OutwardAt(exit.point);
        if (way.length >= inside) {
            Record(FractionOf(way.length - inside, way.length), exit.point, normal, foot);
        } else if (recorder_.TakeDepthBelowThickness(ClampedPenetration(Math::DotProduct(exit.point - foot, normal)))) {
            Record(0.0f, exit.point, normal, foot);
        }
    }

    struct EndPointEntry {
        float distance = kNoCandidate; // from the point's start position to where it entered
        float length = 0.0f;
        Math::Point2D entry;
    };

    EndPointEntry ProbeEndPoint(const Math::Point2D& point)
    {
        EndPointEntry candidate;
        const int place = point.ClassifyToCircle(held_);
        if (place == Math::Code::Outside) {
            return candidate;
        }
        const PointWay way(owner_, point);
        candidate.length = way.length;
        if (!FacesWay(way)) {
            return candidate;
        }
        if (place == Math::Code::Intersecting) {
            candidate.distance = way.length;
            candidate.entry = point;
            return candidate;
        }
        const RayHit exit = CastAtCircle(point, way.heading, held_);
        if (exit.code == Math::Code::OneCrossing) {
            candidate.distance = ((point + way.back) - exit.point).Length();
            candidate.entry = exit.point;
        }
        return candidate;
    }

    void ProbeEndPoints()
    {
        const EndPointEntry first = ProbeEndPoint(segment_.a);
        const EndPointEntry second = ProbeEndPoint(segment_.b);
        const auto [taken, point] = NearerEndPoint(first, second, segment_);
        if (taken.distance <= taken.length) {
            Record(FractionOf(taken.distance, taken.length), taken.entry, OutwardAt(taken.entry), point);
        } else if (taken.distance != kNoCandidate) {
            const Math::Vector2D normal = OutwardAt(taken.entry);
            if (recorder_.TakeDepthBelowThickness(Math::DotProduct(taken.entry - point, normal))) {
                Record(0.0f, taken.entry, normal, point);
            }
        }
    }

    // The segment's line touches the circle at the foot, which lies on the segment.
    void ProbeTangentFoot(const Math::Point2D& foot)
    {
        if (FacesWay(PointWay(owner_, foot))) {
            Record(1.0f, foot, OutwardAt(foot), foot);
        }
    }

    // The segment's point came from behind its front side: its front faces its motion.
    bool FacesWay(const PointWay& way)
    {
        if (Math::DotProduct(normal_, way.heading) > 0.0f) {
            return false;
        }
        recorder_.MarkExamined();
        return true;
    }

    Math::Vector2D OutwardAt(const Math::Point2D& point) const { return Normalized(point - held_.center); }

    // A contact at the point of the circle, with the depth of the segment's point at the
    // end of the step.
    void Record(float fraction, const Math::Point2D& contact, const Math::Vector2D& normal,
                const Math::Point2D& segmentPoint)
    {
        const Math::Point2D carried = owner_.motion.CarriedAbout(segmentPoint, owner_.pivot, owner_.restAfterEnd);
        recorder_.Record(SweptContact::Single(fraction, contact, normal, Math::DotProduct(contact - carried, normal)));
    }

    const SubStepMotion& owner_;
    const Math::LineSegment2D& segment_;
    const Math::Circle2D& held_;
    SweepRecorder& recorder_;
    Math::Vector2D direction_;
    Math::Vector2D normal_;
};

// --- A circle moving against a held segment --------------------------------------------

class CircleAgainstSegment {
public:
    CircleAgainstSegment(const SubStepMotion& owner, const SweptCircle& circle, const Math::LineSegment2D& held,
                         SweepRecorder& recorder)
        : owner_(owner), circle_(circle), held_(held), recorder_(recorder),
          direction_(SweepGeometry::UnitDirection(held)), normal_(SweepGeometry::TurnedLeft(direction_)),
          lead_(circle.start - normal_ * circle.radius)
    {
    }

    void Run()
    {
        if (ProbeLeadingPoint() == Math::Code::Disjoint) {
            ProbeEndPoints();
        }
    }

private:
    // The circle's point facing the segment's front, moving with the circle. Returns the
    // answer of its path against the segment, 1 when the circle does not close in.
    int ProbeLeadingPoint()
    {
        const Math::Vector2D way = circle_.end - circle_.start;
        const float length = way.Length();
        const Math::Vector2D heading = Normalized(way);
        if (Math::DotProduct(normal_, heading) > 0.0f) {
            return Math::Code::Disjoint;
        }
        recorder_.MarkExamined();
        Math::Point2D crossing;
        Math::LineSegment2D overlap;
        const int code = held_.ClassifyToRay(MakeRay(lead_, heading), crossing, overlap);
        if (code == Math::Code::Intersecting) {
            const float distance = (crossing - lead_).Length();
            if (length >= distance) {
                const Math::Point2D leadAtEnd = circle_.endOfStep - normal_ * circle_.radius;
                Record(FractionOf(distance, length), crossing, normal_, Math::DotProduct(leadAtEnd - crossing, -normal_));
            }
        } else if (code == Math::Code::Overlapping) {
            const float distance = std::min((held_.a - lead_).Length(), (held_.b - lead_).Length());
            if (length >= distance) {
                Record(FractionOf(distance, length), lead_, Normalized(circle_.start - lead_), 0.0f);
            }
        } else {
            ProbeLeadingPointBehind();
        }
        return code;
    }

    // The leading point already lies behind the segment's front side.
    void ProbeLeadingPointBehind()
    {
        Math::Point2D foot;
        Math::LineSegment2D overlap;
        if (held_.ClassifyToRay(MakeRay(lead_, normal_), foot, overlap) != Math::Code::Intersecting) {
            return;
        }
        if (recorder_.TakeDepthBelowThickness((lead_ - foot).Length())) {
            const Math::Point2D leadAtEnd = circle_.endOfStep - normal_ * circle_.radius;
            Math::Point2D closest;
            Record(0.0f, lead_, normal_, leadAtEnd.DistanceToLine(held_.a, direction_, closest));
        }
    }

    struct EndPointMeeting {
        float distance = kNoCandidate; // along the point's relative way to the circle
        float length = 0.0f;
        Math::Vector2D heading;
        bool facing = false;
    };

    // An end point of the segment moving relative to the circle over the sub-step.
    EndPointMeeting ProbeEndPoint(const Math::Point2D& point)
    {
        EndPointMeeting meeting;
        const PointWay way(owner_, point);
        meeting.length = way.length;
        meeting.heading = way.heading;
        meeting.facing = Math::DotProduct(normal_, way.heading) >= 0.0f;
        if (!meeting.facing) {
            return meeting;
        }
        recorder_.MarkExamined();
        const RayHit hit = CastAtCircle(point, way.heading, StartCircle());
        if (hit.code != Math::Code::Disjoint) {
            meeting.distance = (hit.point - point).Length();
        }
        return meeting;
    }

    void ProbeEndPoints()
    {
        const EndPointMeeting first = ProbeEndPoint(held_.a);
        const EndPointMeeting second = ProbeEndPoint(held_.b);
        const auto [taken, point] = NearerEndPoint(first, second, held_);
        if (taken.distance <= taken.length) {
            const float fraction = FractionOf(taken.distance, taken.length);
            const Math::Point2D centre = circle_.start + (circle_.end - circle_.start) * fraction;
            RecordAtEndPoint(fraction, point, Normalized(centre - point));
        } else if (taken.facing) {
            const RayHit exit = CastAtCircle(point, -taken.heading, StartCircle());
            if (exit.code == Math::Code::OneCrossing &&
                recorder_.TakeDepthBelowThickness((exit.point - point).Length())) {
                RecordAtEndPoint(0.0f, point, Normalized(circle_.start - point));
            }
        }
    }

    void RecordAtEndPoint(float fraction, const Math::Point2D& point, const Math::Vector2D& normal)
    {
        const Math::Point2D nearestAtEnd = circle_.endOfStep - normal * circle_.radius;
        Record(fraction, point, normal, Math::DotProduct(point - nearestAtEnd, normal));
    }

    Math::Circle2D StartCircle() const { return Math::Circle2D(circle_.start, circle_.radius); }

    void Record(float fraction, const Math::Point2D& point, const Math::Vector2D& normal, float penetration)
    {
        recorder_.Record(SweptContact::Single(fraction, point, normal, penetration));
    }

    const SubStepMotion& owner_;
    const SweptCircle& circle_;
    const Math::LineSegment2D& held_;
    SweepRecorder& recorder_;
    Math::Vector2D direction_;
    Math::Vector2D normal_;
    Math::Point2D lead_;
};

} // namespace

void SweepSegmentAgainstCircle(const SubStepMotion& owner, const Math::LineSegment2D& segment,
                               const Math::Circle2D& held, SweepRecorder& recorder)
{
    SegmentAgainstCircle(owner, segment, held, recorder).Run();
}

void SweepCircleAgainstSegment(const SubStepMotion& owner, const SweptCircle& circle, const Math::LineSegment2D& held,
                               SweepRecorder& recorder)
{
    CircleAgainstSegment(owner, circle, held, recorder).Run();
}

} // namespace Collision2D
