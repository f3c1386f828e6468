// Frames of the GUI on a real 800 x 600 window (Xvfb and Mesa's llvmpipe): one form
// filling the window holds N captioned buttons (GuiBenchScene.h). A frame is the HUD's
// Update (every control's events, layout and refills into the render queue) and its
// Draw, which ends with glFinish so the GL work is counted.
//
// Time is the frame. Counters per frame: update_ms, draw_ms, screen_objects (queued
// and drawn), allocs_per_frame (global operator new and the engine's tracked object
// allocations). With SFML 2.5 installed, SfmlButtons.cpp adds the same buttons drawn
// by SFML into an sf::RenderTexture.

#include "app/Engine_RenderingApplication.h"
#include "bench/gui/GuiBenchScene.h"
#include "bench/support/AllocationCounter.h"
#include "core/Core_Memory.h"
#include "core/Core_MemoryFile.h"
#include "engine/Engine_FontFile.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Internal_RenderQueue.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_SkinTable.h"
#include "pal/PAL_Path.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <GL/gl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace GuiBench;
using Clock = std::chrono::steady_clock;

Engine::RenderingApplication& Application()
{
    static Engine::RenderingApplication application(Engine::ApplicationSettings(kWidth, kHeight));
    return application;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& pixels)
{
    std::filesystem::create_directories(path.parent_path());
    stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4);
}

std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t grey)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, grey);
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    return pixels;
}

// A skin table of `records` cells of kSkinCell texels side by side, and its picture.
void WriteSkin(const std::filesystem::path& folder, const char* name, int records)
{
    Core::MemoryFile table;
    table << static_cast<std::int32_t>(records);
    const auto cell = static_cast<float>(kSkinCell);
    const auto border = static_cast<float>(kSkinBorder);
    for (int record = 0; record < records; ++record) {
        table << GUI::SkinRecord{cell * static_cast<float>(record), 0.0f, cell, cell, border, cell - border, border,
                                 cell - border};
    }
    WriteBytes(folder / name / (std::string(name) + ".gui"), {table.GetData(), table.GetData() + table.GetSize()});
    WritePng(folder / name / (std::string(name) + ".png"), kSkinCell * records, kSkinCell,
             Solid(kSkinCell * records, kSkinCell, 200));
}

// The GUI's default skins, picture and font beside the executable, where the GUI looks.
void WriteResources()
{
    const std::filesystem::path resources = std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources";
    WriteSkin(resources / "Skins", "DefaultFormSkin", 7);
    WriteSkin(resources / "Skins", "DefaultButtonSkin", 5);
    WritePng(resources / "Skins" / "Gray.png", 8, 8, Solid(8, 8, 128));
    WritePng(resources / "Skins" / "Overlays" / "ComboDown.png", 16, 16, Solid(16, 16, 255));
    WritePng(resources / "Skins" / "Overlays" / "ComboDownDisabled.png", 16, 16, Solid(16, 16, 90));
    Engine::FontMetrics metrics;
    metrics.header[Engine::FontMetrics::kCellSize] = 16;
    metrics.header[Engine::FontMetrics::kLineHeight] = 16;
    for (Engine::FontGlyph& glyph : metrics.glyphs) {
        glyph.width = 6;
        glyph.advance = 7;
        glyph.height = 12;
    }
    const std::filesystem::path font = resources / "Fonts" / "DefaultFont" / "DefaultFont";
    WriteBytes(font.string() + ".fbf", Engine::EncodeFontFile(metrics, u"Bench"));
    WritePng(font.string() + ".png", 256, 256, Solid(256, 256, 255));
}

void CountTrackedAllocation(void*, std::uint32_t, const char*, int)
{
    BenchSupport::CountAllocation();
}

// The window, its scene graph (for the render queue) and one HUD for all benchmarks.
struct Gui {
    Gui()
    {
        Application();
        WriteResources();
        scene = new Engine::SceneGraph(*Application().GetRenderer());
        hud = std::make_unique<GUI::HUD>();
    }
    Core::SmartPointer<Engine::SceneGraph> scene;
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
    Core::SmartPointer<GUI::Form> form = new GUI::Form();
    form->SetControlSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    for (int index = 0; index < state.range(0); ++index) {
        Core::SmartPointer<GUI::Button> button = new GUI::Button();
        button->SetControlSize({kButtonWidth, kButtonHeight});
        button->SetPosition(ButtonX(index), ButtonY(index));
        button->SetText(Caption(index));
        form->AddControl(button.Get());
    }
    hud.AddForm(form.Get());
    auto frame = [&hud] {
        hud.Update(1.0f / 60.0f);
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
BENCHMARK(GuiBench::SfmlButtons)->Name("SFML/Buttons")->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
