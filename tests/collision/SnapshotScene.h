#pragma once

// A small collision world with every kind of stored object and of result, for the snapshot
// tests and the seeds of the snapshot fuzz target.

#include "TestActors.h"

#include "collision/Collision_Engine.h"

#include <cstdint>
#include <vector>

namespace CollisionTests {

// One layer over the game's field holding geometric and rectangle movers that meet one
// another, static circles and segments they run into, a tile map one of them enters, a
// freed dynamic slot and a removed static circle, static segment and tile map.
class SnapshotScene {
public:
    // The layer's grid has cells of the given size (the game's levels use 100).
    explicit SnapshotScene(std::int32_t cellSize = 100);

    // Moves every mover to its place in the next frame and runs the pass.
    void Frame();
    // Moves the movers of the engine (this scene's or one read from its snapshot) to their
    // places in the given frame.
    void Place(Collision2D::CollisionEngine& target, int frame) const;
    // Attaches the scene's actor to every dynamic object of the engine, as the game does
    // after a load.
    void AttachActor(Collision2D::CollisionEngine& target);

    TestActor test;
    Collision2D::CollisionEngine engine;
    int frames = 0;

private:
    struct Mover {
        Collision2D::CollisionId id;
        Math::Vector2D start;
        Math::Vector2D velocity; // units per frame
        float turn;              // degrees per frame
    };

    void AddMover(const Math::Vector2D& start, const Math::Vector2D& velocity, float turn, std::uint8_t type);
    Collision2D::CollisionId AddStaticCircle(const Math::Point2D& centre, float radius);
    Collision2D::CollisionId AddStaticSegment(const Math::Point2D& first, const Math::Point2D& second);
    Collision2D::CollisionId AddTileMap(const Math::Vector2D& position);

    std::vector<Mover> movers_;
};

// The bytes of a snapshot of the engine.
std::vector<std::uint8_t> SnapshotOf(const Collision2D::CollisionEngine& engine);

} // namespace CollisionTests
