#pragma once

#include "core/Core_Base.h"
#include "core/Math_Point2D.h"

struct luaL_Reg;

namespace Math {

class Circle2D;
class Ray2D;

// An infinite line through point along direction (never normalised).
class Line2D : public Core::Base {
public:
    Point2D point;
    Vector2D direction;

    // 0 with the crossing point, 19 (collinear) or 20 (parallel).
    int ClassifyToLine(const Line2D& other, Point2D& crossing) const;
    // 1, 13 with the touching point, 0 with both crossing points.
    int ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;
    bool Tangent(const Circle2D& circle, Point2D& touching) const;
    // 0 with the point, 1, 19 or 20.
    int ClassifyToRay(const Ray2D& ray, Point2D& crossing) const;

    bool Perpendicular(const Line2D& other) const;
    bool Parallel(const Line2D& other) const;
    // In degrees.
    float AngleBetween(const Line2D& other) const;
    float AngleBetween(const Ray2D& ray) const;

    int PushToScript(lua_State* state) override;
    static const luaL_Reg* ScriptMethods();
};

} // namespace Math
