/*
 * Frame lookup, snapshot writing and reading, and script plumbing for a collision animation.
 * Reading appends new frames through the Snapshot helpers, using CollisionFrame's minimum record
 * size.
 */
#include "collision/Collision_CollisionAnimation.h"

#include "collision/Collision_Snapshot.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

CollisionFrame* CollisionAnimation::GetFrame(std::int64_t index) const
{
    // A negative or past-the-end index gives null rather than an index out of range.
    if (index < 0 || static_cast<std::uint64_t>(index) >= frames.size()) {
        return nullptr;
    }
    return frames[static_cast<std::size_t>(index)];
}

void CollisionAnimation::Write(Core::File& file) const
{
    Snapshot::WriteObjects(file, frames);
}

bool CollisionAnimation::Read(Core::File& file)
{
    return Snapshot::AppendNewObjects(file, frames, CollisionFrame::kMinimumSnapshotBytes);
}

CollisionAnimation::~CollisionAnimation()
{
    Core::ForgetScriptObject(*this);
}

int CollisionAnimation::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
