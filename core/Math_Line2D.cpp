/*
 * Classifies an infinite line against another line, a circle, a ray or a segment, tests how two
 * directions relate, and registers the Lua bindings. The straight-shape tests share Crossing's
 * helpers: a cross product within tolerance decides parallelism, CrossingParameters locates the
 * meeting point, and AreCollinear separates overlapping from parallel. The circle tests solve a
 * single quadratic. The segment case is answered by LineSegment2D.
 */
#include "core/Math_Line2D.h"

#include "core/Core_ScriptObject.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_ShapeScript.h"
#include "core/Math_Circle2D.h"
#include "core/Math_Classification.h"
#include "core/Math_Crossing.h"
#include "core/Math_Ray2D.h"

namespace Math {

using namespace Crossing;

int Line2D::ClassifyToLine(const Line2D& other, Point2D& crossing) const
{
    if (!AreParallel(direction, other.direction)) {
        const Parameters t = CrossingParameters(point, direction, other.point, other.direction);
        // There is no range check because the line is unbounded. For point (0, 0) along (1, 0)
        // against (2, -1) along (0, 1), t.first = 2, so the crossing is (2, 0).
        crossing = point + direction * t.first;
        return Code::Intersecting;
    }
    // Parallelism allows kTolerance, but collinearity here needs an exact zero offset.
    return AreCollinear(point, direction, other.point, other.direction, 0.0f) ? Code::Overlapping : Code::Parallel;
}

int Line2D::ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const
{
    const CircleQuadratic q = SolveCircleQuadratic(point, direction, circle.center, circle.radius);
    // A zero direction is reported with discriminant -1 and ends here as Disjoint.
    if (q.discriminant < 0.0f) {
        return Code::Disjoint;
    }
    // Only an exact zero discriminant counts as tangent here. Tangent uses a tolerance, so a
    // nearly touching line can be Intersecting here yet still report true from Tangent.
    if (q.discriminant == 0.0f) {
        first = point + direction * q.vertex;
        return Code::Tangent;
    }
    first = point + direction * q.first;
    second = point + direction * q.second;
    return Code::Intersecting;
}

bool Line2D::Tangent(const Circle2D& circle, Point2D& touching) const
{
    const CircleQuadratic q = SolveCircleQuadratic(point, direction, circle.center, circle.radius);
    if (!IsTangent(q)) {
        return false;
    }
    touching = point + direction * q.vertex;
    return true;
}

int Line2D::ClassifyToRay(const Ray2D& ray, Point2D& crossing) const
{
    if (!AreParallel(direction, ray.direction)) {
        const Parameters t = CrossingParameters(point, direction, ray.origin, ray.direction);
        // A negative ray parameter means the line meets the ray's extension behind its origin.
        if (t.second < 0.0f) {
            return Code::Disjoint;
        }
        // The point is taken along the ray; in exact arithmetic it is the same point as along the
        // line.
        crossing = ray.origin + ray.direction * t.second;
        return Code::Intersecting;
    }
    return AreCollinear(point, direction, ray.origin, ray.direction, 0.0f) ? Code::Overlapping : Code::Parallel;
}

bool Line2D::Perpendicular(const Line2D& other) const
{
    return ArePerpendicular(direction, other.direction);
}

bool Line2D::Parallel(const Line2D& other) const
{
    return AreParallel(direction, other.direction);
}

float Line2D::AngleBetween(const Line2D& other) const
{
    // AngleInDegrees normalises both directions first, so their lengths do not matter.
    return AngleInDegrees(direction, other.direction);
}

float Line2D::AngleBetween(const Ray2D& ray) const
{
    return AngleInDegrees(direction, ray.direction);
}

int Line2D::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, "Line2D");
}

namespace {

namespace Script = ShapeScript;

// These adapters give each pairing the signature ClassifyToPoint expects. In the segment case the
// roles are swapped, so the segment's own test runs.
int LineToLine(const Line2D& line, const Line2D& other, Point2D& point)
{
    return line.ClassifyToLine(other, point);
}

int LineToRay(const Line2D& line, const Ray2D& ray, Point2D& point)
{
    return line.ClassifyToRay(ray, point);
}

int LineToSegment(const Line2D& line, const LineSegment2D& segment, Point2D& point)
{
    return segment.ClassifyToLine(line, point);
}

// The trailing null pair ends the registration list, as luaL_Reg arrays require.
const luaL_Reg kLine2DImp[] = {
    {"GetPoint", Script::GetPoint<Line2D, &Line2D::point>},
    {"GetDirection", Script::GetDirection<Line2D, &Line2D::direction>},
    {"SetPoint", Script::SetVector<Line2D, &Line2D::point>},
    {"SetDirection", Script::SetVector<Line2D, &Line2D::direction>},
    {"ClassifyToLine", Script::ClassifyToPoint<Line2D, Line2D, LineToLine>},
    {"Perpendicular", Script::DirectionTest<Line2D, &Line2D::Perpendicular>},
    {"Parallel", Script::DirectionTest<Line2D, &Line2D::Parallel>},
    {"AngleBetween", Script::AngleBetweenRayOrLine<Line2D, Ray2D, Line2D>},
    {"ClassifyToCircle", Script::ClassifyToTwoPoints<Line2D, Circle2D, &Line2D::ClassifyToCircle>},
    {"Tangent", Script::Tangent<Line2D>},
    {"ClassifyToRay", Script::ClassifyToPoint<Line2D, Ray2D, LineToRay>},
    {"ClassifyToLineSegment", Script::ClassifyToPoint<Line2D, LineSegment2D, LineToSegment>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* Line2D::ScriptMethods()
{
    return kLine2DImp;
}

} // namespace Math
