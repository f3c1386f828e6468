#include "collision/Collision_CollisionActor.h"

#include "collision/Collision_Snapshot.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

using Snapshot::WriteOrEmpty;

CollisionFrame* CollisionActor::GetFrame(std::int64_t animation, std::int64_t frame) const
{
    if (animation < 0 || static_cast<std::uint64_t>(animation) >= animations.size()) {
        return nullptr;
    }
    const CollisionAnimation* selected = animations[static_cast<std::size_t>(animation)];
    return selected != nullptr ? selected->GetFrame(frame) : nullptr;
}

void CollisionActor::Write(Core::File& file) const
{
    file << static_cast<std::int32_t>(animations.size());
    for (const CollisionAnimation* animation : animations) {
        WriteOrEmpty(file, animation);
    }
}

bool CollisionActor::Read(Core::File& file)
{
    std::int32_t count = 0;
    file.ReadCount(count, sizeof(std::int32_t)); // an animation holds at least its frame count
    for (std::int32_t k = 0; k < count && !file.HasError(); ++k) {
        animations.push_back(new CollisionAnimation());
        animations.back()->Read(file);
    }
    return !file.HasError();
}

void WriteCollisionActors(Core::File& file, const std::vector<CollisionActor*>& actors)
{
    file << static_cast<std::int32_t>(actors.size());
    for (const CollisionActor* actor : actors) {
        WriteOrEmpty(file, actor);
    }
}

bool ReadCollisionActors(Core::File& file, std::vector<CollisionActor*>& actors)
{
    std::int32_t count = 0;
    file.ReadCount(count, sizeof(std::int32_t)); // an actor holds at least its animation count
    std::vector<CollisionActor*> read;
    for (std::int32_t k = 0; k < count && !file.HasError(); ++k) {
        read.push_back(new CollisionActor());
        read.back()->Read(file);
    }
    if (file.HasError()) {
        for (CollisionActor* actor : read) {
            DeleteCollisionActor(actor);
        }
        return false;
    }
    actors.insert(actors.end(), read.begin(), read.end());
    return true;
}

void DeleteCollisionActor(CollisionActor* actor)
{
    if (actor == nullptr) {
        return;
    }
    for (CollisionAnimation* animation : actor->animations) {
        if (animation != nullptr) {
            for (CollisionFrame* frame : animation->frames) {
                delete frame;
            }
        }
        delete animation;
    }
    delete actor;
}

int CollisionActor::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
