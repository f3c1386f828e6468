// Per-frame cost of the collision pass (CollisionEngine::Update with the position updates
// before it) and heap allocations per frame, on three scenes; the same scenes on Box2D 2.4
// (sensor circles without gravity, pairs found by its dynamic tree) when it is available.
// Ends with a table of the ratios to Box2D. Run it on one core, e.g. taskset -c 3.

#include "bench/collision/CollisionScenes.h"
#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#if QUIVALA_WITH_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

using namespace CollisionScenes;

// Five seconds of play before measuring, so that the figures show the scene running on
// rather than the first growth of its lists.
constexpr int kWarmUpFrames = 300;

template <class World>
void RunFrames(benchmark::State& state, World& world)
{
    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        world.Frame();
    }
    const std::size_t before = BenchSupport::GetAllocationCount();
    std::size_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::GetAllocationCount() - before) / static_cast<double>(frames > 0 ? frames : 1);
}

void QuivalaGameLike(benchmark::State& state)
{
    QuivalaWorld world(GameLikeScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

void QuivalaAllPairs(benchmark::State& state)
{
    QuivalaWorld world(AllPairsScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

void QuivalaStaticHeavy(benchmark::State& state)
{
    QuivalaWorld world(StaticHeavyScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

// Each scene is measured five times and reported by mean, median and spread.
void FiveRuns(benchmark::internal::Benchmark* bench)
{
    bench->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(QuivalaGameLike)->Arg(150)->Arg(300)->Arg(500)->Apply(FiveRuns);
BENCHMARK(QuivalaAllPairs)->Arg(250)->Arg(1000)->Arg(3000)->Apply(FiveRuns);
BENCHMARK(QuivalaStaticHeavy)->Arg(50)->Arg(500)->Arg(2000)->Apply(FiveRuns);

#if QUIVALA_WITH_BOX2D

// ---- Box2D 2.4 ------------------------------------------------------------------------

// Sensor fixtures on dynamic bodies, moved by velocity each step; the broad phase is
// Box2D's dynamic tree and the narrow phase its sensor overlap tests.
class Box2DWorld {
public:
    explicit Box2DWorld(const Scene& scene) : scene_(scene), world_(b2Vec2(0.0f, 0.0f))
    {
        for (std::size_t k = 0; k < scene.movers.size(); ++k) {
            const bool player = !scene.bulletsMeetEachOther && k == 0;
            b2CircleShape circle;
            circle.m_radius = scene.movers[k].radius;
            movers_.push_back(AddBody(scene.movers[k], circle, player ? kPlayerBits : kBulletBits,
                                      player ? kBulletBits : (scene.bulletsMeetEachOther ? kBulletBits : kPlayerBits)));
        }
        for (const Mover& sweeper : scene.sweepers) {
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(-400, 0), b2Vec2(400, 0));
            sweepers_.push_back(AddBody(sweeper, edge, kPlayerBits, kBulletBits));
        }
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        for (const StaticCirclePlacement& shape : scene.staticCircles) {
            b2CircleShape circle;
            circle.m_p.Set(shape.x, shape.y);
            circle.m_radius = shape.radius;
            AddStaticFixture(ground, circle);
        }
        for (const StaticSegmentPlacement& shape : scene.staticSegments) {
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(shape.ax, shape.ay), b2Vec2(shape.bx, shape.by));
            AddStaticFixture(ground, edge);
        }
    }

    void Frame()
    {
        Steer(scene_.movers, movers_);
        Steer(scene_.sweepers, sweepers_);
        world_.Step(kFrameTime, 1, 1);
    }

private:
    static constexpr std::uint16_t kPlayerBits = 1;
    static constexpr std::uint16_t kBulletBits = 2;
    static constexpr std::uint16_t kStaticBits = 4;

    b2Body* AddBody(const Mover& mover, const b2Shape& shape, std::uint16_t category, std::uint16_t mask)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position.Set(mover.x, mover.y);
        b2Body* body = world_.CreateBody(&definition);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        fixture.density = 1.0f;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = static_cast<std::uint16_t>(mask | kStaticBits);
        body->CreateFixture(&fixture);
        return body;
    }

    static void AddStaticFixture(b2Body* ground, const b2Shape& shape)
    {
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        fixture.filter.categoryBits = kStaticBits;
        fixture.filter.maskBits = kBulletBits | kPlayerBits;
        ground->CreateFixture(&fixture);
    }

    static void Steer(std::vector<Mover>& movers, const std::vector<b2Body*>& bodies)
    {
        for (std::size_t k = 0; k < movers.size(); ++k) {
            movers[k].Advance();
            bodies[k]->SetLinearVelocity(b2Vec2((movers[k].x - bodies[k]->GetPosition().x) / kFrameTime,
                                                (movers[k].y - bodies[k]->GetPosition().y) / kFrameTime));
        }
    }

    Scene scene_;
    b2World world_;
    std::vector<b2Body*> movers_;
    std::vector<b2Body*> sweepers_;
};

void Box2DGameLike(benchmark::State& state)
{
    Box2DWorld world(GameLikeScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

void Box2DAllPairs(benchmark::State& state)
{
    Box2DWorld world(AllPairsScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

void Box2DStaticHeavy(benchmark::State& state)
{
    Box2DWorld world(StaticHeavyScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

BENCHMARK(Box2DGameLike)->Arg(150)->Arg(300)->Arg(500)->Apply(FiveRuns);
BENCHMARK(Box2DAllPairs)->Arg(250)->Arg(1000)->Arg(3000)->Apply(FiveRuns);
BENCHMARK(Box2DStaticHeavy)->Arg(50)->Arg(500)->Arg(2000)->Apply(FiveRuns);

#endif

// The console report, then one table of every scene: median CPU time per frame on this
// engine and on Box2D, their ratio, and this engine's allocations per frame.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that saved reports stay plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const auto allocations = run.counters.find("allocs_per_frame");
                medians_[run.run_name.function_name + "/" + run.run_name.args] = {
                    run.GetAdjustedCPUTime(), allocations != run.counters.end() ? allocations->second.value : 0.0};
            }
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%-22s %12s %12s %7s %17s\n", "scene (median CPU)", "ours us", "Box2D us", "ratio",
                    "allocs_per_frame");
        const std::string ours = "Quivala";
        for (const auto& [name, median] : medians_) {
            if (name.rfind(ours, 0) != 0) {
                continue;
            }
            const std::string scene = name.substr(ours.size());
            const auto peer = medians_.find("Box2D" + scene);
            if (peer != medians_.end()) {
                std::printf("%-22s %12.0f %12.0f %7.2f %17.4g\n", scene.c_str(), median.cpuTime, peer->second.cpuTime,
                            median.cpuTime / peer->second.cpuTime, median.allocations);
            } else {
                std::printf("%-22s %12.0f %12s %7s %17.4g\n", scene.c_str(), median.cpuTime, "-", "-",
                            median.allocations);
            }
        }
    }

private:
    struct Median {
        double cpuTime;
        double allocations;
    };
    std::map<std::string, Median> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
