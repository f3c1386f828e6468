#pragma once

#include "collision/Collision_CollisionFrame.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Collision2D {

// The frames of one sprite animation, in frame order; the frames are not owned.
class CollisionAnimation : public Core::Base {
public:
    CollisionAnimation() = default;
    // The script constructor: reads no argument.
    explicit CollisionAnimation(lua_State*) {}
    // Scripts that hold the animation see an empty userdata from then on.
    ~CollisionAnimation() override;

    void AddCollisionFrame(CollisionFrame* frame) { frames.push_back(frame); }
    // The frame at the position, or null when there is none.
    CollisionFrame* GetFrame(std::int64_t index) const;

    // The number of frames, then each frame. Reading appends new frames, which the caller
    // owns with the animation, also when the read fails part way.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "CollisionAnimation"; }
    static const luaL_Reg* ScriptMethods();

    std::vector<CollisionFrame*> frames;
};

} // namespace Collision2D
