// framework_bench: the game framework's frame on a real 800 x 600 window (Xvfb and
// Mesa's llvmpipe under bench/framework/run.sh). One level shaped like the game's:
// layers "HUD" and "layer1" at depth 0 and "layer2" at 724.264 holding "camera0" (45
// degrees), one 800 x 600 viewport, static walls around the screen read from a
// static-collision file, and N sprites in "layer1": a 7-frame 16 x 16 sheet animating,
// a collision actor of one circle of radius 6, a rigid body moving at 60 to 480
// units/s, contacts with the walls only (restitution 1, friction 0 from the game's
// GetContactProperties), and two lookups by name per sprite per frame.
//
// A frame is the game's UpdateFrame(1/60) taken in its two halves: the world step
// (the level, physics, collision, contacts, transforms, up to the scene-graph update)
// and the drawing (clear, viewports, HUD, then glFinish), each timed by the CPU time of
// the drawing thread, where llvmpipe rasterises too (LP_NUM_THREADS=0). Counters per frame:
// world_ms and world_median_ms, draw_ms, allocs_per_frame (heap allocations: global operator new, new pool
// chunks and tracked objects too large for the pool; objects drawn from chunks the pool
// already has are not counted);
// first_frame_ms, the time from constructing the game to its first drawn frame (CPU time
// of the main thread, like the rest).

#include "bench/framework/FrameworkBenchLevel.h"
#include "bench/framework/FrameworkBenchScene.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/PoolAllocations.h"
#include "bench/support/ThreadCpuClock.h"
#include "collision/Collision_Engine.h"
#include "core/Core_Memory.h"
#include "core/Core_PoolAllocator.h"
#include "engine/Engine_SceneGraph.h"
#include "gui/Gui_HUD.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace FrameworkBench;
using Clock = BenchSupport::ThreadCpuClock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Frames whose world step is kept for the median; room for them is made before counting.
constexpr std::size_t kMaxSamples = 1 << 16;

double Median(std::vector<double>& values)
{
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct FrameDurations {
    double world = 0.0;
    double draw = 0.0;
};

// UpdateFrame in its two halves, timed apart.
FrameDurations RunFrame(BenchGame& game)
{
    FrameDurations durations;
    game.BeginFrame();
    const Clock::time_point start = Clock::now();
    game.UpdateWorld(kFrameSeconds);
    Zorvex::Level* level = game.GetCurrentLevel();
    level->TransformPass();
    game.GetSceneGraph()->UpdateScene(kFrameSeconds);
    durations.world = SecondsSince(start);
    const Clock::time_point drawStart = Clock::now();
    if (level->GetClearBackBuffer()) {
        game.GetSceneGraph()->ClearWindow(level->GetClearColor());
    }
    level->Render(kFrameSeconds);
    game.GetHUD()->Draw();
    glFinish();
    durations.draw = SecondsSince(drawStart);
    game.EndFrame();
    return durations;
}

void Frames(benchmark::State& state)
{
    WriteResources();
    const Clock::time_point constructed = Clock::now();
    Core::SmartPointer<BenchGame> game(QEL_NEW BenchGame(static_cast<std::int32_t>(state.range(0))));
    game->GetHUD()->SetCursorVisible(false);
    game->SetFixedFrameRate(false);
    game->SetVSync(false);
    // The game's first Update makes the level; the next frame draws it.
    game->Update();
    game->UpdateFrame(kFrameSeconds);
    glFinish();
    const double firstFrame = SecondsSince(constructed);

    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        RunFrame(*game);
    }
    Core::SetAllocationHook(&BenchSupport::CountLargeTrackedAllocation);
    const std::size_t allocationsBefore = BenchSupport::GetAllocationCount();
    const std::uint64_t chunksBefore = BenchSupport::PoolChunks();
    FrameDurations total;
    std::vector<double> worldSteps;
    worldSteps.reserve(kMaxSamples);
    for (auto _ : state) {
        const FrameDurations frame = RunFrame(*game);
        state.SetIterationTime(frame.world + frame.draw);
        total.world += frame.world;
        total.draw += frame.draw;
        if (worldSteps.size() < kMaxSamples) {
            worldSteps.push_back(frame.world);
        }
    }
    const std::size_t allocations = BenchSupport::GetAllocationCount() - allocationsBefore;
    Core::SetAllocationHook(nullptr);
    const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["world_ms"] = total.world * 1000.0 / frames;
    state.counters["world_median_ms"] = Median(worldSteps) * 1000.0;
    state.counters["draw_ms"] = total.draw * 1000.0 / frames;
    const std::uint64_t newChunks = BenchSupport::PoolChunks() - chunksBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations + newChunks) / frames;
    state.counters["first_frame_ms"] = firstFrame * 1000.0;
    game->Exit();
}

} // namespace

BENCHMARK(Frames)->Name("Quivala/Frames")->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
