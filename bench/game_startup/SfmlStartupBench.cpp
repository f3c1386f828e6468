// The floor of the game's start-up: SFML 2.5 opening an 800 x 600 window and
// presenting one frame of the game's background picture, with glFinish. One window
// per process run.

#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>

namespace {

void OpenWindowAndPresentBackground(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sf::RenderWindow window(sf::VideoMode(800, 600), "start-up floor (SFML)", sf::Style::Titlebar);
        sf::Texture texture;
        texture.loadFromFile(BACKGROUND_IMAGE);
        sf::Sprite background(texture);
        window.clear(sf::Color::Black);
        window.draw(background);
        window.display();
        glFinish();
        const double milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(milliseconds / 1000.0);
        state.counters["startup_ms"] = milliseconds;
    }
}

} // namespace

BENCHMARK(OpenWindowAndPresentBackground)->Name("SFML/Startup")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
