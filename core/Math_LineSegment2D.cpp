/*
 * Classifies a segment from a to b against another segment, a circle, a ray or a line, tests how
 * two directions relate, writes and reads the end points to a file, and registers the Lua
 * bindings. Each straight test first asks whether the directions are parallel. If they are not,
 * the crossing parameters must lie in 0 to 1 on a segment and not below 0 on a ray. If they are,
 * the collinear cases derive the overlap from which end points lie on the other shape. The circle
 * tests keep only the quadratic roots that fall in 0 to 1.
 */
#include "core/Math_LineSegment2D.h"

#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"
#include "core/Math_ShapeScript.h"
#include "core/Math_Circle2D.h"
#include "core/Math_Classification.h"
#include "core/Math_Crossing.h"
#include "core/Math_Line2D.h"
#include "core/Math_Ray2D.h"

namespace Math {

using namespace Crossing;

namespace {

// Distance times length within which ClassifyToLineSegment calls parallel segments collinear.
constexpr float kSegmentCollinearTolerance = 1.0f;

// The overlap when exactly one end point of one segment lies on the other: from
// that end point to the far end of the other segment, which depends on whether
// the two point the same way. Directions at right angles (only a degenerate
// segment gets here with them) do not overlap.
int OverlapFromEndPoint(const Point2D& inside, float directionDot, const Point2D& whenSameWay,
                        const Point2D& whenOpposite, LineSegment2D& overlap)
{
    // The sign of the dot product picks the far end. For this (0, 0)-(4, 0) and other (3, 0)-(6,
    // 0), the dot is positive and the overlap is (3, 0)-(4, 0).
    if (directionDot > 0.0f) {
        overlap = LineSegment2D(inside, whenSameWay);
    } else if (directionDot < 0.0f) {
        overlap = LineSegment2D(inside, whenOpposite);
    } else {
        return Code::CollinearApart;
    }
    return Code::Overlapping;
}

} // namespace

int LineSegment2D::ClassifyToLineSegment(const LineSegment2D& other, Point2D& point, LineSegment2D& overlap) const
{
    return Classify(other, kSegmentCollinearTolerance, point, overlap);
}

// This free function uses exact collinearity, discards the point and the overlap, and returns only
// the code.
int ClassifyLineSegments(const LineSegment2D& first, const LineSegment2D& second)
{
    Point2D point;
    LineSegment2D overlap;
    return first.Classify(second, 0.0f, point, overlap);
}

int LineSegment2D::Classify(const LineSegment2D& other, float collinearTolerance, Point2D& point,
                            LineSegment2D& overlap) const
{
    const Vector2D d1 = Direction();
    const Vector2D d2 = other.Direction();
    if (!AreParallel(d1, d2)) {
        const Parameters t = CrossingParameters(a, d1, other.a, d2);
        // The lines can meet while the segments do not. For (0, 0)-(2, 0) against (1, 1)-(1, 3),
        // the other's parameter is -0.5, so the result is Disjoint.
        if (!InUnitRange(t.first) || !InUnitRange(t.second)) {
            return Code::Disjoint;
        }
        point = a + d1 * t.first;
        return Code::Intersecting;
    }
    // For this (0, 0)-(4, 0) and another segment starting at (0, 0.2), the offset is 0.2 * 4 =
    // 0.8. That passes with tolerance 1 and fails with tolerance 0.
    if (!AreCollinear(a, d1, other.a, d2, collinearTolerance)) {
        return Code::Parallel;
    }
    return ClassifyCollinear(other, overlap);
}

// The two segments lie on one line: the shorter one's end points are placed on the longer one.
int LineSegment2D::ClassifyCollinear(const LineSegment2D& other, LineSegment2D& overlap) const
{
    const Vector2D d1 = Direction();
    const Vector2D d2 = other.Direction();
    const float directionDot = DotProduct(d1, d2);
    // Only the shorter segment's ends are placed on the longer one. When the lengths are equal,
    // this segment's ends are tested on the other.
    if (d2.Length() < d1.Length()) {
        // ParameterAlong returns NaN for a point off a zero direction, and InUnitRange rejects it.
        const bool cInside = InUnitRange(ParameterAlong(other.a, a, d1));
        const bool eInside = InUnitRange(ParameterAlong(other.b, a, d1));
        // Both ends on the longer segment means the shorter segment is the whole overlap.
        if (cInside && eInside) {
            overlap = other;
            return Code::Overlapping;
        }
        if (cInside) {
            return OverlapFromEndPoint(other.a, directionDot, b, a, overlap);
        }
        if (eInside) {
            return OverlapFromEndPoint(other.b, directionDot, a, b, overlap);
        }
        // The shorter segment cannot hold the longer one, so with neither end on the longer
        // segment there is no overlap.
        return Code::CollinearApart;
    }
    const bool aInside = InUnitRange(ParameterAlong(a, other.a, d2));
    const bool bInside = InUnitRange(ParameterAlong(b, other.a, d2));
    if (aInside && bInside) {
        overlap = *this;
        return Code::Overlapping;
    }
    if (aInside) {
        // This branch mirrors the one above with the roles swapped, so the far ends come from the
        // other segment.
        return OverlapFromEndPoint(a, directionDot, other.b, other.a, overlap);
    }
    if (bInside) {
        return OverlapFromEndPoint(b, directionDot, other.a, other.b, overlap);
    }
    return Code::CollinearApart;
}

int LineSegment2D::ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const
{
    const Vector2D d = Direction();
    const CircleQuadratic q = SolveCircleQuadratic(a, d, circle.center, circle.radius);
    // A zero-length segment arrives here with discriminant -1.
    if (q.discriminant < 0.0f) {
        return Code::Disjoint;
    }
    if (q.discriminant == 0.0f) {
        // The single touching point must itself lie on the segment.
        if (!InUnitRange(q.vertex)) {
            return Code::Disjoint;
        }
        first = a + d * q.vertex;
        return Code::Tangent;
    }
    // q.first is the smaller root, so a crossing found first is always stored in first. For centre
    // (0, 0) with radius 1 and segment (0, 0)-(2, 0), the roots are -0.5 and 0.5, which gives
    // OneCrossing at (1, 0).
    if (InUnitRange(q.first)) {
        first = a + d * q.first;
        if (!InUnitRange(q.second)) {
            return Code::OneCrossing;
        }
        second = a + d * q.second;
        return Code::TwoCrossings;
    }
    if (InUnitRange(q.second)) {
        first = a + d * q.second;
        return Code::OneCrossing;
    }
    return Code::Disjoint;
}

bool LineSegment2D::Tangent(const Circle2D& circle, Point2D& point) const
{
    const Vector2D d = Direction();
    const CircleQuadratic q = SolveCircleQuadratic(a, d, circle.center, circle.radius);
    // Unlike ClassifyToCircle, this test accepts a discriminant near zero, but the touching point
    // must still lie on the segment.
    if (!IsTangent(q) || !InUnitRange(q.vertex)) {
        return false;
    }
    point = a + d * q.vertex;
    return true;
}

int LineSegment2D::ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const
{
    const Vector2D d1 = Direction();
    if (!AreParallel(d1, ray.direction)) {
        const Parameters t = CrossingParameters(a, d1, ray.origin, ray.direction);
        // The crossing must lie on the segment (parameter 0 to 1) and on or ahead of the ray's
        // origin (parameter at least 0).
        if (!InUnitRange(t.first) || t.second < 0.0f) {
            return Code::Disjoint;
        }
        point = a + d1 * t.first;
        return Code::Intersecting;
    }
    if (!AreCollinear(a, d1, ray.origin, ray.direction, 0.0f)) {
        return Code::Parallel;
    }
    // Each end point's parameter along the ray tells whether it lies ahead of the origin. For
    // origin (0, 0) along (1, 0) and the segment (3, 0)-(-2, 0), ta = 3 and tb = -2, so the
    // overlap is (3, 0)-(0, 0).
    const float ta = ParameterAlong(a, ray.origin, ray.direction);
    const float tb = ParameterAlong(b, ray.origin, ray.direction);
    if (ta > 0.0f) {
        overlap = tb >= 0.0f ? *this : LineSegment2D(a, ray.origin);
        return Code::Overlapping;
    }
    // Only b lies ahead of the origin, so the overlap runs from b back to the origin.
    if (tb > 0.0f) {
        overlap = LineSegment2D(b, ray.origin);
        return Code::Overlapping;
    }
    // An end exactly at the origin, with the rest of the segment behind it, meets the ray only at
    // that one point.
    if (ta == 0.0f) {
        point = a;
        return Code::Intersecting;
    }
    if (tb == 0.0f) {
        point = b;
        return Code::Intersecting;
    }
    return Code::CollinearApart;
}

int LineSegment2D::ClassifyToLine(const Line2D& line, Point2D& point) const
{
    const Vector2D d1 = Direction();
    if (!AreParallel(d1, line.direction)) {
        const Parameters t = CrossingParameters(a, d1, line.point, line.direction);
        // Only the segment's parameter is checked, because the line is unbounded.
        if (!InUnitRange(t.first)) {
            return Code::Disjoint;
        }
        point = a + d1 * t.first;
        return Code::Intersecting;
    }
    return AreCollinear(a, d1, line.point, line.direction, 0.0f) ? Code::Overlapping : Code::Parallel;
}

bool LineSegment2D::Perpendicular(const LineSegment2D& other) const
{
    return ArePerpendicular(Direction(), other.Direction());
}

bool LineSegment2D::Parallel(const LineSegment2D& other) const
{
    return AreParallel(Direction(), other.Direction());
}

bool LineSegment2D::Alligned(const LineSegment2D& other) const
{
    const Vector2D d1 = Direction();
    // Beyond being parallel within tolerance, the offset from this start to the other's start must
    // lie exactly along this direction.
    return AreParallel(d1, other.Direction()) && CrossProduct(d1, other.a - a) == 0.0f;
}

float LineSegment2D::AngleBetween(const LineSegment2D& other) const
{
    Vector2D d1 = Direction();
    Vector2D d2 = other.Direction();
    // The result is in radians, unlike Line2D's AngleBetween, which returns degrees.
    d1.Normalize();
    d2.Normalize();
    return Crossing::AngleBetween(d1, d2);
}

void LineSegment2D::Save(Core::File& file) const
{
    // Load must read the end points in the same order, a then b.
    file << a << b;
}

void LineSegment2D::Load(Core::File& file)
{
    file >> a >> b;
}

int LineSegment2D::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, "LineSegment2D");
}

