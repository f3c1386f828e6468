/*
 * Exposes the static line segment to Lua scripts through one method table and one property table.
 * The class hands these out through ScriptMethods and ScriptProperties, and each table ends with a
 * null row.
 */
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_StaticShapeScript.h"

namespace Collision2D {

namespace StaticCollisionLineSegmentScript {

using namespace Script;
using Self = StaticCollisionLineSegment;

// SetZCollision converts its argument with ToByte and SetUserId with ToInt32. SetLineSegment
// copies the script's segment into the static's own segment, so the script keeps its object.
const luaL_Reg kStaticCollisionLineSegmentMethods[] = {
    {"SetZCollision", SetMethod<Self, &Self::SetZCollision, ToByte>},
    {"SetLineSegment", SetShapeCopy<Self>},
    {"GetLineSegment", GetShapeObject<Self>},
    {"GetId", GetNumberMethod<Self, &Self::GetId>},
    {"SetUserId", SetMethod<Self, &Self::SetUserId, ToInt32>},
    {"GetUserId", GetNumberMethod<Self, &Self::GetUserId>},
    {"GetZ_Collision", GetNumberMethod<Self, &Self::GetZ_Collision>},
    {nullptr, nullptr},
};

// The lineSegment property reaches the segment through ShapeField, which gives null when the
// static holds no segment.
const Lua::PropertyEntry kStaticCollisionLineSegmentProperties[] = {
    {"lineSegment", Lua::SetObjectProperty<Math::LineSegment2D>, Lua::GetObjectProperty<Math::LineSegment2D>, ShapeField<Self>},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace StaticCollisionLineSegmentScript

const luaL_Reg* StaticCollisionLineSegment::ScriptMethods()
{
    // The table is static data, so every call returns the same pointer.
    return StaticCollisionLineSegmentScript::kStaticCollisionLineSegmentMethods;
}

const Lua::PropertyEntry* StaticCollisionLineSegment::ScriptProperties()
{
    return StaticCollisionLineSegmentScript::kStaticCollisionLineSegmentProperties;
}

} // namespace Collision2D
