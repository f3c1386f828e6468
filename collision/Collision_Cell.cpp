#include "collision/Collision_Cell.h"

#include "core/Core_ScriptObject.h"

namespace Collision2D {

int Cell::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
