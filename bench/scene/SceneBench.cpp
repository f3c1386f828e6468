// Frames of the scene graph on a real 800 x 600 window (Xvfb and Mesa's llvmpipe under
// bench/scene/run.sh): each frame updates the scene, draws it through one camera into
// one viewport and waits for glFinish. The scenes: N animated 32 x 32 sprites from one
// generated 256 x 256 sheet, each under its own moving transformation group; texts of
// 50 characters in a generated 16-texel font; one particle system whose particles all
// change every frame.
//
// Time is the frame: the update, RenderView (traversal, sort and the GL calls) and the
// glFinish wait. Counters per frame: cpu_share_ms, the engine's own part without GL (the
// scene update and a traversal into the render queue, timed apart from the frame; the
// queue's sort runs inside RenderView and is not in it); traverse_ms, that traversal;
// render_ms, RenderView; finish_ms, the wait for the rasteriser. allocs_per_frame counts
// global operator new and the engine's tracked object allocations.

#include "app/Engine_RenderingApplication.h"
#include "bench/scene/SceneBenchCounters.h"
#include "bench/scene/SceneBenchScenes.h"
#include "bench/scene/SceneBenchStage.h"
#include "core/Core_Memory.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>

namespace {

using namespace SceneBench;
using Clock = std::chrono::steady_clock;

Engine::RenderingApplication& Application()
{
    static Engine::RenderingApplication application(Engine::ApplicationSettings(kWidth, kHeight));
    return application;
}

const Resources& GetResources()
{
    Application();
    static const Resources resources;
    return resources;
}

void CountTrackedAllocation(void*, std::uint32_t, const char*, int)
{
    BenchSupport::CountAllocation();
}

// Seconds of each step of one frame.
struct Durations {
    double update = 0.0;
    double traverse = 0.0;
    double render = 0.0;
    double finish = 0.0;
    Durations& operator+=(const Durations& other)
    {
        update += other.update;
        traverse += other.traverse;
        render += other.render;
        finish += other.finish;
        return *this;
    }
};

// The frame is the update, Draw (its traversal, the sort and the GL calls) and the
// glFinish wait; the extra traversal into the queue is timed apart for the engine's share.
template <class Scene>
Durations MeasuredFrame(Stage& stage, Scene& scene, int frame)
{
    auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    const Clock::time_point start = Clock::now();
    scene.Move(frame);
    stage.Update();
    const Clock::time_point updated = Clock::now();
    stage.Traverse();
    const Clock::time_point traversed = Clock::now();
    stage.Draw();
    const Clock::time_point rendered = Clock::now();
    glFinish();
    const Clock::time_point finished = Clock::now();
    return {seconds(start, updated), seconds(updated, traversed), seconds(traversed, rendered),
            seconds(rendered, finished)};
}

// Builds the scene of state.range(0) items, runs the warm-up frames, then one measured
// frame per iteration.
template <class Scene>
void Run(benchmark::State& state)
{
    Stage stage(*Application().GetRenderer());
    Scene scene(stage, GetResources(), static_cast<int>(state.range(0)));
    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        scene.Move(warm);
        stage.Update();
        stage.Draw();
        glFinish();
    }
    Core::SetAllocationHook(&CountTrackedAllocation);
    AllocationWindow allocations;
    Durations total;
    int frame = kWarmUpFrames;
    for (auto _ : state) {
        const Durations frameDurations = MeasuredFrame(stage, scene, frame++);
        state.SetIterationTime(frameDurations.update + frameDurations.render + frameDurations.finish);
        total += frameDurations;
    }
    Core::SetAllocationHook(nullptr);
    allocations.Report(state);
    auto perFrame = [](double seconds) {
        return benchmark::Counter(seconds * 1000.0, benchmark::Counter::kAvgIterations);
    };
    state.counters["cpu_share_ms"] = perFrame(total.update + total.traverse);
    state.counters["traverse_ms"] = perFrame(total.traverse);
    state.counters["render_ms"] = perFrame(total.render);
    state.counters["finish_ms"] = perFrame(total.finish);
}

void Sprites(benchmark::State& state)
{
    Run<SpriteScene>(state);
}

void Glyphs(benchmark::State& state)
{
    Run<TextScene>(state);
}

void Particles(benchmark::State& state)
{
    Run<ParticleScene>(state);
}

} // namespace

BENCHMARK(Sprites)->Name("Quivala/Sprites")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Glyphs)->Name("Quivala/Glyphs")->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Particles)->Name("Quivala/Particles")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
