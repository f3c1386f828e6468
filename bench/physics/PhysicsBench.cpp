// The physics world on three scenes, each frame one step of 1/60 s under
// gravity (0, -9.8), run next to Box2D 2.4 where Box2D has the same scene:
//   FreeBodies/N        N bodies falling freely: time per Update.
//   Chain/K/iterations  K nails hanging from the static body: time per frame;
//                       counter "drift" = the largest anchor separation after
//                       600 frames of a fresh chain.
//   Resting/N           N bodies held on the ground by contacts made each frame
//                       (normal (0, 1), the body's depth below y = 0): time per
//                       PostCollisionUpdate; counter "penetration" = the mean
//                       depth left after the last pass.
// Bodies have mass 1 and inertia 1 on both sides.
#include "physics/Physics_Contact.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_PhysicsEngine.h"

#include <benchmark/benchmark.h>

#if QUIVALA_WITH_BOX2D
#include <box2d/box2d.h>
#endif

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Physics2D;

constexpr float FrameTime = 1.0f / 60.0f;
constexpr float Gravity = 9.8f;
constexpr int DriftFrames = 600;
constexpr int Box2DPositionIterations = 3;

Core::SmartPointer<RigidBody> FallingBody(const Math::Point2D& position)
{
    Core::SmartPointer<RigidBody> body(new (__FILE__, __LINE__) RigidBody(
        MassProperties(1.0f, 1.0f, Math::Point2D()), RigidBody::Euler, nullptr, nullptr, nullptr));
    body->SetPosition(position);
    body->AddForce(new (__FILE__, __LINE__) GravityForce(Math::Vector2D(0.0f, -1.0f), Gravity));
    return body;
}

void FreeBodies(benchmark::State& state)
{
    PhysicsEngine world;
    for (int i = 0; i < state.range(0); ++i) {
        world.AddRigidBody(FallingBody(Math::Point2D(static_cast<float>(i), 0.0f)));
    }
    for (auto _ : state) {
        world.Update(FrameTime);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A chain hanging straight down from the origin, links 1 apart, each nailed to
// the one above it (the first to the static body).
struct Chain {
    struct Link {
        std::int32_t upper;
        std::int32_t lower;
        Math::Point2D localOnUpper;
        Math::Point2D localOnLower;
    };

    Chain(int links, std::uint32_t iterations)
    {
        world.SetAccuracy(iterations);
        for (int i = 0; i < links; ++i) {
            const Math::Point2D anchor(0.0f, -static_cast<float>(i));
            const std::int32_t lower = world.AddRigidBody(FallingBody(Math::Point2D(0.0f, -1.0f - i)));
            const std::int32_t upper = i == 0 ? 0 : lower - 1;
            world.AddJoint(upper, lower, new (__FILE__, __LINE__) JointNail(anchor, 0.2f));
            joints.push_back({upper, lower, Local(upper, anchor), Local(lower, anchor)});
        }
        // A push sideways so that the chain swings.
        world.SetRigidBodyVelocity(links, Math::Vector2D(2.0f, 0.0f));
    }

    const RigidBody& Body(std::int32_t id) const
    {
        return id == 0 ? *PhysicsEngine::GetStaticBody() : *world.GetRigidBody(id);
    }

    Math::Point2D Local(std::int32_t id, const Math::Point2D& point) const
    {
        return Math::Matrix3x3::TransformPoint(Body(id).GetInverseMatrix(), point);
    }

    float Drift() const
    {
        float largest = 0.0f;
        for (const Link& link : joints) {
            const Math::Point2D upper = Math::Matrix3x3::TransformPoint(Body(link.upper).GetMatrix(), link.localOnUpper);
            const Math::Point2D lower = Math::Matrix3x3::TransformPoint(Body(link.lower).GetMatrix(), link.localOnLower);
            largest = std::max(largest, (upper - lower).Length());
        }
        return largest;
    }

    PhysicsEngine world;
    std::vector<Link> joints;
};

void ChainOfNails(benchmark::State& state)
{
    const int links = static_cast<int>(state.range(0));
    const auto iterations = static_cast<std::uint32_t>(state.range(1));
    {
        Chain measured(links, iterations);
        for (int frame = 0; frame < DriftFrames; ++frame) {
            measured.world.Update(FrameTime);
        }
        state.counters["drift"] = measured.Drift();
    }
    Chain timed(links, iterations);
    for (auto _ : state) {
        timed.world.Update(FrameTime);
    }
}

struct RestingScene {
    explicit RestingScene(int count)
    {
        world.SetAccuracy(10);
        for (int i = 0; i < count; ++i) {
            world.AddRigidBody(FallingBody(Math::Point2D(2.0f * i, -0.01f)));
        }
        world.SetContactListUpdate(&AddGroundContacts);
    }

    static void AddGroundContacts(PhysicsEngine* world, void*)
    {
        const auto& bodies = world->GetRigidBodyList();
        for (std::size_t index = 0; index < bodies.size(); ++index) {
            const Math::Point2D& position = bodies[index]->GetPosition();
            const float depth = std::max(0.0f, -position.y);
            world->AddContact(static_cast<std::int32_t>(index + 1), 0,
                              new (__FILE__, __LINE__) Contact(position, Math::Vector2D(0.0f, 1.0f), position,
                                                               Math::Point2D(), depth, 0.0f, 0.5f, 1));
        }
    }

    float MeanDepth() const
    {
        float sum = 0.0f;
        for (const auto& body : world.GetRigidBodyList()) {
            sum += std::max(0.0f, -body->GetPosition().y);
        }
        return sum / static_cast<float>(world.GetRigidBodyList().size());
    }

    PhysicsEngine world;
};

void RestingOnContacts(benchmark::State& state)
{
    RestingScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        scene.world.Update(FrameTime);
        state.ResumeTiming();
        scene.world.PostCollisionUpdate(FrameTime);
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
    b2World world(b2Vec2(0.0f, -Gravity));
    for (int i = 0; i < state.range(0); ++i) {
        Box2DBody(world, b2Vec2(static_cast<float>(i), 0.0f));
    }
    for (auto _ : state) {
        world.Step(FrameTime, 8, Box2DPositionIterations);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct Box2DChain {
    Box2DChain(int links, int velocityIterations) : world(b2Vec2(0.0f, -Gravity)), iterations(velocityIterations)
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

    void Step() { world.Step(FrameTime, iterations, Box2DPositionIterations); }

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
        for (int frame = 0; frame < DriftFrames; ++frame) {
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
