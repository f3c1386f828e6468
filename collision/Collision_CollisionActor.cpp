#include "collision/Collision_CollisionActor.h"

#include "core/Core_ScriptObject.h"

namespace Collision2D {

CollisionFrame* CollisionActor::GetFrame(std::int64_t animation, std::int64_t frame) const
{
    if (animation < 0 || static_cast<std::uint64_t>(animation) >= animations.size()) {
        return nullptr;
    }
    const CollisionAnimation* selected = animations[static_cast<std::size_t>(animation)];
    return selected != nullptr ? selected->GetFrame(frame) : nullptr;
}

int CollisionActor::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
