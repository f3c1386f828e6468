#include "collision/Collision_DynamicObjectScript.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_ScriptBinding.h"
#include "core/Core_ScriptObject.h"

// The collision engine's script methods: the engine's by-id and by-layer operations.
// Argument 1 is a collision id or a layer index; a method without it does nothing.
namespace Collision2D {

namespace {

using namespace Script;

// Answers the getter for the id or layer that ReadKey reads from argument 1.
template <auto Getter, auto ReadKey, auto Push>
int Get(lua_State* state)
{
    const CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    if (engine == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return Push(state, (engine->*Getter)(ReadKey(state, Argument(1))));
}

// The same for a getter that answers a list of objects (or null).
template <auto Getter, auto ReadKey>
int GetList(lua_State* state)
{
    const CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    if (engine == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return PushObjectList(state, (engine->*Getter)(ReadKey(state, Argument(1))));
}

template <auto Setter, auto Read>
int SetById(lua_State* state)
{
    CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    if (engine != nullptr && HasArguments(state, 2)) {
        (engine->*Setter)(ToCollisionId(state, Argument(1)), Read(state, Argument(2)));
    }
    return 0;
}

template <int (*Push)(lua_State*, const DynamicObject&)>
int GetCurrentShapesById(lua_State* state)
{
    const CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    if (engine == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const DynamicObject* object = engine->FindDynamicObject(ToCollisionId(state, Argument(1)));
    return object != nullptr ? Push(state, *object) : 0;
}

int SetMaximumInterpolationValue(lua_State* state)
{
    if (ToSelf<CollisionEngine>(state) != nullptr && HasArguments(state, 1)) {
        CollisionEngine::SetMaximumInterpolationValue(ToInt32(state, Argument(1)));
    }
    return 0;
}

int GetMaximumInterpolationValue(lua_State* state)
{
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
    return PushBoolean(state,
                       engine->GetDynamicObjectCanCollid(ToCollisionId(state, Argument(1)), ToByte(state, Argument(2))));
}

int SetObjectBoundingRectangle(lua_State* state)
{
    CollisionEngine* engine = ToSelf<CollisionEngine>(state);
    const QelRect* rectangle = ToQelRect(state, Argument(2));
    if (engine != nullptr && rectangle != nullptr) {
        engine->SetObjectBoundingRectangle(ToCollisionId(state, Argument(1)), *rectangle);
    }
    return 0;
}

using Engine = CollisionEngine;

const luaL_Reg CollisionEngineMethods[] = {
    {"SetMaximumInterpolationValue", SetMaximumInterpolationValue},
    {"GetMaximumInterpolationValue", GetMaximumInterpolationValue},
    {"ObjectInCollision", Get<&Engine::ObjectInCollision, ToCollisionId, PushBoolean>},
    {"SetObjectZCollision", SetObjectZCollision},
    {"GetObjectZCollision", Get<&Engine::GetObjectZCollision, ToCollisionId, PushNumber>},
    {"SetDynamicObjectCanCollid", SetDynamicObjectCanCollid},
    {"GetDynamicObjectCanCollid", GetDynamicObjectCanCollid},
    // True: tested by its shapes; false: by its bounding rectangle only.
    {"SetDynamicObjectCollisionType", SetById<&Engine::SetDynamicObjectCollisionType, ToFlag>},
    {"GetDynamicObjectCollisionType", Get<&Engine::GetDynamicObjectCollisionType, ToCollisionId, PushBoolean>},
    {"SetDynamicObjectUpdateOnIdle", SetById<&Engine::SetDynamicObjectUpdateOnIdle, ToFlag>},
    {"GetDynamicObjectUpdateOnIdle", Get<&Engine::GetDynamicObjectUpdateOnIdle, ToCollisionId, PushBoolean>},
    {"SetDynamicObjectCollisionThickness", SetById<&Engine::SetDynamicObjectCollisionThickness, ToFloat>},
    {"GetDynamicObjectCollisionThickness", Get<&Engine::GetDynamicObjectCollisionThickness, ToCollisionId, PushNumber>},
    {"SetDynamicObjectBoundingRectangleCheckingTileMap",
     SetById<&Engine::SetDynamicObjectBoundingRectangleCheckingTileMap, ToFlag>},
    {"GetDynamicObjectBoundingRectangleCheckingTileMap",
     Get<&Engine::GetDynamicObjectBoundingRectangleCheckingTileMap, ToCollisionId, PushBoolean>},
    // The layer's statics; empty slots are left out.
    {"GetStaticLineSegments", GetList<&Engine::GetStaticLineSegments, ToByte>},
    {"GetStaticCircles", GetList<&Engine::GetStaticCircles, ToByte>},
    {"GetStaticLineSegmentsNumber", Get<&Engine::GetStaticLineSegmentsNumber, ToByte, PushNumber>},
    {"GetStaticCirclesNumber", Get<&Engine::GetStaticCirclesNumber, ToByte, PushNumber>},
    {"GetDynamicObjectLineSegments", GetList<&Engine::GetDynamicObjectLineSegments, ToCollisionId>},
    {"GetDynamicObjectCircles", GetList<&Engine::GetDynamicObjectCircles, ToCollisionId>},
    {"GetDynamicObjectHotSpots", GetList<&Engine::GetDynamicObjectHotSpots, ToCollisionId>},
    {"GetCurrentDynamicObjectLineSegments", GetCurrentShapesById<PushCurrentLineSegments>},
    {"GetCurrentDynamicObjectCircles", GetCurrentShapesById<PushCurrentCircles>},
    {"GetCurrentDynamicObjectHotSpots", GetCurrentShapesById<PushCurrentHotSpots>},
    {"SetObjectBoundingRectangle", SetObjectBoundingRectangle},
    {"GetObjectBoundingRectangle", Get<&Engine::GetObjectBoundingRectangle, ToCollisionId, PushQelRect>},
    {"GetCurrentObjectBoundingRectangle", Get<&Engine::GetCurrentObjectBoundingRectangle, ToCollisionId, PushQelRect>},
    {nullptr, nullptr},
};

} // namespace

int CollisionEngine::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

const luaL_Reg* CollisionEngine::ScriptMethods()
{
    return CollisionEngineMethods;
}

} // namespace Collision2D
