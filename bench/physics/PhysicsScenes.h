#pragma once

// The scenes of the physics benchmark, described once so that the benchmark times them
// and the physics tests pin what the world computes on them step after step. Each frame
// is one step of 1/60 s under gravity (0, -9.8); bodies have mass 1 and inertia 1.

#include "physics/Physics_PhysicsEngine.h"

#include <cstdint>
#include <vector>

namespace PhysicsScenes {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kGravity = 9.8f;

// A body of mass 1 and inertia 1 at the position, under gravity.
Core::SmartPointer<Physics2D::RigidBody> FallingBody(const Math::Point2D& position);

// count bodies side by side, 1 apart, falling freely.
void AddFreeBodies(Physics2D::PhysicsEngine& world, int count);

// A chain hanging straight down from the origin, links 1 apart, each nailed to the one
// above it (the first to the static body), the lowest pushed sideways so that it swings.
struct Chain {
    struct Link {
        std::int32_t upper;
        std::int32_t lower;
        Math::Point2D localOnUpper;
        Math::Point2D localOnLower;
    };

    Chain(int links, std::uint32_t iterations);

    const Physics2D::RigidBody& Body(std::int32_t id) const;
    Math::Point2D Local(std::int32_t id, const Math::Point2D& point) const;
    // The largest distance between the two ends of a nail.
    float Drift() const;

    Physics2D::PhysicsEngine world;
    std::vector<Link> joints;
};

// count bodies 2 apart just below the ground y = 0, held up by contacts with the static
// body made at every post-collision pass (normal (0, 1), the body's depth below the ground).
struct RestingScene {
    explicit RestingScene(int count);

    static void AddGroundContacts(Physics2D::PhysicsEngine* world, void* data);
    // One frame: the step, then the post-collision pass.
    void Frame();
    float MeanDepth() const;

    Physics2D::PhysicsEngine world;
};

} // namespace PhysicsScenes
