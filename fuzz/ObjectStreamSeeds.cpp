// Seeds: one object of every registered class as made by the registry, the sample
// physics world and a small scene graph, each written through an object stream.

#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "engine/Engine_TransformationGroup.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/SampleWorld.h"

#include <algorithm>

namespace {

FuzzSeeds::Bytes Written(Core::Object* object)
{
    const Core::SmartPointer<Core::Object> held(object);
    Core::MemoryFile stream;
    stream.WriteObject(object);
    return {stream.GetData(), stream.GetData() + stream.GetSize()};
}

// A group holding a node and a transformation group that holds another node.
Core::Object* MakeScene()
{
    auto* root = new (__FILE__, __LINE__) Engine::Group();
    Core::SmartPointer<Engine::TransformationGroup> inner(new (__FILE__, __LINE__) Engine::TransformationGroup());
    inner->AddChild(new (__FILE__, __LINE__) Engine::Node());
    root->AddChild(new (__FILE__, __LINE__) Engine::Node());
    root->AddChild(inner);
    return root;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    std::vector<FuzzSeeds::Seed> seeds;
    for (const char* className : Core::ClassRegistry::Get().GetClassNames()) {
        std::string name(className);
        std::replace(name.begin(), name.end(), ':', '_');
        seeds.push_back({name, Written(Core::CreateObject(className))});
    }
    auto* world = new (__FILE__, __LINE__) Physics2D::PhysicsEngine();
    FuzzSeeds::FillSampleWorld(*world);
    seeds.push_back({"sample-world", Written(world)});
    seeds.push_back({"sample-scene", Written(MakeScene())});
    return seeds;
}

} // namespace

QUIVALA_FUZZ_SEEDS(object_stream, MakeSeeds)
