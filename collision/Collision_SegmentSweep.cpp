#include "collision/Collision_SegmentSweep.h"

#include "collision/Collision_SweepGeometry.h"
#include "core/Math_Classification.h"

namespace Collision2D {
namespace {

using SweepGeometry::MakeRay;
using SweepGeometry::Normalized;

constexpr float kEqualDistanceTolerance = 0.0005f;

// An end point whose way over the sub-step crosses the other segment.
struct Crossing {
    bool found = false;
    float distance = 0.0f; // from the end point to the crossing
    float length = 0.0f;   // of the end point's way
    Math::Point2D point;   // the contact point
    Math::Point2D meeting; // a held end point's crossing on the moving segment
    float penetration = 0.0f;
    Math::Vector2D normal;

    float Fraction() const { return FractionOf(distance, length); }
    SweptContact Contact() const { return SweptContact::Single(Fraction(), point, normal, penetration); }
};

// A straight way over the sub-step: its length and unit heading.
struct Way {
    explicit Way(const Math::Vector2D& vector) : length(vector.Length()), heading(Normalized(vector)) {}

    float length;
    Math::Vector2D heading;
};

class SegmentAgainstSegment {
public:
    SegmentAgainstSegment(const MovingSegment& segment, const Math::LineSegment2D& held, SweepRecorder& recorder)
        : moving_(segment), held_(held), recorder_(recorder), ownNormal_(SweepGeometry::UnitNormal(segment.start)),
          heldDirection_(SweepGeometry::UnitDirection(held)), heldNormal_(SweepGeometry::TurnedLeft(heldDirection_))
    {
    }

    void Run()
    {
        const Math::LineSegment2D& s = moving_.start;
        const Math::LineSegment2D& e = moving_.end;
        const Crossing p = SweepOwnEndPoint(s.a, e.a, moving_.local.a, held_.a);
        const Crossing q = SweepOwnEndPoint(s.b, e.b, moving_.local.b, held_.b);
        const Crossing v = p.found ? Crossing() : SweepHeldEndPoint(held_.b, s.b, 1.0f);
        const Crossing u = q.found ? Crossing() : SweepHeldEndPoint(held_.a, s.a, -1.0f);
        Combine(p, q, u, v);
    }

private:
    // An end point of the moving segment: at the start, at the end of the sub-step, in own
    // coordinates; slidingAnchor is the held end point its sliding depth is measured from.
    Crossing SweepOwnEndPoint(const Math::Point2D& start, const Math::Point2D& end, const Math::Point2D& local,
                              const Math::Point2D& slidingAnchor)
    {
        Crossing crossing;
        const Way way(end - start);
        if (Math::DotProduct(way.heading, heldNormal_) > 0.0f || Math::DotProduct(way.heading, ownNormal_) < 0.0f) {
            return crossing;
        }
        recorder_.MarkExamined();
        const Math::Point2D atEndOfStep = moving_.motion.TransformAt(local, 1.0f);
        Math::Point2D point;
        Math::LineSegment2D overlap;
        const int code = held_.ClassifyToRay(MakeRay(start, way.heading), point, overlap);
        if (code == Math::Code::Intersecting) {
            crossing.distance = (point - start).Length();
            crossing.length = way.length;
            crossing.found = way.length >= crossing.distance;
            crossing.point = point;
            crossing.normal = heldNormal_;
            crossing.penetration = Math::DotProduct(atEndOfStep - point, -heldNormal_);
        } else if (code == Math::Code::Overlapping) {
            if (Math::DotProduct(held_.b - start, held_.a - start) < 0.0f) {
                recorder_.Record(SweptContact::Single(1.0f, end, heldNormal_,
                                                      Math::DotProduct(-heldNormal_, atEndOfStep - slidingAnchor)));
            }
        } else {
            TouchBehindHeld(start, atEndOfStep);
        }
        return crossing;
    }

    // An own end point already behind the held segment's front, within the thickness.
    void TouchBehindHeld(const Math::Point2D& start, const Math::Point2D& atEndOfStep)
    {
        Math::Point2D foot;
        Math::LineSegment2D overlap;
        if (held_.ClassifyToRay(MakeRay(start, heldNormal_), foot, overlap) == Math::Code::Intersecting &&
            recorder_.TakeDepthWithinThickness((start - foot).Length())) {
            recorder_.Record(SweptContact::Single(0.0f, foot, heldNormal_,
                                                  Math::DotProduct(atEndOfStep - foot, -heldNormal_)));
        }
    }

