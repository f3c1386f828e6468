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

    void AddCollisionAnimation(CollisionAnimation* animation) { animations.push_back(animation); }
    // The frame of an animation, or null when either position names nothing.
    CollisionFrame* GetFrame(std::int64_t animation, std::int64_t frame) const;

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "CollisionActor"; }
    static const luaL_Reg* ScriptMethods();

    std::vector<CollisionAnimation*> animations;
};

} // namespace Collision2D
