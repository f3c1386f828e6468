/*
 * Declares a layer's static line segment as a StaticCollisionShape over Math::LineSegment2D. It
 * clones by copying itself and exposes Lua hooks: a push, a class name, and method and property
 * tables.
 */
#pragma once

#include "collision/Collision_StaticCollisionShape.h"
#include "core/Math_LineSegment2D.h"

struct luaL_Reg;

namespace Lua {
struct PropertyEntry;
}

namespace Collision2D {

// A static line segment of a layer (kind 3).
class StaticCollisionLineSegment final : public StaticCollisionShape<Math::LineSegment2D, KindStaticLineSegment> {
public:
    // Takes ownership of the segment.
    void SetLineSegment(Math::LineSegment2D* segment) { SetShape(segment); }
    Math::LineSegment2D* GetLineSegment() const { return GetShape(); }

    // Uses the copy constructor, so the copy holds whatever the base class copies of the segment.
    std::unique_ptr<StaticCollisionLineSegment> Clone() const
    {
        return std::make_unique<StaticCollisionLineSegment>(*this);
    }

    int PushToScript(lua_State* state) override;
    // The name PushToScript registers the object under.
    static const char* GetScriptClassName() { return "StaticCollisionLineSegment"; }
    static const luaL_Reg* ScriptMethods();
    static const Lua::PropertyEntry* ScriptProperties();
};

} // namespace Collision2D
