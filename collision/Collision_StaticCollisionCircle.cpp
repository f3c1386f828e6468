/*
 * Hands this static circle to Lua as a forgettable script object under its class name.
 */
#include "collision/Collision_StaticCollisionCircle.h"

#include "core/Core_ScriptObject.h"

namespace Collision2D {

int StaticCollisionCircle::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
