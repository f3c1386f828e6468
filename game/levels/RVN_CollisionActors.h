#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Collision2D {
class CollisionActor;
}

namespace Zorvex {
class Game;
}

// The collision shapes of the game's sprites: one actor per sprite image, numbered in
// the order the images are first used when the ten levels are built one after the
// other. A sprite records the number of its actor and shows, per animation, exactly
// the frames its actor animation has. Shapes are in world units around the sprite's
// collision position, y upward, before rotation and without the sprite's scale.

inline constexpr std::size_t kCollisionActorCount = 34;

// A rectangle as the collision world takes it: top, left, right, bottom.
struct ActorBox {
    float top;
    float left;
    float right;
    float bottom;
};

struct ActorCircle {
    float x;
    float y;
    float radius;  // 0: no circle
};

struct ActorSegment {
    float startX;
    float startY;
    float endX;
    float endY;
    bool present;
};

// One actor animation: the frames of one sprite image. Every frame has the box and,
// when given, the circle and the segment; the frames whose bit is set in
// reachingFrames have reachingBox instead.
struct ActorAnimation {
    std::int32_t actor;
    std::string_view image;  // the sprite sheet whose frames it serves
    std::int32_t frames;
    ActorBox box;
    ActorCircle circle;
    ActorSegment segment;
    std::uint64_t reachingFrames;
    ActorBox reachingBox;
};

// Every actor animation, actors in index order and each actor's animations in the
// order of its sprite's animation list.
extern const std::array<ActorAnimation, 35> kActorAnimations;

// Builds actors 0 to 33 from the table (every actor, animation and frame a separate
// allocation, every shape with its flipped variants), writes actor i into entry i of
// the table and registers the actors with the game in index order; the game owns
// them from there.
void BuildCollisionActors(Zorvex::Game& game, std::array<Collision2D::CollisionActor*, kCollisionActorCount>& actors);
