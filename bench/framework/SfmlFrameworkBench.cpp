// The sprites of framework_bench drawn by SFML 2.5, the engine's peer: N sprites of the
// same sheet at the same places, showing the same cells, into an 800 x 600 window.
// Every frame ends with glFinish and is timed by the drawing thread's CPU, as on the
// engine's side. There is no world to step:
// the sprites bounce by a closed form.

#include "bench/framework/FrameworkBenchScene.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/ThreadCpuClock.h"

#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <vector>

namespace {

using namespace FrameworkBench;
using Clock = BenchSupport::ThreadCpuClock;

sf::RenderWindow& Window()
{
    static sf::RenderWindow window(sf::VideoMode(kWidth, kHeight), "framework bench (SFML)", sf::Style::Titlebar);
    return window;
}

void Sprites(benchmark::State& state)
{
    sf::Image image;
    image.create(kSheetWidth, kCellSide, MakeSheetPixels().data());
    sf::Texture sheet;
    sheet.loadFromImage(image);
    const auto count = static_cast<int>(state.range(0));
    std::vector<sf::Sprite> sprites(static_cast<std::size_t>(count), sf::Sprite(sheet));
    for (sf::Sprite& sprite : sprites) {
        sprite.setOrigin(kCellSide / 2.0f, kCellSide / 2.0f);
    }
    sf::RenderWindow& window = Window();
    window.setActive(true);
    const int framesPerCell = static_cast<int>(kFrameDelay / kFrameSeconds + 0.5f);
    auto drawFrame = [&](int frame) {
        const float t = static_cast<float>(frame) * kFrameSeconds;
        window.clear(sf::Color(64, 64, 64));
        for (int i = 0; i < count; ++i) {
            const Motion start = StartOf(i);
            sf::Sprite& sprite = sprites[static_cast<std::size_t>(i)];
            sprite.setTextureRect({(frame / framesPerCell % kFrames) * kCellSide, 0, kCellSide, kCellSide});
            sprite.setPosition(kWidth / 2.0f + Bounce(start.x, start.vx, t, kWallX),
                               kHeight / 2.0f - Bounce(start.y, start.vy, t, kWallY));
            window.draw(sprite);
        }
        glFinish();
    };
    int frame = 0;
    for (; frame < kWarmUpFrames; ++frame) {
        drawFrame(frame);
    }
    const std::size_t allocationsBefore = BenchSupport::GetAllocationCount();
    double drawing = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        drawFrame(frame++);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        drawing += seconds;
        state.SetIterationTime(seconds);
        window.display();
    }
    const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["draw_ms"] = drawing * 1000.0 / frames;
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::GetAllocationCount() - allocationsBefore) / frames;
}

BENCHMARK(Sprites)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
