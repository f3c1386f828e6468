// The physics world on the three scenes of bench/physics/PhysicsScenes.h, each frame
// one step of 1/60 s under gravity (0, -9.8), run next to Box2D 2.4 where Box2D has
// the same scene:
//   FreeBodies/N        N bodies falling freely: time per Update.
//   Chain/K/iterations  K nails hanging from the static body: time per frame;
//                       counter "drift" = the largest anchor separation after
//                       600 frames of a fresh chain.
//   Resting/N           N bodies held on the ground by contacts made each frame
//                       (normal (0, 1), the body's depth below y = 0): time per
//                       PostCollisionUpdate; counter "penetration" = the mean
//                       depth left after the last pass.
// Bodies have mass 1 and inertia 1 on both sides.
#include "bench/physics/PhysicsScenes.h"

#include <benchmark/benchmark.h>

#if QUIVALA_WITH_BOX2D
#include <box2d/box2d.h>
#endif

#include <algorithm>
#include <vector>

namespace {

using namespace PhysicsScenes;

constexpr int kDriftFrames = 600;
constexpr int kBox2DPositionIterations = 3;

void FreeBodies(benchmark::State& state)
{
    Physics2D::PhysicsEngine world;
    AddFreeBodies(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Update(kFrameTime);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ChainOfNails(benchmark::State& state)
{
    const int links = static_cast<int>(state.range(0));
    const auto iterations = static_cast<std::uint32_t>(state.range(1));
    {
        Chain measured(links, iterations);
        for (int frame = 0; frame < kDriftFrames; ++frame) {
            measured.world.Update(kFrameTime);
        }
        state.counters["drift"] = measured.Drift();
    }
    Chain timed(links, iterations);
    for (auto _ : state) {
        timed.world.Update(kFrameTime);
    }
}

void RestingOnContacts(benchmark::State& state)
{
    RestingScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        scene.world.Update(kFrameTime);
        state.ResumeTiming();
        scene.world.PostCollisionUpdate(kFrameTime);
    }
    state.counters["penetration"] = scene.MeanDepth();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#if QUIVALA_WITH_BOX2D

b2Body* Box2DBody(b2World& world, const b2Vec2& position)
{
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    b2Body* body = world.CreateBody(&definition);
    b2MassData mass;
    mass.mass = 1.0f;
    mass.center.SetZero();
    mass.I = 1.0f;
    body->SetMassData(&mass);
    return body;
}

void FreeBodiesBox2D(benchmark::State& state)
{
    b2World world(b2Vec2(0.0f, -kGravity));
    for (int i = 0; i < state.range(0); ++i) {
        Box2DBody(world, b2Vec2(static_cast<float>(i), 0.0f));
    }
    for (auto _ : state) {
        world.Step(kFrameTime, 8, kBox2DPositionIterations);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct Box2DChain {
    Box2DChain(int links, int velocityIterations) : world(b2Vec2(0.0f, -kGravity)), iterations(velocityIterations)
    {
        b2BodyDef groundDefinition;
        b2Body* upper = world.CreateBody(&groundDefinition);
        b2Body* lower = nullptr;
        for (int i = 0; i < links; ++i) {
            lower = Box2DBody(world, b2Vec2(0.0f, -1.0f - i));
            b2RevoluteJointDef joint;
            joint.Initialize(upper, lower, b2Vec2(0.0f, -static_cast<float>(i)));
            joints.push_back(static_cast<b2RevoluteJoint*>(world.CreateJoint(&joint)));
            upper = lower;
        }
        lower->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
    }

    void Step() { world.Step(kFrameTime, iterations, kBox2DPositionIterations); }

    float Drift() const
    {
        float largest = 0.0f;
        for (const b2RevoluteJoint* joint : joints) {
            largest = std::max(largest, (joint->GetAnchorA() - joint->GetAnchorB()).Length());
        }
        return largest;
    }

    b2World world;
    int iterations;
    std::vector<b2RevoluteJoint*> joints;
};

void ChainOfRevolutesBox2D(benchmark::State& state)
{
    const int links = static_cast<int>(state.range(0));
    const int iterations = static_cast<int>(state.range(1));
    {
        Box2DChain measured(links, iterations);
        for (int frame = 0; frame < kDriftFrames; ++frame) {
            measured.Step();
        }
        state.counters["drift"] = measured.Drift();
    }
    Box2DChain timed(links, iterations);
    for (auto _ : state) {
        timed.Step();
    }
}

#endif

// Each case of this world is registered next to the same case on Box2D, so
// that the report lists them side by side.
void RegisterAll()
{
    for (int count : {100, 1000, 10000}) {
        benchmark::RegisterBenchmark("FreeBodies/Quivala", FreeBodies)->Arg(count);
#if QUIVALA_WITH_BOX2D
        benchmark::RegisterBenchmark("FreeBodies/Box2D", FreeBodiesBox2D)->Arg(count);
#endif
    }
    for (int links : {10, 50, 200}) {
        for (int iterations : {10, 75, 150}) {
            benchmark::RegisterBenchmark("Chain/Quivala", ChainOfNails)->Args({links, iterations});
#if QUIVALA_WITH_BOX2D
            benchmark::RegisterBenchmark("Chain/Box2D", ChainOfRevolutesBox2D)->Args({links, iterations});
#endif
        }
    }
    for (int count : {100, 1000, 10000}) {
        benchmark::RegisterBenchmark("Resting/Quivala", RestingOnContacts)->Arg(count);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
