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
#include "core/Core_Memory.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_FontFile.h"
#include "engine/Engine_ParticleSystem.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_Text.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"
#include "renderer/Renderer_TextureManager.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace SceneBench;
using Clock = std::chrono::steady_clock;

Engine::RenderingApplication& Application()
{
    static Engine::RenderingApplication application(Engine::ApplicationSettings(kWidth, kHeight));
    return application;
}

// The generated images and font, written once into a folder of their own.
class Resources {
public:
    Resources() : folder_(std::filesystem::temp_directory_path() / "quivala_scene_bench")
    {
        std::filesystem::create_directories(folder_);
        WritePng("sheet.png", kSheetSide, MakeSheetPixels());
        WritePng("particle.png", kParticleSide, MakeParticlePixels());
        WriteFont();
    }
    ~Resources() { std::filesystem::remove_all(folder_); }

    std::string PathOf(const char* name) const { return (folder_ / name).string(); }

private:
    void WritePng(const char* name, int side, const std::vector<std::uint8_t>& pixels) const
    {
        stbi_write_png(PathOf(name).c_str(), side, side, 4, pixels.data(), side * 4);
    }

    // 96 cells of 16 texels, ten to a row, each an opaque block a little smaller than the cell.
    void WriteFont() const
    {
        constexpr int side = 256;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4, 0);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const bool ink = x < 160 && y < 160 && x % kFontCell >= 2 && x % kFontCell < 12 && y % kFontCell >= 3;
                std::fill_n(pixels.begin() + (static_cast<std::ptrdiff_t>(y) * side + x) * 4, 4, ink ? 255 : 0);
            }
        }
        WritePng("font.png", side, pixels);
        Engine::FontMetrics metrics;
        metrics.header[Engine::FontMetrics::kCellSize] = kFontCell;
        metrics.header[Engine::FontMetrics::kLineHeight] = kFontCell;
        for (Engine::FontGlyph& glyph : metrics.glyphs) {
            glyph.width = 10;
            glyph.advance = 11;
            glyph.height = 13;
        }
        const std::vector<std::uint8_t> bytes = Engine::EncodeFontFile(metrics, u"Bench");
        std::ofstream(PathOf("font.fbf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path folder_;
};

const Resources& GetResources()
{
    static const Resources resources;
    return resources;
}

// A texture of the generated resources from the application's texture cache.
Core::SmartPointer<Renderer::ITexture> LoadTexture(const char* name)
{
    Application();
    return Renderer::GetTextureManager()->GetTexture(GetResources().PathOf(name), true);
}

void CountTrackedAllocation(void*, std::uint32_t, const char*, int)
{
    BenchSupport::CountAllocation();
}

// The scene graph with the camera and viewport of every scene; a scene adds its nodes
// and changes them before each frame.
class SceneRun {
public:
    SceneRun()
    {
        Application();
        scene_ = new Engine::SceneGraph(*Application().GetRenderer());
        scene_->SetPassCount(1);
        scene_->SetPassIndex(0);
        const float distance = static_cast<float>(kHeight) / (2.0f * std::tan(std::numbers::pi_v<float> / 8.0f));
        camera_ = new Engine::Camera(45.0f, 1.0f, 10000.0f);
        AddGroup(0.0f, 0.0f, distance)->AddChild(camera_);
        viewport_ = new Engine::Viewport(0, 0, kWidth, kHeight);
        viewport_->SetClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }

    Core::SmartPointer<Engine::TransformationGroup> AddGroup(float x, float y, float z = 0.0f)
    {
        Core::SmartPointer<Engine::TransformationGroup> group(new Engine::TransformationGroup());
        group->SetTransform(Math::Matrix4x4::Translation(x, y, z));
        scene_->AddChild(group);
        return group;
    }

    // Runs the warm-up frames, then one measured frame per iteration. The frame is the
    // update, RenderView (its traversal, the sort and the GL calls) and the glFinish
    // wait; the extra traversal into the queue is timed apart for the engine's share.
    template <class Change>
    void Run(benchmark::State& state, Change change)
    {
        for (int warm = 0; warm < kWarmUpFrames; ++warm) {
            Frame(change, warm);
        }
        Core::SetAllocationHook(&CountTrackedAllocation);
        AllocationWindow allocations;
        Durations total;
        int frame = kWarmUpFrames;
        for (auto _ : state) {
            const Durations frameDurations = MeasuredFrame(change, frame++);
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

private:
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

    template <class Change>
    Durations MeasuredFrame(Change& change, int frame)
    {
        auto seconds = [](Clock::time_point from, Clock::time_point to) {
            return std::chrono::duration<double>(to - from).count();
        };
        const Clock::time_point start = Clock::now();
        Update(change, frame);
        const Clock::time_point updated = Clock::now();
        Traverse();
        const Clock::time_point traversed = Clock::now();
        scene_->RenderView(camera_, viewport_);
        const Clock::time_point rendered = Clock::now();
        glFinish();
        const Clock::time_point finished = Clock::now();
        return {seconds(start, updated), seconds(updated, traversed), seconds(traversed, rendered),
                seconds(rendered, finished)};
    }

    template <class Change>
    void Frame(Change& change, int frame)
    {
        Update(change, frame);
        Draw();
    }

    template <class Change>
    void Update(Change& change, int frame)
    {
        change(frame);
        scene_->UpdateScene(kFrameSeconds);
    }

    // The traversal of a pass into the queue, then the queue emptied, without drawing.
    void Traverse()
    {
        scene_->Submit(scene_->GetFrustum());
        scene_->GetRenderQueue().Clear();
    }

    void Draw()
    {
        scene_->RenderView(camera_, viewport_);
        glFinish();
    }

    Core::SmartPointer<Engine::SceneGraph> scene_;
    Core::SmartPointer<Engine::Camera> camera_;
    Core::SmartPointer<Engine::Viewport> viewport_;
};

void Sprites(benchmark::State& state)
{
    const Core::SmartPointer<Renderer::ITexture> sheet = LoadTexture("sheet.png");
    // One looping animation per row of the sheet, each over the row's cells.
    std::vector<Core::SmartPointer<Engine::SpriteAnimation>> animations;
    for (int row = 0; row < kCellsPerRow; ++row) {
        std::vector<Engine::SpriteAnimation::Frame> frames;
        for (int column = 0; column < kCellsPerRow; ++column) {
            frames.push_back({column, row, kFrameDelay});
        }
        animations.push_back(new Engine::SpriteAnimation(sheet, kCellSide, kCellSide, frames));
    }
    SceneRun run;
    std::vector<Core::SmartPointer<Engine::TransformationGroup>> groups;
    for (int index = 0; index < state.range(0); ++index) {
        Core::SmartPointer<Engine::Sprite> sprite(new Engine::Sprite({animations[index % kCellsPerRow]}));
        sprite->Play(true);
        groups.push_back(run.AddGroup(0.0f, 0.0f));
        groups.back()->AddChild(sprite);
    }
    run.Run(state, [&](int frame) {
        for (std::size_t index = 0; index < groups.size(); ++index) {
            const Position position = SpritePosition(static_cast<int>(index), frame);
            groups[index]->SetTransform(Math::Matrix4x4::Translation(position.x, position.y, 0.0f));
        }
    });
}

void Glyphs(benchmark::State& state)
{
    SceneRun run;
    const Core::SmartPointer<Engine::BitmapFont> font(new Engine::BitmapFont(GetResources().PathOf("font")));
    for (int index = 0; index < state.range(0) / kCharactersPerText; ++index) {
        Core::SmartPointer<Engine::Text> text(new Engine::Text(MakeLine(index).c_str()));
        text->SetFont(font);
        const Position position = TextPosition(index);
        run.AddGroup(position.x, position.y)->AddChild(text);
    }
    run.Run(state, [](int) {});
}

void Particles(benchmark::State& state)
{
    const Core::SmartPointer<Renderer::ITexture> texture = LoadTexture("particle.png");
    SceneRun run;
    const auto count = static_cast<std::uint32_t>(state.range(0));
    Core::SmartPointer<Engine::ParticleSystem> system(new Engine::ParticleSystem(texture, count));
    system->SetBoundingSize(static_cast<float>(kWidth));
    run.AddGroup(0.0f, 0.0f)->AddChild(system);
    Engine::ParticleSystem::Particle* particles = system->GetParticles();
    run.Run(state, [&](int frame) {
        for (std::uint32_t index = 0; index < count; ++index) {
            const ParticleState p = ParticleAt(static_cast<int>(index), frame);
            particles[index] = {p.x, p.y, 0.0f, p.size, p.size, p.angle, p.r, p.g, p.b, p.a};
        }
    });
}

} // namespace

BENCHMARK(Sprites)->Name("Quivala/Sprites")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Glyphs)->Name("Quivala/Glyphs")->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Particles)->Name("Quivala/Particles")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
