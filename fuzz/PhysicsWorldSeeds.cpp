// Seeds: an empty world and the sample world, each in the world's own saved form.

#include "core/Core_MemoryFile.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/SampleWorld.h"

namespace PhysicsWorldSeeds {

FuzzSeeds::Bytes Saved(Physics2D::PhysicsEngine& world)
{
    Core::MemoryFile stream;
    world.Save(stream);
    return {stream.GetData(), stream.GetData() + stream.GetSize()};
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    Physics2D::PhysicsEngine empty;
    Physics2D::PhysicsEngine sample;
    FuzzSeeds::FillSampleWorld(sample);
    return {{"empty-world", Saved(empty)}, {"sample-world", Saved(sample)}};
}

} // namespace PhysicsWorldSeeds

QUIVALA_FUZZ_SEEDS(physics_world, PhysicsWorldSeeds::MakeSeeds)
