// The physics world's own stream (PhysicsEngine::Load), then a few steps of the world
// loaded: any bytes give a world that is safe to step, and stepping it ends.

#include "core/Core_MemoryFile.h"
#include "fuzz/support/PhysicsSettingsGuard.h"
#include "physics/Physics_PhysicsEngine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > UINT32_MAX) {
        return 0;
    }
    const FuzzSupport::PhysicsSettingsGuard settings;
    Physics2D::PhysicsEngine world;
    Core::MemoryFile stream(data, static_cast<std::uint32_t>(size));
    world.Load(stream);
    for (int step = 0; step < 3; ++step) {
        world.Update(0.02f);
        world.PostCollisionUpdate(0.02f);
    }
    Core::MemoryFile copy;
    world.Save(copy);
    return 0;
}
