#pragma once

struct lua_State;

namespace Collision2D {
class DynamicObject;
}

namespace Physics2D {
class MassProperties;
}

namespace Zorvex {
class GameObject;
class Layer;
class QelBroadcast;
} // namespace Zorvex

// The framework's push functions: each pushes one userdata under a fixed script
// name, whatever the object's own class, and returns 1. A null object gives a
// userdata holding null.
namespace Lua {

int PushGameObject(lua_State* state, Zorvex::GameObject* object);
int PushLayer(lua_State* state, Zorvex::Layer* layer);
int PushDynamicObject(lua_State* state, Collision2D::DynamicObject* object);
// The value itself: the script reads and changes it.
int PushMassProperties(lua_State* state, Physics2D::MassProperties* massProperties);
// A copy that lives in its userdata and goes with it.
int PushMassPropertiesCopy(lua_State* state, const Physics2D::MassProperties& massProperties);
// A session record as "QelBroadcast": the record itself, or a copy that lives in its
// userdata and is freed with it.
int PushQelBroadcast(lua_State* state, Zorvex::QelBroadcast* session);
int PushQelBroadcastCopy(lua_State* state, const Zorvex::QelBroadcast& session);

} // namespace Lua
