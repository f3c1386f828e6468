#pragma once

#include "collision/Collision_ResultRecords.h"
#include "core/Math_Classification.h"
#include "core/Math_Point2D.h"

#include <array>
#include <cstdint>

namespace Collision2D {

// The fraction of a sub-step that stands for "no contact yet".
inline constexpr float kNoContactFraction = 2.0f;

// The two kinds of shape that the swept tests move: a contact entry is filed under the
// kind of the shape that was met, and names the user id of the own shape by its kind.
enum class ShapeKind { Circle, LineSegment };

// One contact found by a swept test: when within the sub-step (0 at its start, 1 at its
// end), one or two points with their normals, and how deep the shapes end up.
struct SweptContact {
    float fraction = 0.0f;
    std::int32_t pointCount = 1;
    std::array<Math::Point2D, 2> points{};
    std::array<Math::Vector2D, 2> normals{};
    float penetration = 0.0f;

    static SweptContact Single(float fraction, const Math::Point2D& point, const Math::Vector2D& normal,
                               float penetration)
    {
        SweptContact contact;
        contact.fraction = fraction;
        contact.points[0] = point;
        contact.normals[0] = normal;
        contact.penetration = penetration;
        return contact;
    }

    // Two points sharing one normal.
    static SweptContact Pair(float fraction, const Math::Point2D& first, const Math::Point2D& second,
                             const Math::Vector2D& normal, float penetration)
    {
        SweptContact contact = Single(fraction, first, normal, penetration);
        contact.pointCount = 2;
        contact.points[1] = second;
        contact.normals[1] = normal;
        return contact;
    }

    // The points where two shapes at rest meet, all with one normal: no time, no depth.
    static SweptContact AtRest(std::int32_t pointCount, const Math::Point2D& first, const Math::Point2D& second,
                               const Math::Vector2D& normal)
    {
        return pointCount == 2 ? Pair(0.0f, first, second, normal, 0.0f) : Single(0.0f, first, normal, 0.0f);
    }
};

// How many meeting points a classification of two circles reports: two crossings, or one
// touching point (inside or outside); none for the other answers.
inline std::int32_t CircleMeetingPoints(int code)
{
    if (code == Math::Code::TwoCrossings) {
        return 2;
    }
    return code == Math::Code::TouchingInside || code == Math::Code::TouchingOutside ? 1 : 0;
}

// The same for two segments: their crossing point, or the two end points of their overlap.
inline std::int32_t SegmentMeetingPoints(int code)
{
    if (code == Math::Code::Overlapping) {
        return 2;
    }
    return code == Math::Code::Intersecting ? 1 : 0;
}

// The same for a segment against a circle: two crossings, or one touching or crossing point.
inline std::int32_t SegmentCircleMeetingPoints(int code)
{
    if (code == Math::Code::TwoCrossings) {
        return 2;
    }
    return code == Math::Code::Tangent || code == Math::Code::OneCrossing ? 1 : 0;
}

// distance / length, the part of a way travelled before a contact. A way of length 0 that
// already touches gives 0 rather than 0 / 0.
inline float FractionOf(float distance, float length) { return length > 0.0f ? distance / length : 0.0f; }

// Penetrations are stored as 0 when they come out negative.
inline float ClampedPenetration(float depth) { return depth < 0.0f ? 0.0f : depth; }

// The user-id array of a record that names the holder's own shapes of a kind.
inline std::array<std::int32_t, ShapeContactRecord::kMaxContacts>& OwnUserIds(ShapeContactRecord& record,
                                                                             ShapeKind ownKind)
{
    return ownKind == ShapeKind::Circle ? record.myCircleUserId : record.myLineSegmentUserId;
}

inline const std::array<std::int32_t, ShapeContactRecord::kMaxContacts>& OwnUserIds(const ShapeContactRecord& record,
                                                                                   ShapeKind ownKind)
{
    return ownKind == ShapeKind::Circle ? record.myCircleUserId : record.myLineSegmentUserId;
}

} // namespace Collision2D
