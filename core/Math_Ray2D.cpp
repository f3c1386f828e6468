/*
 * Classifies a ray against circles and other rays using the shared Crossing helpers, answers
 * direction tests, and supplies the Lua method table. For circles it solves for where origin + t *
 * direction meets the circle and keeps only roots with t >= 0. Ray pairs go through a crossing
 * test, then a parallel test, then collinear overlap cases. The script wrappers take Ray2D objects
 * from the Lua stack, call the classifiers and push the codes, points and copies back.
 */
#include "core/Math_Ray2D.h"

#include "core/Core_ScriptObject.h"
#include "core/Math_ShapeScript.h"
#include "core/Math_Circle2D.h"
#include "core/Math_Classification.h"
#include "core/Math_Crossing.h"
#include "core/Math_Line2D.h"
#include "core/Math_LineSegment2D.h"

namespace Math {

using namespace Crossing;

int Ray2D::ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const
{
    const CircleQuadratic q = SolveCircleQuadratic(origin, direction, circle.center, circle.radius);
    // No real root, so the ray's line misses the circle.
    if (q.discriminant < 0.0f) {
        return Code::Disjoint;
    }
    // A single root at q.vertex; if it lies behind the origin, it is not on the ray.
    if (q.discriminant == 0.0f) {
        if (q.vertex < 0.0f) {
            return Code::Disjoint;
        }
        first = origin + direction * q.vertex;
        return Code::OneCrossing;
    }
    // When q.first lies at or past the origin, both roots are returned in the order first, second.
    if (q.first >= 0.0f) {
        first = origin + direction * q.first;
        second = origin + direction * q.second;
        return Code::TwoCrossings;
    }
    // Only the second root lies ahead; for example, roots -1 and 2 give one point at t = 2.
    if (q.second >= 0.0f) {
        first = origin + direction * q.second;
        return Code::OneCrossing;
    }
    return Code::Disjoint;
}

bool Ray2D::Tangent(const Circle2D& circle, Point2D& point) const
{
    const CircleQuadratic q = SolveCircleQuadratic(origin, direction, circle.center, circle.radius);
    // IsTangent decides whether the ray touches, and the touch point must also have t >= 0.
    if (!IsTangent(q) || q.vertex < 0.0f) {
        return false;
    }
    point = origin + direction * q.vertex;
    return true;
}

int Ray2D::ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment, Ray2D& ray) const
{
    if (!AreParallel(direction, other.direction)) {
        // t.first is the parameter along this ray and gives the point; a negative value for either
        // ray means the lines cross behind an origin.
        const Parameters t = CrossingParameters(origin, direction, other.origin, other.direction);
        if (t.first < 0.0f || t.second < 0.0f) {
            return Code::Disjoint;
        }
        point = origin + direction * t.first;
        return Code::Intersecting;
    }
    // Parallel directions but not the same line.
    if (!AreCollinear(origin, direction, other.origin, other.direction, 0.0f)) {
        return Code::Parallel;
    }
    // l: this origin along the other ray; m: the other origin along this ray.
    const float l = ParameterAlong(origin, other.origin, other.direction);
    const float m = ParameterAlong(other.origin, origin, direction);
    const bool sameWay = DotProduct(direction, other.direction) > 0.0f;
    // Either origin lying strictly ahead on the other ray means the rays share more than one
    // point.
    if (l > 0.0f || m > 0.0f) {
        if (!sameWay) {
            segment = LineSegment2D(origin, other.origin);
            return Code::RaysFacing;
        }
        // Running the same way, the overlap is the ray whose origin lies ahead on the other: l > 0
        // picks this ray.
        ray = l > 0.0f ? *this : other;
        return Code::RaysSameWay;
    }
    // Neither origin lies ahead, so the rays meet only where one origin sits at the other's start;
    // otherwise they point away from each other.
    if (l == 0.0f) {
        point = origin;
        return Code::Intersecting;
    }
    if (m == 0.0f) {
        point = other.origin;
        return Code::Intersecting;
    }
    return Code::CollinearApart;
}

bool Ray2D::Perpendicular(const Ray2D& other) const
{
    return ArePerpendicular(direction, other.direction);
}

bool Ray2D::Parallel(const Ray2D& other) const
{
    return AreParallel(direction, other.direction);
}

float Ray2D::AngleBetween(const Ray2D& other) const
{
    return AngleInDegrees(direction, other.direction);
}

float Ray2D::AngleBetween(const Line2D& line) const
{
    return AngleInDegrees(direction, line.direction);
}

int Ray2D::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, "Ray2D");
}

namespace {

namespace Script = ShapeScript;

int ScriptClassifyToRay(lua_State* state)
{
    const Ray2D* self = Lua::ToObject<Ray2D>(state, 1);
    const Ray2D* other = Lua::ToObject<Ray2D>(state, 2);
    // If either object is null, nothing is pushed and Lua receives no values.
    if (self == nullptr || other == nullptr) {
        return 0;
    }
    // Every output is pushed whatever the code is, so outputs the classifier did not set arrive as
    // default-constructed values.
    Point2D point;
    LineSegment2D segment;
    Ray2D ray;
    const int code = self->ClassifyToRay(*other, point, segment, ray);
    Script::PushCodePointAndSegment(state, code, point, segment);
    Lua::PushCopy(state, ray, "Ray2D");
    // Four values reach Lua, with the ray copy last.
    return 4;
}

// The segment's classification against this ray.
int RayToSegment(const Ray2D& ray, const LineSegment2D& segment, Point2D& point, LineSegment2D& overlap)
{
    // Swaps the argument order so that the segment's own classifier serves the ray's script
    // method.
    return segment.ClassifyToRay(ray, point, overlap);
}

int RayToLine(const Ray2D& ray, const Line2D& line, Point2D& point)
{
    return line.ClassifyToRay(ray, point);
}

// Pairs each Lua name with a wrapper, and the ShapeScript templates bind the members and methods
// at compile time. The null pair marks the end of the table.
const luaL_Reg kRay2DImp[] = {
    {"GetOrigin", Script::GetPoint<Ray2D, &Ray2D::origin>},
    {"GetDirection", Script::GetDirection<Ray2D, &Ray2D::direction>},
    {"SetOrigin", Script::SetVector<Ray2D, &Ray2D::origin>},
    {"SetDirection", Script::SetVector<Ray2D, &Ray2D::direction, true>},
    {"ClassifyToRay", ScriptClassifyToRay},
    {"Perpendicular", Script::DirectionTest<Ray2D, &Ray2D::Perpendicular>},
    {"Parallel", Script::DirectionTest<Ray2D, &Ray2D::Parallel>},
    {"AngleBetween", Script::AngleBetweenRayOrLine<Ray2D, Ray2D, Line2D>},
    {"ClassifyToCircle", Script::ClassifyToTwoPoints<Ray2D, Circle2D, &Ray2D::ClassifyToCircle>},
    {"Tangent", Script::Tangent<Ray2D>},
    {"ClassifyToLineSegment", Script::ClassifyToPointAndSegment<Ray2D, LineSegment2D, RayToSegment>},
    {"ClassifyToLine", Script::ClassifyToPoint<Ray2D, Line2D, RayToLine>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* Ray2D::ScriptMethods()
{
    return kRay2DImp;
}

} // namespace Math