namespace {

namespace Script = ShapeScript;

// Against a LineSegment2D object, or against the segment between two points.
int ScriptClassifyToLineSegment(lua_State* state)
{
    const LineSegment2D* self = Lua::ToObject<LineSegment2D>(state, 1);
    if (self == nullptr || !Script::HasArgument(state)) {
        return 0;
    }
    const LineSegment2D* object = Lua::ToObject<LineSegment2D>(state, 2);
    // Userdata of any other type is rejected rather than being read as a point.
    if (object == nullptr && lua_isuserdata(state, 2)) {
        return 0;
    }
    const LineSegment2D other =
        object != nullptr ? *object : LineSegment2D(Lua::ToPoint2D(state, 2), Lua::ToPoint2D(state, 3));
    Point2D point;
    LineSegment2D overlap;
    const int code = self->ClassifyToLineSegment(other, point, overlap);
    return Script::PushCodePointAndSegment(state, code, point, overlap);
}

int ScriptAngleBetween(lua_State* state)
{
    const LineSegment2D* self = Lua::ToObject<LineSegment2D>(state, 1);
    const LineSegment2D* other = Lua::ToObject<LineSegment2D>(state, 2);
    // Both arguments must be segment objects; no point form is accepted here.
    if (self == nullptr || other == nullptr) {
        return 0;
    }
    lua_pushnumber(state, self->AngleBetween(*other));
    return 1;
}

// These adapters give the ray and line cases the signatures the ShapeScript templates expect.
int SegmentToRay(const LineSegment2D& segment, const Ray2D& ray, Point2D& point, LineSegment2D& overlap)
{
    return segment.ClassifyToRay(ray, point, overlap);
}

int SegmentToLine(const LineSegment2D& segment, const Line2D& line, Point2D& point)
{
    return segment.ClassifyToLine(line, point);
}

// The trailing null pair ends the registration list, as luaL_Reg arrays require.
const luaL_Reg kLineSegment2DImp[] = {
    {"GetPointA", Script::GetPoint<LineSegment2D, &LineSegment2D::a>},
    {"GetPointB", Script::GetPoint<LineSegment2D, &LineSegment2D::b>},
    {"SetPointA", Script::SetVector<LineSegment2D, &LineSegment2D::a>},
    {"SetPointB", Script::SetVector<LineSegment2D, &LineSegment2D::b>},
    {"ClassifyToLineSegment", ScriptClassifyToLineSegment},
    {"Perpendicular", Script::DirectionTest<LineSegment2D, &LineSegment2D::Perpendicular>},
    {"Parallel", Script::DirectionTest<LineSegment2D, &LineSegment2D::Parallel>},
    {"Alligned", Script::DirectionTest<LineSegment2D, &LineSegment2D::Alligned>},
    {"AngleBetween", ScriptAngleBetween},
    {"ClassifyToCircle", Script::ClassifyToTwoPoints<LineSegment2D, Circle2D, &LineSegment2D::ClassifyToCircle>},
    {"Tangent", Script::Tangent<LineSegment2D>},
    {"ClassifyToRay", Script::ClassifyToPointAndSegment<LineSegment2D, Ray2D, SegmentToRay>},
    {"ClassifyToLine", Script::ClassifyToPoint<LineSegment2D, Line2D, SegmentToLine>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* LineSegment2D::ScriptMethods()
{
    return kLineSegment2DImp;
}

} // namespace Math
