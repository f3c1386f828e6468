#pragma once

#include "collision/Collision_StaticCollisionShape.h"
#include "core/Math_LineSegment2D.h"

namespace Collision2D {

// A static line segment of a layer (kind 3).
class StaticCollisionLineSegment final : public StaticCollisionShape<Math::LineSegment2D, KindStaticLineSegment> {
public:
    // Takes ownership of the segment.
    void SetLineSegment(Math::LineSegment2D* segment) { SetShape(segment); }
    Math::LineSegment2D* GetLineSegment() const { return GetShape(); }

    std::unique_ptr<StaticCollisionLineSegment> Clone() const
    {
        return std::make_unique<StaticCollisionLineSegment>(*this);
    }

    int PushToScript(lua_State* state) override;
};

} // namespace Collision2D
