#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_ScriptBinding.h"

namespace Collision2D {

namespace CollisionAnimationScript {

using namespace Script;

const luaL_Reg kCollisionAnimationMethods[] = {
    // Appends the frame itself, not a copy.
    {"AddCollisionFrame", CallWithObject<CollisionAnimation, CollisionFrame, &CollisionAnimation::AddCollisionFrame>},
    {nullptr, nullptr},
};

} // namespace CollisionAnimationScript

const luaL_Reg* CollisionAnimation::ScriptMethods()
{
    return CollisionAnimationScript::kCollisionAnimationMethods;
}

} // namespace Collision2D
