#pragma once

#include "core/Math_Point2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Arithmetic shared by the classifications of the straight 2D shapes (segment,
// ray, line) against each other and against circles.
namespace Math::Crossing {

// |d1 x d2| within the tolerance, with the directions as stored.
inline bool AreParallel(const Vector2D& d1, const Vector2D& d2) { return Abs(CrossProduct(d1, d2)) <= kTolerance; }
inline bool ArePerpendicular(const Vector2D& d1, const Vector2D& d2) { return Abs(DotProduct(d1, d2)) <= kTolerance; }

// Distance of point from the line through start along direction, times the direction's length.
inline float OffLine(const Point2D& point, const Point2D& start, const Vector2D& direction)
{
    return Abs(CrossProduct(point - start, direction));
}

// Whether two parallel straight shapes lie on one line. A shape whose direction is
// zero is a single point and is judged against the other's line.
inline bool AreCollinear(const Point2D& s1, const Vector2D& d1, const Point2D& s2, const Vector2D& d2, float tolerance)
{
    return d1 == Vector2D() ? OffLine(s1, s2, d2) <= tolerance : OffLine(s2, s1, d1) <= tolerance;
}

// Parameter of point along direction from start: through x when the direction has
// a usable x, else through y. A zero direction gives 0 for its own start point and
// NaN (accepted by no range test) for any other point.
inline float ParameterAlong(const Point2D& point, const Point2D& start, const Vector2D& direction)
{
    const Vector2D offset = point - start;
    if (Abs(direction.x) >= kTolerance) {
        return offset.x / direction.x;
    }
    if (direction.y != 0.0f) {
        return offset.y / direction.y;
    }
    return offset == Vector2D() ? 0.0f : std::numeric_limits<float>::quiet_NaN();
}

inline bool InUnitRange(float t) { return 0.0f <= t && t <= 1.0f; }

// Parameters of the crossing of two straight shapes that are not parallel:
// s1 + first d1 = s2 + second d2.
struct Parameters {
    float first;
    float second;
};

inline Parameters CrossingParameters(const Point2D& s1, const Vector2D& d1, const Point2D& s2, const Vector2D& d2)
{
    const float denominator = CrossProduct(d1, d2);
    const Vector2D between = s2 - s1;
    return {CrossProduct(between, d2) / denominator, CrossProduct(between, d1) / denominator};
}

// The quadratic of a straight shape s + t d against a circle.
// A zero direction has no crossing: its discriminant is reported negative.
struct CircleQuadratic {
    float discriminant;
    float first;  // the smaller root (disc > 0)
    float second; // the larger root (disc > 0)
    float vertex; // -qb / (2 qa): the single root when disc = 0
};

inline CircleQuadratic SolveCircleQuadratic(const Point2D& start, const Vector2D& direction, const Point2D& centre, float radius)
{
    const Vector2D fromCentre = start - centre;
    const float qa = DotProduct(direction, direction);
    if (qa == 0.0f) {
        return {-1.0f, 0.0f, 0.0f, 0.0f};
    }
    const float qb = 2.0f * DotProduct(direction, fromCentre);
    const float qc = DotProduct(fromCentre, fromCentre) - radius * radius;
    const float discriminant = qb * qb - 4.0f * qa * qc;
    const float root = discriminant > 0.0f ? std::sqrt(discriminant) : 0.0f;
    return {discriminant, (-qb - root) / (2.0f * qa), (-qb + root) / (2.0f * qa), -qb / (2.0f * qa)};
}

// True when the discriminant is within the tolerance of zero (a touching straight shape).
inline bool IsTangent(const CircleQuadratic& quadratic) { return Abs(quadratic.discriminant) <= kTolerance; }

// The angle in radians between two directions that the caller has normalised:
// the arc cosine of their dot product over the product of their lengths. Rounding
// can push the cosine of equal directions past 1, so it is clamped; zero
// directions still give NaN.
inline float AngleBetween(const Vector2D& d1, const Vector2D& d2)
{
    const float cosine = DotProduct(d1, d2) / (d1.Length() * d2.Length());
    return ArcCosine(std::clamp(cosine, -1.0f, 1.0f));
}

// The angle in degrees between the directions of two rays or lines, each taken
// with GetNormalized.
inline float AngleInDegrees(const Vector2D& d1, const Vector2D& d2)
{
    return AngleBetween(d1.GetNormalized(), d2.GetNormalized()) * kRadiansToDegrees;
}

} // namespace Math::Crossing
