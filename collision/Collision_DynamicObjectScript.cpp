/*
 * Exposes the dynamic object to Lua scripts. Each function finds the object with ToSelf, converts
 * its arguments with the binding's helpers and passes them to the matching DynamicObject method.
 * The method table at the end maps script names onto these functions and onto the generic
 * SetMethod, GetRectangle and GetObjectList wrappers. A call without the object or a required
 * argument does nothing and returns no values to the script. The current-shape getters go through
 * the Script push helpers, which cut the working copies to the current frame's shape counts.
 */
#include "collision/Collision_DynamicObjectScript.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ScriptBinding.h"

// The dynamic object's script methods. Positions are the game's points; angles are degrees.
namespace Collision2D {

namespace DynamicObjectScript {

using namespace Script;

// The point table is the last argument.
template <void (DynamicObject::*Setter)(const Math::Point2D&)>
int SetPointFromLastArgument(lua_State* state)
{
    // The point is read from lua_gettop, the last stack slot, so anything between the object and
    // that slot is ignored. SetPosition and SetOldPosition then subtract the centre offset from
    // the point.
    DynamicObject* object = ToSelf<DynamicObject>(state);
    if (object != nullptr && HasArguments(state, 1)) {
        (object->*Setter)(ToPoint(state, lua_gettop(state)));
    }
    return 0;
}

// An actor with its animation and frame index; a left-out index is 0.
int AddCollisionData(lua_State* state)
{
    DynamicObject* object = ToSelf<DynamicObject>(state);
    // The actor is read before the object is checked, and either being null ends the call, so this
    // method never passes a null actor on.
    CollisionActor* actor = Lua::ToObject<CollisionActor>(state, Argument(1));
    if (object == nullptr || actor == nullptr) {
        return 0;
    }
    // Example: obj:AddCollisionData(actor, 3) attaches the actor at animation 3, frame 0.
    const auto animation = HasArguments(state, 2) ? ToInteger<std::uint32_t>(state, Argument(2)) : 0;
    const auto frame = HasArguments(state, 3) ? ToInteger<std::uint32_t>(state, Argument(3)) : 0;
    object->AddCollisionData(actor, animation, frame);
    return 0;
}

// A rectangle, and the flip flag (true when left out).
int SetBoundingRectangle(lua_State* state)
{
    DynamicObject* object = ToSelf<DynamicObject>(state);
    const QelRect* rectangle = ToQelRect(state, Argument(1));
    if (object != nullptr && rectangle != nullptr) {
        // With only a rectangle given, the call acts as if true had been passed as the flip flag.
        object->SetBoundingRectangle(*rectangle, !HasArguments(state, 2) || ToFlag(state, Argument(2)));
    }
    return 0;
}

// True: tested by its shapes; false: by its bounding rectangle only.
int SetCollisionType(lua_State* state)
{
    DynamicObject* object = ToSelf<DynamicObject>(state);
    if (object != nullptr && HasArguments(state, 1)) {
        // A true flag becomes type 1 and anything else becomes 0, so a script can set only these
        // two types.
        object->SetCollisionType(ToFlag(state, Argument(1)) ? 1 : 0);
    }
    return 0;
}

int SetCanCollid(lua_State* state)
{
    DynamicObject* object = ToSelf<DynamicObject>(state);
    if (object != nullptr && HasArguments(state, 2)) {
        // The z group is converted with ToByte to match the 8-bit index into the 256-entry
        // can-collide table.
        object->SetCanCollid(ToByte(state, Argument(1)), ToFlag(state, Argument(2)));
    }
    return 0;
}

int GetCanCollid(lua_State* state)
{
    const DynamicObject* object = ToSelf<DynamicObject>(state);
    if (object == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    // With the group argument missing, the script receives no value rather than false.
    return PushBoolean(state, object->GetCanCollid(ToByte(state, Argument(1))));
}

int SetCollisionActor(lua_State* state)
{
    DynamicObject* object = ToSelf<DynamicObject>(state);
    CollisionActor* actor = Lua::ToObject<CollisionActor>(state, Argument(1));
    // Unlike AddCollisionData, both indices are required here; with fewer than three arguments the
    // attached actor is left unchanged.
    if (object != nullptr && actor != nullptr && HasArguments(state, 3)) {
        object->SetCollisionActor(actor, ToInteger<std::uint32_t>(state, Argument(2)),
                                  ToInteger<std::uint32_t>(state, Argument(3)));
    }
    return 0;
}

int SetCurrentCollisionFrame(lua_State* state)
{
    DynamicObject* object = ToSelf<DynamicObject>(state);
    if (object != nullptr && HasArguments(state, 4)) {
        // All four arguments are required. The selection only takes effect at the next
        // PrepareStep, which looks the frame up again.
        object->SetCurrentCollisionFrame(ToInt32(state, Argument(1)), ToInt32(state, Argument(2)),
                                         ToFlag(state, Argument(3)), ToFlag(state, Argument(4)));
    }
    return 0;
}

int GetCurrentHotSpot(lua_State* state)
{
    const DynamicObject* object = ToSelf<DynamicObject>(state);
    if (object == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    // An index beyond the current hot spots gives (0, 0) rather than an error.
    return PushPoint(state, object->GetCurrentHotSpot(ToByte(state, Argument(1))));
}

template <int (*Push)(lua_State*, const DynamicObject&)>
int GetCurrentShapes(lua_State* state)
{
    const DynamicObject* object = ToSelf<DynamicObject>(state);
    // Shared by the three current-shape getters; the Push template argument picks the shape kind
    // at compile time.
    return object != nullptr ? Push(state, *object) : 0;
}

// The nullptr pair ends the table, as luaL_Reg arrays require. GetCircles, GetLineSegments and
// GetHotSpots return the frame's own shapes, while the GetCurrent ones return world copies at the
// current pose.
const luaL_Reg kDynamicObjectMethods[] = {
    {"SetZCollision", SetMethod<DynamicObject, &DynamicObject::SetZCollision, ToByte>},
    {"SetPosition", SetPointFromLastArgument<&DynamicObject::SetPosition>},
    {"SetOldPosition", SetPointFromLastArgument<&DynamicObject::SetOldPosition>},
    {"SetOrientation", SetMethod<DynamicObject, &DynamicObject::SetOrientation, ToFloat>},
    {"SetOldOrientation", SetMethod<DynamicObject, &DynamicObject::SetOldOrientation, ToFloat>},
    {"SetUpdateOnIdle", SetMethod<DynamicObject, &DynamicObject::SetUpdateOnIdle, ToFlag>},
    {"AddCollisionData", AddCollisionData},
    {"SetBoundingRectangle", SetBoundingRectangle},
    {"SetCollisionType", SetCollisionType},
    {"SetCanCollid", SetCanCollid},
    {"SetCollisionActor", SetCollisionActor},
    {"SetCurrentCollisionFrame", SetCurrentCollisionFrame},
    {"SetCollisionThickness", SetMethod<DynamicObject, &DynamicObject::SetCollisionThickness, ToFloat>},
    {"SetBoundingRectangleCheckingTileMap",
     SetMethod<DynamicObject, &DynamicObject::SetBoundingRectangleCheckingTileMap, ToFlag>},
    {"GetCurrentHotSpot", GetCurrentHotSpot},
    {"GetBoundingRectangle", GetRectangle<DynamicObject, &DynamicObject::GetBoundingRectangle>},
    {"GetBoundingRectangleCheckingTileMap",
     GetBooleanMethod<DynamicObject, &DynamicObject::GetBoundingRectangleCheckingTileMap>},
    {"GetCanCollid", GetCanCollid},
    {"GetCircles", GetObjectList<DynamicObject, &DynamicObject::GetCircles>},
    {"GetCurrentBoundingRectangle", GetRectangle<DynamicObject, &DynamicObject::GetCurrentBoundingRectangle>},
    {"GetCurrentCircles", GetCurrentShapes<PushCurrentCircles>},
    {"GetCurrentHotSpots", GetCurrentShapes<PushCurrentHotSpots>},
    {"GetCurrentLineSegments", GetCurrentShapes<PushCurrentLineSegments>},
    {"GetHotSpots", GetObjectList<DynamicObject, &DynamicObject::GetHotSpots>},
    {"GetLineSegments", GetObjectList<DynamicObject, &DynamicObject::GetLineSegments>},
    {nullptr, nullptr},
};

} // namespace DynamicObjectScript

namespace Script {

// The working lists are sized for the actor's largest frame; entries beyond the
// current frame's counts belong to no current shape and are left out.
int PushCurrentCircles(lua_State* state, const DynamicObject& object)
{
    return PushCopyList(state, object.GetCurrentCircles(), object.FrameCircleCount(), "Circle2D");
}

int PushCurrentLineSegments(lua_State* state, const DynamicObject& object)
{
    return PushCopyList(state, object.GetCurrentLineSegments(), object.FrameLineSegmentCount(), "LineSegment2D");
}

int PushCurrentHotSpots(lua_State* state, const DynamicObject& object)
{
    return PushPointList(state, object.GetCurrentHotSpots(), object.FrameHotSpotCount());
}

} // namespace Script

const luaL_Reg* DynamicObject::ScriptMethods()
{
    return DynamicObjectScript::kDynamicObjectMethods;
}

} // namespace Collision2D
