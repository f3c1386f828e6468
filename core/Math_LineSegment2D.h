#pragma once

#include "core/Core_Base.h"
#include "core/Math_Point2D.h"

struct luaL_Reg;

namespace Core {
class File;
}

namespace Math {

class Circle2D;
class Ray2D;
class Line2D;

// A line segment from a to b. Its direction is b - a, never normalised.
class LineSegment2D : public Core::Base {
public:
    Point2D a;
    Point2D b;

    LineSegment2D() = default;
    LineSegment2D(const Point2D& first, const Point2D& second) : a(first), b(second) {}

    Vector2D Direction() const { return b - a; }

    // 0 with the crossing point, 1, 19 with the overlap, 20 or 21. Collinear
    // means within 1.0 of this segment's line (distance times this length).
    int ClassifyToLineSegment(const LineSegment2D& other, Point2D& point, LineSegment2D& overlap) const;
    // 1, 13 or 14 with the first point, 15 with both.
    int ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;
    // True when the segment touches the circle within the tolerance; point receives the touching point.
    bool Tangent(const Circle2D& circle, Point2D& point) const;
    // 0 with the point, 1, 19 with the overlap, 20 or 21.
    int ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const;
    // 0 with the point, 1, 19 or 20.
    int ClassifyToLine(const Line2D& line, Point2D& point) const;

    bool Perpendicular(const LineSegment2D& other) const;
    bool Parallel(const LineSegment2D& other) const;
    // Parallel, with the other's first end point exactly on this segment's line.
    bool Alligned(const LineSegment2D& other) const;
    // In radians, 0 to pi.
    float AngleBetween(const LineSegment2D& other) const;

    // Sixteen bytes: a.x, a.y, b.x, b.y.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    int PushToScript(lua_State* state) override;
    // The script method table, ending with an empty entry.
    static const luaL_Reg* ScriptMethods();

private:
    friend int ClassifyLineSegments(const LineSegment2D& first, const LineSegment2D& second);
    int Classify(const LineSegment2D& other, float collinearTolerance, Point2D& point, LineSegment2D& overlap) const;
    int ClassifyCollinear(const LineSegment2D& other, LineSegment2D& overlap) const;
};

// As ClassifyToLineSegment without outputs, with an exact collinearity test.
int ClassifyLineSegments(const LineSegment2D& first, const LineSegment2D& second);

} // namespace Math
