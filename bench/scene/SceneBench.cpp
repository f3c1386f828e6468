// Frames of the scene graph on a real 800 x 600 window (Xvfb and Mesa's llvmpipe under
// bench/scene/run.sh): each frame updates the scene, draws it through one camera into
// one viewport and waits for glFinish. The scenes: N animated 32 x 32 sprites from one
// generated 256 x 256 sheet, each under its own moving transformation group; texts of
// 50 characters in a generated 16-texel font; one particle system whose particles all
// change every frame.
//
// Time is the frame's CPU time on the drawing thread, where llvmpipe rasterises too
// (LP_NUM_THREADS=0): the update, RenderView (traversal, sort and the GL calls) and the
// glFinish wait. Counters per frame: cpu_share_ms, the engine's own part without GL (the
// scene update and a traversal into the render queue, timed apart from the frame; the
// queue's sort runs inside RenderView and is not in it); traverse_ms, that traversal;
// render_ms, RenderView; finish_ms, the wait for the rasteriser. allocs_per_frame counts
// global operator new and the engine's tracked object allocations.

#include "app/Engine_RenderingApplication.h"
#include "bench/scene/SceneBenchCounters.h"
#include "bench/scene/SceneBenchScenes.h"
#include "bench/scene/SceneBenchStage.h"
#include "bench/support/ThreadCpuClock.h"
#include "core/Core_Memory.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace SceneBench;
using Clock = BenchSupport::ThreadCpuClock;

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

// The floor of the sprite scene: plain GL drawing the same quads of the same sheet in
// one draw with the engine's look (the mipmapped sheet sampled trilinear, blending,
// alpha test and depth test without depth writes). It sets GL state behind the
// renderer's back, so it runs after the engine's benchmarks.
class FloorSprites {
public:
    explicit FloorSprites(int count)
        : positions_(static_cast<std::size_t>(count) * kVerticesPerSprite), texCoords_(positions_.size())
    {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, kSheetSide, kSheetSide, GL_RGBA, GL_UNSIGNED_BYTE,
                          MakeSheetPixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        for (const GLenum capability : {GL_TEXTURE_2D, GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST}) {
            glEnable(capability);
        }
        glDisable(GL_CULL_FACE);
        // The engine's effects test depth but do not write it. Writing it, as GL does by
        // default, hid the overlapping parts of later sprites behind earlier ones at the same
        // depth: a different picture, and a cheaper one by the fragments it dropped.
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.0f);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kWidth / 2.0, kWidth / 2.0, -kHeight / 2.0, kHeight / 2.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions_.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.data());
    }
    ~FloorSprites() { glDeleteTextures(1, &texture_); }
    FloorSprites(const FloorSprites&) = delete;
    FloorSprites& operator=(const FloorSprites&) = delete;

    // The quads of the frame, each sprite on its animation's cell, then one draw.
    void Draw(int frame)
    {
        const int framesPerCell = static_cast<int>(std::lround(kFrameDelay / kFrameSeconds));
        const float cellUnit = static_cast<float>(kCellSide) / static_cast<float>(kSheetSide);
        const std::size_t count = positions_.size() / kVerticesPerSprite;
        for (std::size_t index = 0; index < count; ++index) {
            const Position position = SpritePosition(static_cast<int>(index), frame);
            const auto column = static_cast<float>((frame / framesPerCell + static_cast<int>(index)) % kCellsPerRow);
            const auto row = static_cast<float>(index % kCellsPerRow);
            for (std::size_t corner = 0; corner < kVerticesPerSprite; ++corner) {
                const Corner& c = kCorners[corner];
                positions_[index * kVerticesPerSprite + corner] = {position.x + c.x * kCellSide,
                                                                   position.y + c.y * kCellSide};
                texCoords_[index * kVerticesPerSprite + corner] = {(column + c.x + 0.5f) * cellUnit,
                                                                   1.0f - (row + 0.5f - c.y) * cellUnit};
            }
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions_.size()));
    }

private:
    struct Corner {
        float x, y;
    };
    static constexpr std::size_t kVerticesPerSprite = 6;
    static constexpr Corner kCorners[kVerticesPerSprite] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                                            {0.5f, 0.5f},   {-0.5f, 0.5f}, {-0.5f, -0.5f}};
    GLuint texture_ = 0;
    std::vector<Corner> positions_;
    std::vector<Corner> texCoords_;
};

void Floor(benchmark::State& state)
{
    Application();
    FloorSprites floor(static_cast<int>(state.range(0)));
    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        floor.Draw(warm);
        glFinish();
    }
    AllocationWindow allocations;
    int frame = kWarmUpFrames;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        floor.Draw(frame++);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    allocations.Report(state);
}

} // namespace

BENCHMARK(Sprites)->Name("Quivala/Sprites")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Glyphs)->Name("Quivala/Glyphs")->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Particles)->Name("Quivala/Particles")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Floor)->Name("Floor/Sprites")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
