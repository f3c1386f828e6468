// The game's start-up: the time from constructing the game (what CreateGame does) to
// the end of its first presented frame, with glFinish (and to the end of the second,
// the first that draws the level), then the time of one
// switch to each of the ten levels (the frame that builds it, drawn and finished).
// One game per process run: the benchmark runs once and reports every time as a
// counter in milliseconds. Target: start-up <= 500 ms.

#include "core/Core_Initializer.h"
#include "game/RVN_MyGame.h"
#include "game/levels/RVN_LevelTable.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "zorvex/Zorvex_Level.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void StartupAndLevelSwitches(benchmark::State& state)
{
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Core::SmartPointer<MyGame> game(
            QEL_NEW MyGame(QEL_NEW MyLevelFactory(), Engine::ApplicationSettings(800, 600), 0));
        game->BeginFrame();
        game->Update();
        game->EndFrame();
        glFinish();
        const double startup = MillisecondsSince(start);
        state.SetIterationTime(startup / 1000.0);
        state.counters["startup_ms"] = startup;
        // The first frame makes the level; the second is the first that draws it.
        game->BeginFrame();
        game->Update();
        game->EndFrame();
        glFinish();
        state.counters["first_drawn_frame_ms"] = MillisecondsSince(start);

        for (std::size_t level = 0; level < kLevelCount; ++level) {
            game->GoToLevel(static_cast<std::uint32_t>(level));
            const Clock::time_point switchStart = Clock::now();
            game->UpdateFrame(1.0f / 60.0f);
            glFinish();
            state.counters["switch_" + std::string(kLevelTable[level].name) + "_ms"] = MillisecondsSince(switchStart);
        }
        game->Exit();
    }
}

} // namespace

BENCHMARK(StartupAndLevelSwitches)->Name("Quivala/GameStartup")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Core::Initializer initializer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
