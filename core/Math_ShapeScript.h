#pragma once

#include "core/Core_ScriptValues.h"
#include "core/Math_Circle2D.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_Point2D.h"

#include <lua.hpp>

// Building blocks of the shapes' script methods. Every method finds its object at
// stack index 1 and its arguments from index 2; a call without the arguments it
// needs, or with arguments of the wrong kind, returns nothing and changes nothing.
// Output points that a classification did not write are pushed as (0, 0).
namespace Math::ShapeScript {

using Lua::HasArgument;

inline int PushCodeAndPoint(lua_State* state, int code, const Point2D& point)
{
    lua_pushinteger(state, code);
    Lua::PushPoint2D(state, point);
    return 2;
}

inline int PushCodePointAndSegment(lua_State* state, int code, const Point2D& point, const LineSegment2D& segment)
{
    PushCodeAndPoint(state, code, point);
    Lua::PushCopy(state, segment, "LineSegment2D");
    return 3;
}

inline int PushCodeAndPoints(lua_State* state, int code, const Point2D& first, const Point2D& second)
{
    PushCodeAndPoint(state, code, first);
    Lua::PushPoint2D(state, second);
    return 3;
}

template <class Self, Point2D Self::*Field>
int GetPoint(lua_State* state)
{
    const Self* self = Lua::ToObject<Self>(state, 1);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushPoint2D(state, self->*Field);
    return 1;
}

template <class Self, Vector2D Self::*Field>
int GetDirection(lua_State* state)
{
    const Self* self = Lua::ToObject<Self>(state, 1);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushVector2D(state, self->*Field);
    return 1;
}

// Sets a point or vector field from argument 2; without it the field stays
// unless unsetToZero, in which case it becomes (0, 0).
template <class Self, Vector2D Self::*Field, bool unsetToZero = false>
int SetVector(lua_State* state)
{
    Self* self = Lua::ToObject<Self>(state, 1);
    if (self != nullptr && (unsetToZero || HasArgument(state))) {
        self->*Field = Lua::ToVector2D(state, 2);
    }
    return 0;
}

// A boolean direction test against another shape of the same kind.
template <class Self, bool (Self::*Test)(const Self&) const>
int DirectionTest(lua_State* state)
{
    const Self* self = Lua::ToObject<Self>(state, 1);
    const Self* other = Lua::ToObject<Self>(state, 2);
    if (self == nullptr || other == nullptr) {
        return 0;
    }
    lua_pushboolean(state, (self->*Test)(*other) ? 1 : 0);
    return 1;
}

// A classification against another shape that yields a code and two points.
template <class Self, class Other, int (Self::*Classify)(const Other&, Point2D&, Point2D&) const>
int ClassifyToTwoPoints(lua_State* state)
{
    const Self* self = Lua::ToObject<Self>(state, 1);
    const Other* other = Lua::ToObject<Other>(state, 2);
    if (self == nullptr || other == nullptr) {
        return 0;
    }
    Point2D first;
    Point2D second;
    const int code = (self->*Classify)(*other, first, second);
    return PushCodeAndPoints(state, code, first, second);
}

// Tangent against a circle: a boolean and the touching point.
template <class Self>
int Tangent(lua_State* state)
{
    const Self* self = Lua::ToObject<Self>(state, 1);
    const Circle2D* circle = Lua::ToObject<Circle2D>(state, 2);
    if (self == nullptr || circle == nullptr) {
        return 0;
    }
    Point2D point;
    lua_pushboolean(state, self->Tangent(*circle, point) ? 1 : 0);
    Lua::PushPoint2D(state, point);
    return 2;
}

// The angle in degrees between a ray or line and another ray or line.
template <class Self, class Ray, class Line>
int AngleBetweenRayOrLine(lua_State* state)
{
    const Self* self = Lua::ToObject<Self>(state, 1);
    if (self == nullptr) {
        return 0;
    }
    if (const Ray* ray = Lua::ToObject<Ray>(state, 2)) {
        lua_pushnumber(state, self->AngleBetween(*ray));
        return 1;
    }
    if (const Line* line = Lua::ToObject<Line>(state, 2)) {
        lua_pushnumber(state, self->AngleBetween(*line));
        return 1;
    }
    return 0;
}

// A classification of Self against Other that yields a code and one point; the
// function may call either shape's member.
template <class Self, class Other, int (*Classify)(const Self&, const Other&, Point2D&)>
int ClassifyToPoint(lua_State* state)
{
    const Self* self = Lua::ToObject<Self>(state, 1);
    const Other* other = Lua::ToObject<Other>(state, 2);
    if (self == nullptr || other == nullptr) {
        return 0;
    }
    Point2D point;
    const int code = Classify(*self, *other, point);
    return PushCodeAndPoint(state, code, point);
}

// A classification of a segment against a ray, from either side: a code, a point
// and an overlap segment.
template <class Self, class Other, int (*Classify)(const Self&, const Other&, Point2D&, LineSegment2D&)>
int ClassifyToPointAndSegment(lua_State* state)
{
    const Self* self = Lua::ToObject<Self>(state, 1);
    const Other* other = Lua::ToObject<Other>(state, 2);
    if (self == nullptr || other == nullptr) {
        return 0;
    }
    Point2D point;
    LineSegment2D overlap;
    const int code = Classify(*self, *other, point, overlap);
    return PushCodePointAndSegment(state, code, point, overlap);
}

} // namespace Math::ShapeScript
