/*
 * Hands this static line segment to Lua as a forgettable script object under its class name.
 */
#include "collision/Collision_StaticCollisionLineSegment.h"

#include "core/Core_ScriptObject.h"

namespace Collision2D {

int StaticCollisionLineSegment::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
