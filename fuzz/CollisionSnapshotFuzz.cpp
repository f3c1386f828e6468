// The collision part of a saved game (Collision2D::ReadCollisionActors, then
// Collision2D::CollisionEngine::Read): any bytes give the actors and layers they hold, or
// false with nothing kept; a world read can be given its actors back, stepped and written
// again, as a loaded game does.

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "core/Core_MemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace Collision2D;

// Passes run only over worlds this small, so that one input stays quick.
constexpr std::size_t kMaxSteppedObjects = 64;
constexpr int kSteps = 3;

// Gives every dynamic object the first actor at its own animation and frame, as the game
// does for its sprites; the number of objects.
std::size_t AttachFirstActor(CollisionEngine& engine, const std::vector<CollisionActor*>& actors)
{
    CollisionActor* actor = actors.empty() ? nullptr : actors.front();
    std::size_t objects = 0;
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(engine.GetLayerCount()); ++index) {
        const CollisionLayer& layer = *engine.GetLayer(index);
        for (std::int32_t slot = 1; slot < layer.GetDynamicObjectsNumber(); ++slot) {
            if (DynamicObject* object = layer.GetDynamicObject(slot)) {
                object->AddCollisionData(actor, static_cast<std::uint32_t>(object->currentAnimationIndex),
                                         static_cast<std::uint32_t>(object->currentFrameIndex));
                ++objects;
            }
        }
    }
    return objects;
}

void ReadStepAndWrite(const std::uint8_t* data, std::size_t size)
{
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    std::vector<CollisionActor*> actors;
    CollisionEngine engine; // clearing it when it goes puts the id counters back
    if (ReadCollisionActors(file, actors) && engine.Read(file)) {
        if (AttachFirstActor(engine, actors) <= kMaxSteppedObjects) {
            for (int step = 0; step < kSteps; ++step) {
                engine.Update(1.0f / 60.0f);
            }
        }
        Core::MemoryFile again;
        WriteCollisionActors(again, actors);
        engine.Write(again);
    }
    for (CollisionActor* actor : actors) {
        DeleteCollisionActor(actor);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > UINT32_MAX) {
        return 0;
    }
    const std::int32_t interpolation = CollisionEngine::GetMaximumInterpolationValue();
    ReadStepAndWrite(data, size);
    CollisionEngine::SetMaximumInterpolationValue(interpolation);
    return 0;
}
