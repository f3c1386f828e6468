// The peer of game_frame_bench: 300 of the game's DOT sprites (its 4 x 4 sheet of 16 x
// 16 cells, the first 6 cells shown in turn) moved and submitted by SFML 2.5 into an
// 800 x 600 window, every frame. submit_ms times the CPU to move and submit them, the
// counterpart of the engine's frame without its GL draws; draw_ms the clear, the
// submission and glFinish, both by the drawing thread's CPU time as on the engine's side.

#include "bench/support/AllocationCounter.h"
#include "bench/support/ThreadCpuClock.h"

#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = BenchSupport::ThreadCpuClock;

constexpr int kCell = 16;
constexpr int kColumns = 4;
constexpr int kDotFrames = 6;
constexpr float kSpeed = 1.0f;  // units per frame, as the engine's bullets drift

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Dots(benchmark::State& state)
{
    sf::RenderWindow window(sf::VideoMode(800, 600), "game frame bench (SFML)", sf::Style::Titlebar);
    sf::Texture sheet;
    sheet.loadFromFile(DOT_IMAGE);
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<sf::Sprite> dots(count, sf::Sprite(sheet));
    std::vector<sf::Vector2f> velocities(count);
    for (std::size_t index = 0; index < count; ++index) {
        const float angle = static_cast<float>(index) * 2.39996f;
        dots[index].setOrigin(kCell / 2.0f, kCell / 2.0f);
        dots[index].setPosition(180.0f + 12.0f * static_cast<float>(index % 30),
                                180.0f + 12.0f * static_cast<float>(index / 30 % 20));
        velocities[index] = {kSpeed * std::cos(angle), kSpeed * std::sin(angle)};
    }
    const std::size_t allocationsBefore = BenchSupport::GetAllocationCount();
    double submitting = 0.0;
    double drawing = 0.0;
    int frame = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        window.clear(sf::Color(64, 64, 64));
        const Clock::time_point submitStart = Clock::now();
        const int cell = frame++ / 5 % kDotFrames;
        for (std::size_t index = 0; index < count; ++index) {
            dots[index].move(velocities[index]);
            dots[index].setTextureRect({cell % kColumns * kCell, cell / kColumns * kCell, kCell, kCell});
            window.draw(dots[index]);
        }
        submitting += Since(submitStart);
        glFinish();
        const double frameSeconds = Since(start);
        drawing += frameSeconds;
        state.SetIterationTime(frameSeconds);
        window.display();
    }
    const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["submit_ms"] = submitting * 1000.0 / frames;
    state.counters["draw_ms"] = drawing * 1000.0 / frames;
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::GetAllocationCount() - allocationsBefore) / frames;
}

} // namespace

BENCHMARK(Dots)->Name("SFML/Dots")->Arg(300)->Iterations(150)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
