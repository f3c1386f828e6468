/*
 * Binds the segment's user id and its four flip variants for scripts. The user id is reached
 * through methods, and each variant through a property that reads or writes the stored segment in
 * place.
 */
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_ScriptBinding.h"

namespace Collision2D {

namespace DynamicCollisionLineSegmentScript {

using namespace Script;
using Self = DynamicCollisionLineSegment;

// The setter converts its argument with ToInt32 before it stores the id.
const luaL_Reg kDynamicCollisionLineSegmentMethods[] = {
    {"SetUserId", SetMethod<Self, &Self::SetUserId, ToInt32>},
    {"GetUserId", GetNumberMethod<Self, &Self::GetUserId>},
    {nullptr, nullptr},
};

// Reading a variant gives the frame's own shape; assigning one copies the given
// shape into it.
const Lua::PropertyEntry kDynamicCollisionLineSegmentProperties[] = {
    {"lineSegmentNoFlip", Lua::SetObjectProperty<Math::LineSegment2D>, Lua::GetObjectProperty<Math::LineSegment2D>,
     VariantField<Self, FlipVariant::NoFlip>},
    {"lineSegmentHVFlip", Lua::SetObjectProperty<Math::LineSegment2D>, Lua::GetObjectProperty<Math::LineSegment2D>,
     VariantField<Self, FlipVariant::BothFlips>},
    {"lineSegmentHFlip", Lua::SetObjectProperty<Math::LineSegment2D>, Lua::GetObjectProperty<Math::LineSegment2D>,
     VariantField<Self, FlipVariant::HorizontalFlip>},
    {"lineSegmentVFlip", Lua::SetObjectProperty<Math::LineSegment2D>, Lua::GetObjectProperty<Math::LineSegment2D>,
     VariantField<Self, FlipVariant::VerticalFlip>},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace DynamicCollisionLineSegmentScript

// Both tables are static and end with an all-null entry, the sentinel the script loader stops at.
const luaL_Reg* DynamicCollisionLineSegment::ScriptMethods()
{
    return DynamicCollisionLineSegmentScript::kDynamicCollisionLineSegmentMethods;
}

const Lua::PropertyEntry* DynamicCollisionLineSegment::ScriptProperties()
{
    return DynamicCollisionLineSegmentScript::kDynamicCollisionLineSegmentProperties;
}

} // namespace Collision2D