    // An end point of the held segment moving relative to the owner. ownEnd is the moving
    // segment's end point on the same side; side is +1 for the second held end point (the
    // moving end point must lie before it along the held segment) and -1 for the first.
    Crossing SweepHeldEndPoint(const Math::Point2D& point, const Math::Point2D& ownEnd, float side)
    {
        Crossing crossing;
        const Way way(moving_.motion.BackwardWay(point, moving_.endPosition, moving_.h));
        const bool closesIn = Math::DotProduct(way.heading, heldNormal_) >= 0.0f;
        if (closesIn && Math::DotProduct(way.heading, ownNormal_) <= 0.0f) {
            recorder_.MarkExamined();
            crossing = CrossOwnSegment(point, way);
        }
        if (!crossing.found && closesIn) {
            recorder_.MarkExamined();
            if (side * Math::CrossProduct(heldNormal_, ownEnd - point) > 0.0f) {
                TouchOwnSegment(point);
            }
        }
        return crossing;
    }

    Crossing CrossOwnSegment(const Math::Point2D& point, const Way& way)
    {
        Crossing crossing;
        Math::Point2D meeting;
        Math::LineSegment2D overlap;
        if (moving_.start.ClassifyToRay(MakeRay(point, way.heading), meeting, overlap) != Math::Code::Intersecting) {
            return crossing;
        }
        const float distance = (meeting - point).Length();
        if (way.length < distance) {
            return crossing;
        }
        const float alongHeld = Math::DotProduct(way.heading, heldDirection_);
        if (alongHeld == 1.0f || alongHeld == -1.0f) {
            const Math::Point2D atSubStepEnd = moving_.motion.CarriedAbout(meeting, moving_.startPosition, moving_.h);
            recorder_.Record(SweptContact::Single(1.0f, atSubStepEnd, -ownNormal_, HeldPointDepth(point, meeting)));
            return crossing;
        }
        crossing.found = true;
        crossing.distance = distance;
        crossing.length = way.length;
        crossing.point = point;
        crossing.meeting = meeting;
        crossing.normal = -ownNormal_;
        crossing.penetration = HeldPointDepth(point, meeting);
        return crossing;
    }

    // A held end point already behind the moving segment's front, within the thickness.
    void TouchOwnSegment(const Math::Point2D& point)
    {
        Math::Point2D foot;
        Math::LineSegment2D overlap;
        if (moving_.start.ClassifyToRay(MakeRay(point, ownNormal_), foot, overlap) == Math::Code::Intersecting &&
            recorder_.TakeDepthWithinThickness((foot - point).Length())) {
            recorder_.Record(SweptContact::Single(0.0f, point, -ownNormal_, HeldPointDepth(point, foot)));
        }
    }

    // How far the owner's point at meeting, carried to the end of the step, lies beyond the
    // held end point along the owner's normal.
    float HeldPointDepth(const Math::Point2D& point, const Math::Point2D& meeting) const
    {
        return Math::DotProduct(Carried(meeting) - point, ownNormal_);
    }

    Math::Point2D Carried(const Math::Point2D& point) const
    {
        return moving_.motion.CarriedAbout(point, moving_.startPosition, moving_.restFromStart);
    }

    // The crossings found become one contact.
    void Combine(const Crossing& p, const Crossing& q, const Crossing& u, const Crossing& v)
    {
        if (p.found && q.found) {
            RecordNearer(p, q, SweptContact::Pair(p.Fraction(), p.point, q.point, heldNormal_, p.penetration));
        } else if (p.found && u.found) {
            RecordNearer(p, u, SweptContact::Pair(p.Fraction(), p.point, u.point, heldNormal_, p.penetration));
        } else if (p.found) {
            recorder_.Record(p.Contact());
        } else if (q.found && v.found) {
            RecordNearer(q, v, SweptContact::Pair(q.Fraction(), q.point, v.point, heldNormal_, q.penetration));
        } else if (q.found) {
            recorder_.Record(q.Contact());
        } else if (u.found && v.found) {
            const float depth = Math::DotProduct(Carried(u.meeting) - u.point, -heldNormal_);
            RecordNearer(u, v, SweptContact::Pair(u.Fraction(), u.point, v.point, heldNormal_, depth));
        } else if (u.found) {
            recorder_.Record(u.Contact());
        } else if (v.found) {
            recorder_.Record(v.Contact());
        }
    }

    // Both crossings at one distance give the pair, else the nearer one.
    void RecordNearer(const Crossing& first, const Crossing& second, const SweptContact& pair)
    {
        if (Math::IsInRange(first.distance, second.distance, kEqualDistanceTolerance)) {
            recorder_.Record(pair);
        } else {
            recorder_.Record(second.distance > first.distance ? first.Contact() : second.Contact());
        }
    }

    const MovingSegment& moving_;
    const Math::LineSegment2D& held_;
    SweepRecorder& recorder_;
    Math::Vector2D ownNormal_;
    Math::Vector2D heldDirection_;
    Math::Vector2D heldNormal_;
};

} // namespace

void SweepSegmentAgainstSegment(const MovingSegment& segment, const Math::LineSegment2D& held,
                                SweepRecorder& recorder)
{
    SegmentAgainstSegment(segment, held, recorder).Run();
}

} // namespace Collision2D
