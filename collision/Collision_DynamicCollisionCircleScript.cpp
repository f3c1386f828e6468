/*
 * Binds the circle's user id and its four flip variants for scripts. SetUserId and GetUserId are
 * methods, and each variant is a property that reads and writes the circle's own stored variant.
 */
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_ScriptBinding.h"

namespace Collision2D {

namespace DynamicCollisionCircleScript {

using namespace Script;
using Self = DynamicCollisionCircle;

// Like the property table below, this table ends with an all-null entry that marks its end for the
// script loader.
const luaL_Reg kDynamicCollisionCircleMethods[] = {
    {"SetUserId", SetMethod<Self, &Self::SetUserId, ToInt32>},
    {"GetUserId", GetNumberMethod<Self, &Self::GetUserId>},
    {nullptr, nullptr},
};

// Reading a variant gives the frame's own shape; assigning one copies the given
// shape into it.
const Lua::PropertyEntry kDynamicCollisionCircleProperties[] = {
    {"circleNoFlip", Lua::SetObjectProperty<Math::Circle2D>, Lua::GetObjectProperty<Math::Circle2D>,
     VariantField<Self, FlipVariant::NoFlip>},
    {"circleHVFlip", Lua::SetObjectProperty<Math::Circle2D>, Lua::GetObjectProperty<Math::Circle2D>,
     VariantField<Self, FlipVariant::BothFlips>},
    {"circleHFlip", Lua::SetObjectProperty<Math::Circle2D>, Lua::GetObjectProperty<Math::Circle2D>,
     VariantField<Self, FlipVariant::HorizontalFlip>},
    {"circleVFlip", Lua::SetObjectProperty<Math::Circle2D>, Lua::GetObjectProperty<Math::Circle2D>,
     VariantField<Self, FlipVariant::VerticalFlip>},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace DynamicCollisionCircleScript

// The table is static, so every call returns the same pointer.
const luaL_Reg* DynamicCollisionCircle::ScriptMethods()
{
    return DynamicCollisionCircleScript::kDynamicCollisionCircleMethods;
}

const Lua::PropertyEntry* DynamicCollisionCircle::ScriptProperties()
{
    return DynamicCollisionCircleScript::kDynamicCollisionCircleProperties;
}

} // namespace Collision2D
