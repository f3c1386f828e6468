/*
 * Lua binding for rectangles. A property table maps four names to float accessors on the
 * rectangle's fields. A rectangle can be pushed by wrapping a copy in its own userdata, and a
 * "QelRect" userdata can be read back as its QelRect base.
 */
#include "collision/Collision_QelRectScript.h"

#include "core/Core_ScriptObject.h"
#include "core/Core_ScriptValues.h"

namespace Collision2D {

namespace QelRectScript {

const Lua::PropertyEntry kQelRectProperties[] = {
    {"top", Lua::SetFloatProperty, Lua::GetFloatProperty, Lua::FieldOf<ScriptQelRect, &QelRect::top>},
    {"left", Lua::SetFloatProperty, Lua::GetFloatProperty, Lua::FieldOf<ScriptQelRect, &QelRect::left>},
    {"right", Lua::SetFloatProperty, Lua::GetFloatProperty, Lua::FieldOf<ScriptQelRect, &QelRect::right>},
    {"bottom", Lua::SetFloatProperty, Lua::GetFloatProperty, Lua::FieldOf<ScriptQelRect, &QelRect::bottom>},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace QelRectScript

int ScriptQelRect::PushToScript(lua_State* state)
{
    // This pushes this very object, unlike PushQelRect, which first makes a copy.
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

const Lua::PropertyEntry* ScriptQelRect::ScriptProperties()
{
    return QelRectScript::kQelRectProperties;
}

int PushQelRect(lua_State* state, const QelRect& rectangle)
{
    return Lua::PushCopy(state, ScriptQelRect(rectangle), ScriptQelRect::GetScriptClassName());
}

const QelRect* ToQelRect(lua_State* state, int stackIndex)
{
    // The result points into the script's userdata through its QelRect base.
    return Lua::ToObject<ScriptQelRect>(state, stackIndex);
}

} // namespace Collision2D
