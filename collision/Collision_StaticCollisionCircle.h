/*
 * Declares a layer's static circle as a StaticCollisionShape over Math::Circle2D. It clones by
 * copying itself and exposes Lua hooks: a push, a class name, and method and property tables.
 */
#pragma once

#include "collision/Collision_StaticCollisionShape.h"
#include "core/Math_Circle2D.h"

struct luaL_Reg;

namespace Lua {
struct PropertyEntry;
}

namespace Collision2D {

// A static circle of a layer (kind 2).
class StaticCollisionCircle final : public StaticCollisionShape<Math::Circle2D, KindStaticCircle> {
public:
    // Takes ownership of the circle.
    void SetCircle(Math::Circle2D* circle) { SetShape(circle); }
    Math::Circle2D* GetCircle() const { return GetShape(); }

    // Uses the copy constructor, so the copy holds whatever the base class copies of the shape.
    std::unique_ptr<StaticCollisionCircle> Clone() const { return std::make_unique<StaticCollisionCircle>(*this); }

    int PushToScript(lua_State* state) override;
    // The name PushToScript registers the object under.
    static const char* GetScriptClassName() { return "StaticCollisionCircle"; }
    static const luaL_Reg* ScriptMethods();
    static const Lua::PropertyEntry* ScriptProperties();
};

} // namespace Collision2D
