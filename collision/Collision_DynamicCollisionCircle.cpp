#include "collision/Collision_DynamicCollisionCircle.h"

#include "collision/Collision_FlipMirror.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

void DynamicCollisionCircle::SetShape(const Math::Circle2D& noFlip, bool flip)
{
    variants_.SetVariants(noFlip, flip, [](const Math::Circle2D& circle, FlipVariant variant) {
        return Math::Circle2D(MirrorPoint(circle.center, variant), circle.radius);
    });
}

std::unique_ptr<DynamicCollisionCircle> DynamicCollisionCircle::Clone() const
{
    return std::make_unique<DynamicCollisionCircle>(*this);
}

int DynamicCollisionCircle::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
