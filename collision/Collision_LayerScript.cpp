#include "collision/Collision_Layer.h"
#include "collision/Collision_ScriptBinding.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

namespace LayerScript {

using namespace Script;

const luaL_Reg kCollisionLayerMethods[] = {
    // The layer's statics; empty slots are left out.
    {"GetLineSegments", GetObjectList<CollisionLayer, &CollisionLayer::GetLineSegments>},
    {"GetCircles", GetObjectList<CollisionLayer, &CollisionLayer::GetCircles>},
    // One more than the highest slot handed out.
    {"GetLineSegmentsNumber", GetNumberMethod<CollisionLayer, &CollisionLayer::GetLineSegmentsNumber>},
    {"GetCirclesNumber", GetNumberMethod<CollisionLayer, &CollisionLayer::GetCirclesNumber>},
    {nullptr, nullptr},
};

} // namespace LayerScript

int CollisionLayer::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

const luaL_Reg* CollisionLayer::ScriptMethods()
{
    return LayerScript::kCollisionLayerMethods;
}

} // namespace Collision2D
