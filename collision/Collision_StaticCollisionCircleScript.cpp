/*
 * Binds StaticCollisionCircle to Lua. The method table pairs Lua names with shared Script template
 * instantiations for setters and getters, and the property table exposes the shape as "circle".
 * Each table ends with an all-null entry marking its end.
 */
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticShapeScript.h"

namespace Collision2D {

namespace StaticCollisionCircleScript {

using namespace Script;
using Self = StaticCollisionCircle;

// Setters convert their Lua argument with ToByte or ToInt32 before calling the member; getters
// push the member's number.
const luaL_Reg kStaticCollisionCircleMethods[] = {
    {"SetZCollision", SetMethod<Self, &Self::SetZCollision, ToByte>},
    {"SetCircle", SetShapeCopy<Self>},
    {"GetCircle", GetShapeObject<Self>},
    {"GetId", GetNumberMethod<Self, &Self::GetId>},
    {"SetUserId", SetMethod<Self, &Self::SetUserId, ToInt32>},
    {"GetUserId", GetNumberMethod<Self, &Self::GetUserId>},
    {"GetZ_Collision", GetNumberMethod<Self, &Self::GetZ_Collision>},
    {nullptr, nullptr},
};

// The property's setter and getter work on a Math::Circle2D object, and ShapeField gives where the
// shape sits in Self.
const Lua::PropertyEntry kStaticCollisionCircleProperties[] = {
    {"circle", Lua::SetObjectProperty<Math::Circle2D>, Lua::GetObjectProperty<Math::Circle2D>, ShapeField<Self>},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace StaticCollisionCircleScript

const luaL_Reg* StaticCollisionCircle::ScriptMethods()
{
    return StaticCollisionCircleScript::kStaticCollisionCircleMethods;
}

const Lua::PropertyEntry* StaticCollisionCircle::ScriptProperties()
{
    return StaticCollisionCircleScript::kStaticCollisionCircleProperties;
}

} // namespace Collision2D
