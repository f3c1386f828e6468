/*
 * Classifies a circle against another circle or a line segment, writes and reads circles to a
 * file, and exposes them to Lua. ClassifyToCircle tests containment, identity, internal touching,
 * separation and external touching, in that order, before working out two crossings through
 * ChordDistance and ChordFoot. The segment case is answered by LineSegment2D. Each Lua binding
 * reads the circle from argument 1 and returns no values when it is not a Circle2D.
 */
#include "core/Math_Circle2D.h"

#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"
#include "core/Math_ShapeScript.h"
#include "core/Math_Classification.h"
#include "core/Math_LineSegment2D.h"

#include <cmath>

namespace Math {

int Circle2D::ClassifyToCircle(const Circle2D& other, Point2D& first, Point2D& second) const
{
    const float r1 = radius;
    const float r2 = other.radius;
    const float distance = (other.center - center).Length();
    const float distanceSquared = distance * distance;
    // The containment tests are strict. For r1 = 5, r2 = 2 and distance 1, 3 < 5 gives
    // ContainsOther; identical circles fail both tests and fall through.
    if (r2 + distance < r1) {
        return Code::ContainsOther;
    }
    if (distance + r1 < r2) {
        return Code::Inside;
    }
    // Identical circles must be caught here, because distance 0 with equal radii would also pass
    // the internal-touching test and then divide by zero in ChordDistance.
    if (center == other.center && r1 == r2) {
        return Code::Overlapping;
    }
    // Exact float equality. For r1 = 5, r2 = 3 and distance 2, 4 == 4 holds; ChordDistance gives
    // (4 + 25 - 9) / 4 = 5, so the touching point lies 5 toward the other centre.
    if (distanceSquared == (r1 - r2) * (r1 - r2)) {
        first = ChordFoot(other, ChordDistance(other, distance, distanceSquared));
        return Code::TouchingInside;
    }
    const float radiusSum = r1 + r2;
    if (distanceSquared > radiusSum * radiusSum) {
        return Code::Outside;
    }
    if (distanceSquared == radiusSum * radiusSum) {
        // For r1 = 2, r2 = 3 and distance 5, the chord distance is (25 + 4 - 9) / 10 = 2, which
        // puts the touching point on this circle's rim.
        first = ChordFoot(other, ChordDistance(other, distance, distanceSquared));
        return Code::TouchingOutside;
    }
    // For r1 = r2 = 5 and distance 6, along = (36 + 25 - 25) / 12 = 3 and halfChord = sqrt(25 - 9)
    // = 4. The two points are 4 either side of the chord's foot, along the normal to the line of
    // centres.
    const float along = ChordDistance(other, distance, distanceSquared);
    const float halfChord = std::sqrt(r1 * r1 - along * along);
    const Point2D chordMiddle = ChordFoot(other, along);
    const Vector2D between = other.center - center;
    Vector2D normal(-between.y, between.x);
    normal.Normalize();
    first = chordMiddle + normal * halfChord;
    second = chordMiddle - normal * halfChord;
    return Code::TwoCrossings;
}

// Distance from this centre, along the line of centres, to the foot of the common
// chord (the touching point when the circles touch).
float Circle2D::ChordDistance(const Circle2D& other, float distance, float distanceSquared) const
{
    // The formula comes from subtracting the two circle equations. Every path to this point has a
    // nonzero distance, because coincident centres are settled by the earlier tests.
    return (distanceSquared + radius * radius - other.radius * other.radius) / (2.0f * distance);
}

Point2D Circle2D::ChordFoot(const Circle2D& other, float along) const
{
    Vector2D toward = other.center - center;
    toward.Normalize();
    return center + toward * along;
}

int Circle2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& first, Point2D& second) const
{
    return segment.ClassifyToCircle(*this, first, second);
}

void Circle2D::Save(Core::File& file) const
{
    // Load must read the fields in this same order.
    file << center << radius;
}

void Circle2D::Load(Core::File& file)
{
    file >> center >> radius;
}

int Circle2D::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, "Circle2D");
}

Circle2D* Circle2D::FromScript(lua_State* state, int stackIndex)
{
    // The dynamic_cast yields null when the object at that index is not a Circle2D.
    return dynamic_cast<Circle2D*>(Core::ToScriptObject(state, stackIndex));
}

namespace {

namespace Script = ShapeScript;

int ScriptGetRadius(lua_State* state)
{
    const Circle2D* self = Lua::ToObject<Circle2D>(state, 1);
    if (self == nullptr) {
        return 0;
    }
    lua_pushnumber(state, self->radius);
    return 1;
}

int ScriptSetRadius(lua_State* state)
{
    Circle2D* self = Lua::ToObject<Circle2D>(state, 1);
    // The radius changes only when a second argument is present, as judged by HasArgument;
    // otherwise the call is silently ignored.
    if (self != nullptr && Script::HasArgument(state)) {
        self->radius = static_cast<float>(luaL_checknumber(state, 2));
    }
    return 0;
}

// Against a Circle2D object, or against the circle of a centre point and a radius.
int ScriptClassifyToCircle(lua_State* state)
{
    const Circle2D* self = Lua::ToObject<Circle2D>(state, 1);
    if (self == nullptr || !Script::HasArgument(state)) {
        return 0;
    }
    const Circle2D* object = Lua::ToObject<Circle2D>(state, 2);
    // Userdata of any other type is rejected rather than being read as a point.
    if (object == nullptr && lua_isuserdata(state, 2)) {
        return 0;
    }
    // Without a Circle2D object, argument 2 is read as the centre and argument 3 as the radius,
    // which defaults to 0.
    const Circle2D other = object != nullptr
                               ? *object
                               : Circle2D(Lua::ToPoint2D(state, 2), static_cast<float>(luaL_optnumber(state, 3, 0.0)));
    Point2D first;
    Point2D second;
    const int code = self->ClassifyToCircle(other, first, second);
    return Script::PushCodeAndPoints(state, code, first, second);
}

// The trailing null pair ends the registration list, as luaL_Reg arrays require.
const luaL_Reg kCircle2DImp[] = {
    {"GetCenter", Script::GetPoint<Circle2D, &Circle2D::center>},
    {"SetCenter", Script::SetVector<Circle2D, &Circle2D::center>},
    {"GetRadius", ScriptGetRadius},
    {"SetRadius", ScriptSetRadius},
    {"ClassifyToCircle", ScriptClassifyToCircle},
    {"ClassifyToLineSegment", Script::ClassifyToTwoPoints<Circle2D, LineSegment2D, &Circle2D::ClassifyToLineSegment>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* Circle2D::ScriptMethods()
{
    return kCircle2DImp;
}

} // namespace Math
