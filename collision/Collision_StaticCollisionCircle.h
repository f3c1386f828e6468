#pragma once

#include "collision/Collision_StaticCollisionShape.h"
#include "core/Math_Circle2D.h"

namespace Collision2D {

// A static circle of a layer (kind 2).
class StaticCollisionCircle final : public StaticCollisionShape<Math::Circle2D, KindStaticCircle> {
public:
    // Takes ownership of the circle.
    void SetCircle(Math::Circle2D* circle) { SetShape(circle); }
    Math::Circle2D* GetCircle() const { return GetShape(); }

    std::unique_ptr<StaticCollisionCircle> Clone() const { return std::make_unique<StaticCollisionCircle>(*this); }

    int PushToScript(lua_State* state) override;
};

} // namespace Collision2D
