// particles_bench: 20 recycling particle systems of 500 particles each, emitted from
// point emitters in every direction, under gravity, at rates that keep the pools full,
// stepped at dt 1/60 (ParticleSystem::InternalUpdate: emission, motion and the
// drawable's records). Counters per frame of 20 steps: live (particles alive after the
// step), time_per_1000_live (step time per 1000 live particles) and allocs_per_frame
// (global operator new and the pool's tracked allocations). Targets: no allocation,
// at most 0.1 ms per 1000 live particles on one core. Run it on one core, e.g.
// taskset -c 3. Recorded on one core of an AMD EPYC at 2.1 GHz shared by other builds
// (load 24): 9780 live, 36.6 us per 1000 live particles, 0 allocations per frame.

#include "bench/support/AllocationCounter.h"
#include "core/Core_Memory.h"
#include "core/Math_Random.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_PointEmitter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSystems = 20;
constexpr int kParticles = 500;
constexpr float kStep = 1.0f / 60.0f;
// One second of play before measuring: every pool has filled and recycled.
constexpr int kWarmUpFrames = 60;

void CountTrackedAllocation(void*, std::uint32_t, const char*, int)
{
    BenchSupport::CountAllocation();
}

std::vector<Core::SmartPointer<Zorvex::ParticleSystem>> MakeSystems()
{
    std::vector<Core::SmartPointer<Zorvex::ParticleSystem>> systems;
    for (int k = 0; k < kSystems; ++k) {
        Core::SmartPointer<Zorvex::ParticleSystem> system(new (__FILE__, __LINE__) Zorvex::ParticleSystem(
            "", kParticles, 256.0f,
            Core::SmartPointer<Zorvex::ParticleEmitter>(
                new (__FILE__, __LINE__) Zorvex::PointEmitter(Math::Point2D(0.0f, 0.0f), 0.0f, 360.0f)),
            Math::Vector2D(0.0f, -200.0f)));
        system->SetPosition(static_cast<float>(k * 40 - 400), 0.0f);
        system->SetUseLocalCoordinates(k % 2 == 0);
        system->SetParticleSpeed(50.0f, 150.0f);
        system->SetParticleLifeTime(0.5f, 1.0f);
        system->SetParticleDirection(k % 2);
        system->SetParticleRotationSpeed(-5.0f, 5.0f);
        system->SetParticleStartingColor(Math::Color(1, 1, 1, 1), Math::Color(1, 0.5f, 0, 1));
        system->SetParticleEndingColor(Math::Color(1, 0, 0, 0), Math::Color(0, 0, 1, 0));
        system->SetParticleStartingScale(Math::Vector2D(1, 1), Math::Vector2D(2, 2));
        system->SetParticleEndingScale(Math::Vector2D(0, 0), Math::Vector2D(0.5f, 0.5f));
        // Lives of at most a second: 2000 a second keeps 500 alive.
        system->SetEmissionRate(2000.0f, 2000.0f);
        systems.push_back(system);
    }
    return systems;
}

int LiveCount(const std::vector<Core::SmartPointer<Zorvex::ParticleSystem>>& systems)
{
    int live = 0;
    for (const auto& system : systems) {
        for (const Zorvex::ParticleSystem::Particle& particle : system->GetParticles()) {
            live += particle.alive ? 1 : 0;
        }
    }
    return live;
}

void StepAll(const std::vector<Core::SmartPointer<Zorvex::ParticleSystem>>& systems)
{
    for (const auto& system : systems) {
        system->InternalUpdate(kStep);
    }
}

void RecyclingSystems(benchmark::State& state)
{
    Math::SetRandomSeed(1);
    const auto systems = MakeSystems();
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        StepAll(systems);
    }
    Core::SetAllocationHook(&CountTrackedAllocation);
    const std::size_t before = BenchSupport::GetAllocationCount();
    double liveSteps = 0.0;
    std::size_t frames = 0;
    for (auto _ : state) {
        StepAll(systems);
        state.PauseTiming();
        liveSteps += LiveCount(systems);
        ++frames;
        state.ResumeTiming();
    }
    Core::SetAllocationHook(nullptr);
    const double perFrame = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(BenchSupport::GetAllocationCount() - before) / perFrame;
    state.counters["live"] = liveSteps / perFrame;
    // Seconds over thousands of live particle steps: the step time per 1000 live particles.
    state.counters["time_per_1000_live"] =
        benchmark::Counter(liveSteps / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(RecyclingSystems)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
