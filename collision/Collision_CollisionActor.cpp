/*
 * Frame lookup, snapshot writing and reading, and deletion of collision actors. Lists are written
 * and read through the Snapshot helpers. ReadCollisionActors reads into a separate list, so a
 * failed read can delete what it made and leave the caller's list unchanged. DeleteCollisionActor
 * frees an actor together with the animations and frames it lists.
 */
#include "collision/Collision_CollisionActor.h"

#include "collision/Collision_Snapshot.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

CollisionFrame* CollisionActor::GetFrame(std::int64_t animation, std::int64_t frame) const
{
    // A negative or past-the-end index gives null; a null animation slot gives null too.
    if (animation < 0 || static_cast<std::uint64_t>(animation) >= animations.size()) {
        return nullptr;
    }
    const CollisionAnimation* selected = animations[static_cast<std::size_t>(animation)];
    return selected != nullptr ? selected->GetFrame(frame) : nullptr;
}

void CollisionActor::Write(Core::File& file) const
{
    Snapshot::WriteObjects(file, animations);
}

bool CollisionActor::Read(Core::File& file)
{
    // An animation holds at least its frame count.
    return Snapshot::AppendNewObjects(file, animations, sizeof(std::int32_t));
}

void WriteCollisionActors(Core::File& file, const std::vector<CollisionActor*>& actors)
{
    Snapshot::WriteObjects(file, actors);
}

bool ReadCollisionActors(Core::File& file, std::vector<CollisionActor*>& actors)
{
    std::vector<CollisionActor*> read;
    // An actor holds at least its animation count.
    if (!Snapshot::AppendNewObjects(file, read, sizeof(std::int32_t))) {
        // Each actor read so far is freed together with its animations and frames.
        for (CollisionActor* actor : read) {
            DeleteCollisionActor(actor);
        }
        return false;
    }
    // Actors are appended only after the whole stream has been read without error.
    actors.insert(actors.end(), read.begin(), read.end());
    return true;
}

void DeleteCollisionActor(CollisionActor* actor)
{
    if (actor == nullptr) {
        return;
    }
    // The shapes are owned by each frame's unique_ptr lists, so deleting a frame frees them as
    // well.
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

CollisionActor::~CollisionActor()
{
    // Empties the userdata of scripts still holding the actor.
    Core::ForgetScriptObject(*this);
}

// The game deletes actors, with their animations and frames, at every level switch
// while scripts may still hold them.
int CollisionActor::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
