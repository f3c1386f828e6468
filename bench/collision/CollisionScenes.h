#pragma once

// The scenes of the collision benchmark, described once so that the benchmark runs them on
// this engine and on Box2D, and the collision tests pin what this engine's pass reports on
// them frame after frame.

#include "collision/Collision_Engine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace CollisionScenes {

// The playing field: 800 x 600 units from (-400, -300), one frame a sixtieth of a second.
constexpr float kFieldLeft = -400.0f;
constexpr float kFieldBottom = -300.0f;
constexpr float kFieldWidth = 800.0f;
constexpr float kFieldHeight = 600.0f;
constexpr float kFrameTime = 1.0f / 60.0f;

// A moving circle that reflects off the walls of the field.
struct Mover {
    float x;
    float y;
    float vx;
    float vy;
    float radius;

    // One frame of travel, bouncing off the walls.
    void Advance();
};

struct StaticCirclePlacement {
    float x;
    float y;
    float radius;
};

struct StaticSegmentPlacement {
    float ax;
    float ay;
    float bx;
    float by;
};

// One scene, described once and built in either engine.
struct Scene {
    std::vector<Mover> movers;   // moving circles; the first may be the player
    std::vector<Mover> sweepers; // moving segments of 800 units along x
    std::vector<StaticCirclePlacement> staticCircles;
    std::vector<StaticSegmentPlacement> staticSegments;
    bool bulletsMeetEachOther = false;
};

// A player, the given number of bullets, two sweeping bars and the walls of the field.
Scene GameLikeScene(int bullets);
// Circles that all may meet one another.
Scene AllPairsScene(int count);
// 200 bullets among the given number of static shapes, half circles and half segments.
Scene StaticHeavyScene(int statics);

// A scene built in this engine: one layer over the field with a grid of 100-unit cells.
// Groups: the player and the sweepers are group 0, bullets group 1.
class QuivalaWorld {
public:
    explicit QuivalaWorld(const Scene& scene);

    // Moves every mover one frame and runs the collision pass.
    void Frame();

    const Collision2D::CollisionEngine& Engine() const { return engine_; }

private:
    Collision2D::CollisionFrame& AddFrame();
    Collision2D::CollisionId AddMover(const Mover& mover, Collision2D::CollisionActor* actor, std::uint8_t group);
    void Advance(std::vector<Mover>& movers, const std::vector<Collision2D::CollisionId>& ids);

    Scene scene_;
    Collision2D::CollisionEngine engine_;
    std::vector<std::unique_ptr<Collision2D::CollisionFrame>> frames_;
    std::vector<std::unique_ptr<Collision2D::CollisionAnimation>> animations_;
    std::vector<std::unique_ptr<Collision2D::CollisionActor>> actors_;
    Collision2D::CollisionActor* circleActor_ = nullptr;
    Collision2D::CollisionActor* playerActor_ = nullptr;
    Collision2D::CollisionActor* sweeperActor_ = nullptr;
    std::vector<Collision2D::CollisionId> moverIds_;
    std::vector<Collision2D::CollisionId> sweeperIds_;
};

} // namespace CollisionScenes
