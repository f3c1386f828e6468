#include "collision/Collision_CollisionAnimation.h"

#include "collision/Collision_Snapshot.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

using Snapshot::WriteOrEmpty;

CollisionFrame* CollisionAnimation::GetFrame(std::int64_t index) const
{
    if (index < 0 || static_cast<std::uint64_t>(index) >= frames.size()) {
        return nullptr;
    }
    return frames[static_cast<std::size_t>(index)];
}

void CollisionAnimation::Write(Core::File& file) const
{
    file << static_cast<std::int32_t>(frames.size());
    for (const CollisionFrame* frame : frames) {
        // A missing frame is written empty, so that frame positions keep their meaning.
        WriteOrEmpty(file, frame);
    }
}

bool CollisionAnimation::Read(Core::File& file)
{
    std::int32_t count = 0;
    file.ReadCount(count, CollisionFrame::MinimumSnapshotBytes);
    for (std::int32_t k = 0; k < count && !file.HasError(); ++k) {
        frames.push_back(new CollisionFrame());
        frames.back()->Read(file);
    }
    return !file.HasError();
}

int CollisionAnimation::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
