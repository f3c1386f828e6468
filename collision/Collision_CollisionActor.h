#pragma once

#include "collision/Collision_CollisionAnimation.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Collision2D {

// The collision animations of one sprite, in the sprite's animation order; not owned.
class CollisionActor : public Core::Base {
public:
    CollisionActor() = default;
    // The script constructor: reads no argument.
    explicit CollisionActor(lua_State*) {}
    // Scripts that hold the actor see an empty userdata from then on.
    ~CollisionActor() override;

    void AddCollisionAnimation(CollisionAnimation* animation) { animations.push_back(animation); }
    // The frame of an animation, or null when either position names nothing.
    CollisionFrame* GetFrame(std::int64_t animation, std::int64_t frame) const;

    // The number of animations, then each animation. Reading appends new animations, which
    // the caller owns with the actor (DeleteCollisionActor), also when the read fails part way.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "CollisionActor"; }
    static const luaL_Reg* ScriptMethods();

    std::vector<CollisionAnimation*> animations;
};

// The collision actors of a saved game, written before the collision engine: their number,
// then every actor with its animations, frames and shapes.
void WriteCollisionActors(Core::File& file, const std::vector<CollisionActor*>& actors);
// Reads what WriteCollisionActors wrote and appends the actors to the list; the caller owns
// them, with their animations and frames (DeleteCollisionActor). A truncated or damaged
// stream gives false with the stream failed, every object it made deleted and the list
// unchanged.
bool ReadCollisionActors(Core::File& file, std::vector<CollisionActor*>& actors);
// Deletes the actor, its animations and their frames; null does nothing.
void DeleteCollisionActor(CollisionActor* actor);

} // namespace Collision2D
