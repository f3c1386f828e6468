#pragma once

#include "core/Core_Base.h"
#include "core/Math_Point2D.h"

struct luaL_Reg;

namespace Core {
class File;
}

namespace Math {

class LineSegment2D;

// A circle: centre and radius (default radius 1).
class Circle2D : public Core::Base {
public:
    Point2D center;
    float radius = 1.0f;

    Circle2D() = default;
    Circle2D(const Point2D& centre, float circleRadius) : center(centre), radius(circleRadius) {}
    Circle2D(const Circle2D&) = default;
    Circle2D& operator=(const Circle2D& other)
    {
        if (this != &other) {
            center = other.center;
            radius = other.radius;
        }
        return *this;
    }

    // 26 (the other inside this), 3 (this inside the other), 19 (identical),
    // 27 / 28 (touching inside / outside, with the first point), 2 (apart) or
    // 15 (two crossing points).
    int ClassifyToCircle(const Circle2D& other, Point2D& first, Point2D& second) const;
    // The segment's ClassifyToCircle with this circle.
    int ClassifyToLineSegment(const LineSegment2D& segment, Point2D& first, Point2D& second) const;

    // Twelve bytes: centre x, centre y, radius.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    int PushToScript(lua_State* state) override;
    // The circle held by a script userdata at the stack index, or null.
    static Circle2D* FromScript(lua_State* state, int stackIndex);
    static const luaL_Reg* ScriptMethods();

private:
    float ChordDistance(const Circle2D& other, float distance, float distanceSquared) const;
    Point2D ChordFoot(const Circle2D& other, float along) const;
};

} // namespace Math
