#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_ScriptBinding.h"

namespace Collision2D {

namespace CollisionActorScript {

using namespace Script;

const luaL_Reg kCollisionActorMethods[] = {
    // Appends the animation itself, not a copy.
    {"AddCollisionAnimation", CallWithObject<CollisionActor, CollisionAnimation, &CollisionActor::AddCollisionAnimation>},
    {nullptr, nullptr},
};

} // namespace CollisionActorScript

const luaL_Reg* CollisionActor::ScriptMethods()
{
    return CollisionActorScript::kCollisionActorMethods;
}

} // namespace Collision2D
