// Seeds: an empty world, and the snapshot scene of the collision tests (every kind of
// object, freed and removed slots) before its first pass and after passes that left
// results of every kind.

#include "fuzz/support/FuzzSeeds.h"
#include "tests/collision/SnapshotScene.h"

#include "core/Core_MemoryFile.h"

namespace CollisionSnapshotSeeds {

FuzzSeeds::Bytes SavedWorld(const std::vector<Collision2D::CollisionActor*>& actors,
                            const Collision2D::CollisionEngine& engine)
{
    Core::MemoryFile file;
    Collision2D::WriteCollisionActors(file, actors);
    engine.Write(file);
    return FuzzSeeds::Bytes(file.GetData(), file.GetData() + file.GetSize());
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    std::vector<FuzzSeeds::Seed> seeds;
    seeds.push_back({"empty", SavedWorld({}, Collision2D::CollisionEngine())});
    CollisionTests::SnapshotScene scene;
    seeds.push_back({"scene-unstepped", SavedWorld({&scene.test.actor}, scene.engine)});
    for (int frame = 0; frame < 5; ++frame) {
        scene.Frame();
    }
    seeds.push_back({"scene-met", SavedWorld({&scene.test.actor}, scene.engine)});
    return seeds;
}

} // namespace CollisionSnapshotSeeds

QUIVALA_FUZZ_SEEDS(collision_snapshot, CollisionSnapshotSeeds::MakeSeeds)
