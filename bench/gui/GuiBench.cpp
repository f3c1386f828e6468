// Frames of the GUI on a real 800 x 600 window (Xvfb and Mesa's llvmpipe): one form
// filling the window holds N captioned buttons (GuiBenchScene.h). A frame is the HUD's
// Update (every control's events, layout and refills into the render queue), then the
// window cleared and the HUD's Draw, which ends with glFinish so the GL work is counted.
//
// Time is the frame's CPU time on the drawing thread, where llvmpipe rasterises too
// (LP_NUM_THREADS=0), so that other processes of a loaded machine are not counted.
// Counters per frame: update_ms, draw_ms (the clear, Draw and glFinish), screen_objects
// (queued and drawn), allocs_per_frame (global operator new and the engine's tracked
// object allocations). With SFML 2.5 installed, SfmlButtons.cpp adds the same form and
// buttons drawn by SFML into an sf::RenderTexture.

#include "app/Engine_RenderingApplication.h"
#include "bench/gui/GuiBenchResources.h"
#include "bench/gui/GuiBenchScene.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/ThreadCpuClock.h"
#include "core/Core_Memory.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_Viewport.h"
#include "engine/Internal_RenderQueue.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace GuiBench;
using Clock = BenchSupport::ThreadCpuClock;

Engine::RenderingApplication& Application()
{
    static Engine::RenderingApplication application(Engine::ApplicationSettings(kWidth, kHeight));
    return application;
}

void CountTrackedAllocation(void*, std::uint32_t, const char*, int)
{
    BenchSupport::CountAllocation();
}

// The window, its scene graph (for the render queue), one HUD for all benchmarks and a
// viewport over the whole window to clear it.
struct Gui {
    Gui()
    {
        Application();
        WriteResources();
        scene = new Engine::SceneGraph(*Application().GetRenderer());
        hud = std::make_unique<GUI::HUD>();
        window = new Engine::Viewport(0, 0, kWidth, kHeight);
        window->SetClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // Colour, depth and stencil of the whole window, as a level's viewport clears them
    // before every frame: the GUI tests depth, and against a depth buffer never cleared
    // it drew nothing.
    void ClearWindow()
    {
        Renderer::IRenderer& renderer = *Application().GetRenderer();
        window->Begin(renderer);
        window->ClearAll(renderer);
        window->End(renderer);
    }
    Core::SmartPointer<Engine::SceneGraph> scene;
    Core::SmartPointer<Engine::Viewport> window;
    std::unique_ptr<GUI::HUD> hud;
};

Gui& GetGui()
{
    static Gui gui;
    return gui;
}

void Buttons(benchmark::State& state)
{
    GUI::HUD& hud = *GetGui().hud;
    Core::SmartPointer<GUI::Form> form = MakeButtonForm(static_cast<int>(state.range(0)));
    hud.AddForm(form.Get());
    Gui& gui = GetGui();
    auto frame = [&hud, &gui] {
        hud.Update(1.0f / 60.0f);
        gui.ClearWindow();
        hud.Draw();
        glFinish();
    };
    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        frame();
    }
    Core::SetAllocationHook(&CountTrackedAllocation);
    const std::size_t allocationsBefore = BenchSupport::GetAllocationCount();
    double update = 0.0;
    double draw = 0.0;
    double screenObjects = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        hud.Update(1.0f / 60.0f);
        const Clock::time_point updated = Clock::now();
        screenObjects += static_cast<double>(Engine::RenderQueue::Get()->GetCounts().screenObjects);
        gui.ClearWindow();
        hud.Draw();
        glFinish();
        const Clock::time_point drawn = Clock::now();
        update += std::chrono::duration<double>(updated - start).count();
        draw += std::chrono::duration<double>(drawn - updated).count();
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
    }
    Core::SetAllocationHook(nullptr);
    const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::GetAllocationCount() - allocationsBefore) / frames;
    state.counters["update_ms"] = update * 1000.0 / frames;
    state.counters["draw_ms"] = draw * 1000.0 / frames;
    state.counters["screen_objects"] = screenObjects / frames;
    hud.Clear();
}

} // namespace

BENCHMARK(Buttons)->Name("Quivala/Buttons")->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef QUIVALA_GUI_BENCH_SFML
BENCHMARK(GuiBench::SfmlButtons)->Name("SFML/Buttons")->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
