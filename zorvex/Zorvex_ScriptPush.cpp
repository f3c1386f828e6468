/*
 * Gives the framework's objects their script userdata under fixed class names. Game objects,
 * layers and broadcast records are pushed by reference through Core::PushScriptObject, while
 * dynamic objects and mass properties use the forgettable variant. The two Copy functions push a
 * value copied into the userdata instead of a pointer.
 */
#include "zorvex/Zorvex_ScriptPush.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ScriptObject.h"
#include "core/Core_ScriptValues.h"
#include "physics/Physics_MassProperties.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_QelBroadcast.h"

namespace Lua {

int PushGameObject(lua_State* state, Zorvex::GameObject* object)
{
    // Because the name is fixed, a subclass such as Sound is pushed with GameObject's metatable.
    return Core::PushScriptObject(state, object, "GameObject");
}

int PushLayer(lua_State* state, Zorvex::Layer* layer)
{
    return Core::PushScriptObject(state, layer, "Layer");
}

int PushDynamicObject(lua_State* state, Collision2D::DynamicObject* object)
{
    return Core::PushForgettableScriptObject(state, object, "DynamicObject");
}

int PushMassProperties(lua_State* state, Physics2D::MassProperties* massProperties)
{
    return Core::PushForgettableScriptObject(state, massProperties, "MassProperties");
}

int PushMassPropertiesCopy(lua_State* state, const Physics2D::MassProperties& massProperties)
{
    return PushCopy(state, massProperties, "MassProperties");
}

int PushQelBroadcast(lua_State* state, Zorvex::QelBroadcast* session)
{
    return Core::PushScriptObject(state, session, "QelBroadcast");
}

int PushQelBroadcastCopy(lua_State* state, const Zorvex::QelBroadcast& session)
{
    return PushOwnedCopy(state, session, "QelBroadcast");
}

} // namespace Lua
