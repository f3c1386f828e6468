#pragma once

#include "core/Core_Base.h"
#include "core/Math_Point2D.h"

struct luaL_Reg;

namespace Math {

class Circle2D;
class LineSegment2D;
class Line2D;

// A ray from origin along direction (never normalised).
class Ray2D : public Core::Base {
public:
    Point2D origin;
    Vector2D direction;

    // 1, 14 with the first point (also when touching), 15 with both.
    int ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;
    bool Tangent(const Circle2D& circle, Point2D& point) const;
    // 0 with the point, 1, 20, 21, 22 with the segment between the origins,
    // 23 with the ray that is the overlap.
    int ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment, Ray2D& ray) const;

    bool Perpendicular(const Ray2D& other) const;
    bool Parallel(const Ray2D& other) const;
    // In degrees.
    float AngleBetween(const Ray2D& other) const;
    float AngleBetween(const Line2D& line) const;

    int PushToScript(lua_State* state) override;
    static const luaL_Reg* ScriptMethods();
};

} // namespace Math
