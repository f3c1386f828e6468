// The benchmark's scenes, and a chain whose joints and bodies come and go, run for 300
// steps; after every step the whole world is folded into a digest (WorldDigest.h). The
// digests at every 50th step must match the fixture, which holds what the world computed
// before its step was reworked for speed: saved games and replays need every later build
// to compute the same values to the last bit.
//
// Neither the compilers nor the flags of our builds change a value here: x86-64 without
// fused multiply-add, no fast-math, the same C library; the test holds in the GCC -O2
// tree and in the sanitizer tree built by clang at -O1 alike. A build that contracts
// floating-point operations (an -march with FMA) would need a fixture of its own.

#include "bench/physics/PhysicsScenes.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "tests/physics/WorldDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

using namespace Physics2D;
using namespace PhysicsScenes;

namespace {

constexpr int kStepsRun = 300;
constexpr int kCheckpointEvery = 50;

// A scene: a world and what one of its steps does (the step's index from 1).
struct Run {
    PhysicsEngine& world;
    std::function<void(int)> step;
};

struct DigestScene {
    const char* name;
    // Keeps the scene alive for the run.
    std::function<Run(std::shared_ptr<void>&)> make;
};

Run FreeBodiesRun(std::shared_ptr<void>& keep)
{
    auto world = std::make_shared<PhysicsEngine>();
    AddFreeBodies(*world, 100);
    keep = world;
    return {*world, [world = world.get()](int) { world->Update(kFrameTime); }};
}

Run ChainRun(std::shared_ptr<void>& keep, int links, std::uint32_t iterations)
{
    auto chain = std::make_shared<Chain>(links, iterations);
    keep = chain;
    return {chain->world, [world = &chain->world](int) { world->Update(kFrameTime); }};
}

Run RestingRun(std::shared_ptr<void>& keep)
{
    auto scene = std::make_shared<RestingScene>(100);
    keep = scene;
    return {scene->world, [scene = scene.get()](int) { scene->Frame(); }};
}

// A chain of 20 links that changes as it swings: a joint is switched off and on, one is
// removed, a body is removed (its joints move to the static body), a hinge with a limit
// is added, and a body is added in the freed id, so that every change of the set of
// constraints and bodies between two steps is met.
Run ChangingChainRun(std::shared_ptr<void>& keep)
{
    auto chain = std::make_shared<Chain>(20, 30);
    keep = chain;
    return {chain->world, [chain = chain.get()](int step) {
                PhysicsEngine& world = chain->world;
                const auto& joints = world.GetJoints();
                switch (step) {
                case 40:
                    joints[5]->SetActive(false);
                    break;
                case 70:
                    joints[5]->SetActive(true);
                    break;
                case 100:
                    world.RemoveJoint(joints[12].Get());
                    break;
                case 130:
                    world.RemoveRigidBody(8);
                    break;
                case 160:
                    world.AddJoint(3, 15, new (__FILE__, __LINE__) JointHinge(world.GetRigidBody(3)->GetPosition(),
                                                                             20.0f, 0.3f));
                    break;
                case 190:
                    world.AddJoint(world.AddRigidBody(FallingBody(Math::Point2D(1.0f, -8.0f))), 7,
                                   new (__FILE__, __LINE__) JointNail(Math::Point2D(0.5f, -7.5f), 0.2f));
                    break;
                default:
                    break;
                }
                world.Update(kFrameTime);
            }};
}

const DigestScene kScenes[] = {
    {"FreeBodies 100", FreeBodiesRun},
    {"Chain 10 10", [](std::shared_ptr<void>& keep) { return ChainRun(keep, 10, 10); }},
    {"Chain 50 150", [](std::shared_ptr<void>& keep) { return ChainRun(keep, 50, 150); }},
    {"Chain 200 10", [](std::shared_ptr<void>& keep) { return ChainRun(keep, 200, 10); }},
    {"Resting 100", RestingRun},
    {"ChangingChain 20 30", ChangingChainRun},
};

// One line per checkpoint: scene, step, digest so far.
std::string RunScene(const DigestScene& scene)
{
    std::shared_ptr<void> keep;
    const Run run = scene.make(keep);
    PhysicsTest::WorldDigest digest;
    std::ostringstream lines;
    for (int step = 1; step <= kStepsRun; ++step) {
        run.step(step);
        digest.AddWorld(run.world);
        if (step % kCheckpointEvery == 0) {
            lines << scene.name << ' ' << std::dec << step << ' ' << std::hex << std::setw(16) << std::setfill('0')
                  << digest.Value() << '\n';
        }
    }
    return lines.str();
}

// The fixture's lines of the scene, as RunScene writes them.
std::string FixtureLines(const DigestScene& scene)
{
    std::ifstream fixture(QUIVALA_PHYSICS_FIXTURES "/SimulationDigests.txt");
    std::string lines;
    const std::string label = std::string(scene.name) + " ";
    for (std::string line; std::getline(fixture, line);) {
        if (line.rfind(label, 0) == 0) {
            lines += line + '\n';
        }
    }
    return lines;
}

class SimulationDigest : public ::testing::TestWithParam<DigestScene> {
protected:
    void SetUp() override
    {
        PhysicsEngine::SetScale(1.0f);
        PhysicsEngine::SetMaximumSimulationStep(0.02f);
    }
};

} // namespace

TEST_P(SimulationDigest, MatchesTheFixtureAtEveryCheckpoint)
{
    const std::string expected = FixtureLines(GetParam());
    const std::string computed = RunScene(GetParam());
    if (std::getenv("QUIVALA_WRITE_PHYSICS_DIGESTS") != nullptr) {
        std::cout << computed;
    }
    ASSERT_FALSE(expected.empty()) << "no fixture lines for " << GetParam().name;
    EXPECT_EQ(computed, expected);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SimulationDigest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<DigestScene>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });
