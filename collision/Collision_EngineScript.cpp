/*
 * Lua bindings for the collision engine: each function takes the engine from the script's self
 * value, checks the argument count, converts the arguments, calls the engine and returns how many
 * values it pushed. A missing self or too few arguments gives 0 pushed values and no change.
 * Methods with one id or layer argument and one value go through the generic SetOfMethod and
 * GetOfMethod wrappers in the table; those that need more arguments or a shape pusher are written
 * out. ScriptMethods hands the table to script registration, and PushToScript exposes an engine
 * under its class name.
 */
#include "collision/Collision_DynamicObjectScript.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_ScriptBinding.h"
#include "core/Core_ScriptObject.h"

// The collision engine's script methods: the engine's by-id and by-layer operations.
// Argument 1 is a collision id or a layer index; a method without it does nothing.
namespace Collision2D {

namespace EngineScript {

using namespace Script;

// Shared by the three current-shape getters, which differ only in the function that pushes the
// object's current line segments, circles or hot spots.
template <int (*Push)(lua_State*, const DynamicObject&)>
int GetCurrentShapesById(lua_State* state)
{
    const CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    // Argument 1 is the id; without it nothing is pushed.
    if (engine == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    // Only dynamic objects have current shapes, so a tile-map or static id pushes nothing.
    const DynamicObject* object = engine->FindDynamicObject(ToCollisionId(state, Argument(1)));
    return object != nullptr ? Push(state, *object) : 0;
}

int SetMaximumInterpolationValue(lua_State* state)
{
    // The interpolation value is shared, yet the call still needs an engine as self; out-of-range
    // values are dropped by the engine's setter.
    if (ToSelf<CollisionEngine>(state) != nullptr && HasArguments(state, 1)) {
        CollisionEngine::SetMaximumInterpolationValue(ToInt32(state, Argument(1)));
    }
    return 0;
}

int GetMaximumInterpolationValue(lua_State* state)
{
    // Pushes the value when called on an engine, nothing otherwise.
    return ToSelf<CollisionEngine>(state) != nullptr
               ? PushNumber(state, CollisionEngine::GetMaximumInterpolationValue())
               : 0;
}

// Pushes the id the engine gives back: the same id, or 0 when it names nothing.
int SetObjectZCollision(lua_State* state)
{
    CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    if (engine == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    return PushCollisionId(
        state, engine->SetObjectZCollision(ToCollisionId(state, Argument(1)), ToByte(state, Argument(2))));
}

// Takes three arguments: the id, the z the flag applies to, and the flag.
int SetDynamicObjectCanCollid(lua_State* state)
{
    CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    if (engine != nullptr && HasArguments(state, 3)) {
        engine->SetDynamicObjectCanCollid(ToCollisionId(state, Argument(1)), ToByte(state, Argument(2)),
                                          ToFlag(state, Argument(3)));
    }
    return 0;
}

int GetDynamicObjectCanCollid(lua_State* state)
{
    const CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    if (engine == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    // Pushes false both for an id without a dynamic object and for a flag that is off.
    return PushBoolean(state,
                       engine->GetDynamicObjectCanCollid(ToCollisionId(state, Argument(1)), ToByte(state, Argument(2))));
}

int SetObjectBoundingRectangle(lua_State* state)
{
    CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    // No argument count is checked here: a missing or non-rectangle argument 2 gives null and the
    // call does nothing.
    const QelRect* rectangle = ToQelRect(state, Argument(2));
    if (engine != nullptr && rectangle != nullptr) {
        engine->SetObjectBoundingRectangle(ToCollisionId(state, Argument(1)), *rectangle);
    }
    return 0;
}

using Self = CollisionEngine;

// Each name is what scripts call; the table must end with the null pair, which is where Lua's
// registration stops reading.
const luaL_Reg kCollisionEngineMethods[] = {
    {"SetMaximumInterpolationValue", SetMaximumInterpolationValue},
    {"GetMaximumInterpolationValue", GetMaximumInterpolationValue},
    {"ObjectInCollision", GetOfMethod<Self, &Self::ObjectInCollision, ToCollisionId, PushBoolean>},
    {"SetObjectZCollision", SetObjectZCollision},
    {"GetObjectZCollision", GetOfMethod<Self, &Self::GetObjectZCollision, ToCollisionId, PushNumber>},
    {"SetDynamicObjectCanCollid", SetDynamicObjectCanCollid},
    {"GetDynamicObjectCanCollid", GetDynamicObjectCanCollid},
    // True: tested by its shapes; false: by its bounding rectangle only.
    {"SetDynamicObjectCollisionType", SetOfMethod<Self, &Self::SetDynamicObjectCollisionType, ToCollisionId, ToFlag>},
    {"GetDynamicObjectCollisionType",
     GetOfMethod<Self, &Self::GetDynamicObjectCollisionType, ToCollisionId, PushBoolean>},
    {"SetDynamicObjectUpdateOnIdle", SetOfMethod<Self, &Self::SetDynamicObjectUpdateOnIdle, ToCollisionId, ToFlag>},
    {"GetDynamicObjectUpdateOnIdle",
     GetOfMethod<Self, &Self::GetDynamicObjectUpdateOnIdle, ToCollisionId, PushBoolean>},
    {"SetDynamicObjectCollisionThickness",
     SetOfMethod<Self, &Self::SetDynamicObjectCollisionThickness, ToCollisionId, ToFloat>},
    {"GetDynamicObjectCollisionThickness",
     GetOfMethod<Self, &Self::GetDynamicObjectCollisionThickness, ToCollisionId, PushNumber>},
    {"SetDynamicObjectBoundingRectangleCheckingTileMap",
     SetOfMethod<Self, &Self::SetDynamicObjectBoundingRectangleCheckingTileMap, ToCollisionId, ToFlag>},
    {"GetDynamicObjectBoundingRectangleCheckingTileMap",
     GetOfMethod<Self, &Self::GetDynamicObjectBoundingRectangleCheckingTileMap, ToCollisionId, PushBoolean>},
    // The layer's statics; empty slots are left out.
    {"GetStaticLineSegments", GetOfMethod<Self, &Self::GetStaticLineSegments, ToByte, PushObjectListOf>},
    {"GetStaticCircles", GetOfMethod<Self, &Self::GetStaticCircles, ToByte, PushObjectListOf>},
    {"GetStaticLineSegmentsNumber", GetOfMethod<Self, &Self::GetStaticLineSegmentsNumber, ToByte, PushNumber>},
    {"GetStaticCirclesNumber", GetOfMethod<Self, &Self::GetStaticCirclesNumber, ToByte, PushNumber>},
    {"GetDynamicObjectLineSegments",
     GetOfMethod<Self, &Self::GetDynamicObjectLineSegments, ToCollisionId, PushObjectListOf>},
    {"GetDynamicObjectCircles", GetOfMethod<Self, &Self::GetDynamicObjectCircles, ToCollisionId, PushObjectListOf>},
    {"GetDynamicObjectHotSpots", GetOfMethod<Self, &Self::GetDynamicObjectHotSpots, ToCollisionId, PushObjectListOf>},
    {"GetCurrentDynamicObjectLineSegments", GetCurrentShapesById<PushCurrentLineSegments>},
    {"GetCurrentDynamicObjectCircles", GetCurrentShapesById<PushCurrentCircles>},
    {"GetCurrentDynamicObjectHotSpots", GetCurrentShapesById<PushCurrentHotSpots>},
    {"SetObjectBoundingRectangle", SetObjectBoundingRectangle},
    {"GetObjectBoundingRectangle", GetOfMethod<Self, &Self::GetObjectBoundingRectangle, ToCollisionId, PushQelRect>},
    {"GetCurrentObjectBoundingRectangle",
     GetOfMethod<Self, &Self::GetCurrentObjectBoundingRectangle, ToCollisionId, PushQelRect>},
    {nullptr, nullptr},
};

} // namespace EngineScript

int CollisionEngine::PushToScript(lua_State* state)
{
    // The engine is pushed as itself under the class name, so scripts reach the methods of the
    // table below.
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

const luaL_Reg* CollisionEngine::ScriptMethods()
{
    // The table has static storage, so the pointer stays valid for the life of the program.
    return EngineScript::kCollisionEngineMethods;
}

} // namespace Collision2D
