#pragma once

#include "collision/Collision_QelRect.h"
#include "core/Core_Base.h"

struct lua_State;

namespace Lua {
struct PropertyEntry;
}

namespace Collision2D {

// The script form of a rectangle. QelRect stays a plain value; a script gets a copy
// of it inside its own userdata, so the rectangle it holds keeps the value it had
// when it was handed out and lives as long as the script keeps it.
class ScriptQelRect : public Core::Base, public QelRect {
public:
    ScriptQelRect() = default;
    explicit ScriptQelRect(const QelRect& rectangle) : QelRect(rectangle) {}

    int PushToScript(lua_State* state) override;

    static const char* GetScriptClassName() { return "QelRect"; }
    // "top", "left", "right", "bottom" as floats.
    static const Lua::PropertyEntry* ScriptProperties();
};

// Pushes a copy of the rectangle as a "QelRect" userdata; returns 1.
int PushQelRect(lua_State* state, const QelRect& rectangle);
// The rectangle of a "QelRect" userdata at the stack index; null for any other value.
const QelRect* ToQelRect(lua_State* state, int stackIndex);

} // namespace Collision2D
