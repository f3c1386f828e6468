#pragma once

#include <limits>

namespace Physics2D {

class RigidBody;

// The values every world, body, joint and force shares: one copy for the whole process.
// The first six are saved and loaded with a world.
struct ProcessSettings {
    float plusInfinity = std::numeric_limits<float>::max();
    float simulationStep = 0.0f;
    float inverseStep = 0.0f;
    float maximumStep = 0.02f;
    float scale = 1.0f;
    float epsilon = 1e-10f;
    RigidBody* staticBody = nullptr;
    bool postCollision = false;
};

// The one copy. Worlds read and write it; everyone else goes through PhysicsEngine.
inline ProcessSettings processSettings;

} // namespace Physics2D
