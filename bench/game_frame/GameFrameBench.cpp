// game_frame_bench: one frame of the game's real Game level (the real factory and
// classes, a fixed random seed, 1/60 s per frame) on an 800 x 600 window, under
// bench/game_frame/run.sh on Xvfb and Mesa's llvmpipe.
//
// The scene: the countdown is played out, the emitter template and every spawned
// emitter are removed (so nothing fires or spawns while measuring), and N bullets
// cloned from the template "masterdot" are spread over the field, dots and circles
// alternating, drifting slowly and away from the player, who stays in the bottom
// right corner under the pointer. The 150th clone starts bullet time, which then
// runs through the 150 measured frames.
//
// A frame is the game's own pipeline without the screen machine (which would leave
// the level), timed in parts:
// - input: the mouse and keyboard polls and the HUD's update;
// - level: the level pass and the two object passes before physics (name lookups
//   counted);
// - physics: PhysicsEngine::Update plus PostCollisionUpdate (contacts and solver);
// - collision: the collision pass;
// - scene: the objects' transforms and the scene graph's update;
// - queue: the traversal that fills the render queue for viewport 0's camera (the
//   queue is emptied again, the drawing below fills it anew);
// - draw: the viewports drawn, the HUD, glFinish (the GL side, reported apart).
// Times are the main thread's CPU time. cpu_ms is input + level + physics + collision +
// scene + queue, with its median.
// allocs_per_frame counts heap allocations (global operator new, new pool chunks,
// tracked objects too large for the pool); no bullet is cloned while measuring.

#include "bench/support/AllocationCounter.h"
#include "bench/support/PoolAllocations.h"
#include "bench/support/ThreadCpuClock.h"
#include "collision/Collision_Engine.h"
#include "core/Core_Memory.h"
#include "core/Core_PoolAllocator.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_SceneGraph.h"
#include "game/RVN_Bullet.h"
#include "game/RVN_Emitter.h"
#include "game/RVN_Mastermind.h"
#include "game/RVN_MyGame.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_NameLookups.h"
#include "zorvex/Zorvex_Viewport.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// The main thread's CPU time (llvmpipe draws on it too, LP_NUM_THREADS=0).
using Clock = BenchSupport::ThreadCpuClock;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::uint32_t kGameLevel = 4;
constexpr std::uint32_t kSeed = 1234;
constexpr int kMeasuredFrames = 150;  // inside bullet time's 180
constexpr int kCountdownLimit = 400;

enum Part { kInput, kLevel, kPhysics, kCollision, kScene, kQueue, kDraw, kPartCount };
constexpr std::array<const char*, kPartCount> kPartNames = {"input_ms", "level_ms", "physics_ms", "collision_ms",
                                                            "scene_ms", "queue_ms", "draw_ms"};

using Durations = std::array<double, kPartCount>;

double SecondsSince(Clock::time_point& start)
{
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - start).count();
    start = now;
    return seconds;
}

Zorvex::Layer& PlayingField(MyGame& game)
{
    return *game.GetCurrentLevel()->GetLayer(1);
}

template <class T>
void DestroyAll(MyGame& game, const char* name)
{
    std::vector<Zorvex::GameObject*> objects;
    PlayingField(game).GetGameObjectsByName(name, objects);
    for (Zorvex::GameObject* object : objects) {
        if (dynamic_cast<T*>(object) != nullptr) {
            object->Destroy();
        }
    }
}

// N bullets on a grid over the left and middle of the field, each drifting at most
// 1 unit per frame (speed 4 at the physics scale 15), dots and circles alternating.
void FillWithBullets(MyGame& game, int count)
{
    auto* bulletTemplate = Zorvex::FindObjectByName<Bullet>("masterdot");
    const int columns = 30;
    for (int index = 0; index < count; ++index) {
        auto* bullet = static_cast<Bullet*>(bulletTemplate->Clone());
        const int column = index % columns;
        const int row = index / columns;
        bullet->SetPosition(-220.0f + 12.0f * static_cast<float>(column), 120.0f - 12.0f * static_cast<float>(row % 20));
        const float angle = static_cast<float>(index) * 2.39996f;
        bullet->SetVelocity(Math::Vector2D(4.0f * std::cos(angle), 4.0f * std::sin(angle)));
        bullet->SetKind(index % 2);
        bullet->SetName("slavedot");
        PlayingField(game).AddGameObject(bullet, false, nullptr);
    }
}

// Everything of UpdateFrame but the screen machine, timed in parts; then the drawing.
Durations RunFrame(MyGame& game)
{
    Durations durations{};
    game.BeginFrame();
    Clock::time_point mark = Clock::now();
    game.GetMouse()->Update();
    game.GetKeyboard()->Update();
    game.GetHUD()->Update(kFrameSeconds);
    durations[kInput] = SecondsSince(mark);
    Zorvex::Level& level = *game.GetCurrentLevel();
    level.UpdateLevel(kFrameSeconds);
    level.PrePhysicsPass1(kFrameSeconds);
    level.PrePhysicsPass2(kFrameSeconds);
    durations[kLevel] = SecondsSince(mark);
    game.GetPhysicsEngine()->Update(kFrameSeconds);
    durations[kPhysics] = SecondsSince(mark);
    game.GetCollisionEngine()->Update(kFrameSeconds);
    durations[kCollision] = SecondsSince(mark);
    game.GetPhysicsEngine()->PostCollisionUpdate(kFrameSeconds);
    durations[kPhysics] += SecondsSince(mark);
    level.TransformPass();
    game.GetSceneGraph()->UpdateScene(kFrameSeconds);
    durations[kScene] = SecondsSince(mark);
    Engine::SceneGraph& scene = *game.GetSceneGraph();
    const Core::SmartPointer<Engine::Camera>& camera = level.GetViewport(0)->GetCamera()->GetEngineCamera();
    scene.GetRenderQueue().SetCamera(camera);
    scene.Submit(camera->GetFrustum());
    scene.GetRenderQueue().Clear();
    durations[kQueue] = SecondsSince(mark);
    level.Render(kFrameSeconds);
    game.GetHUD()->Draw();
    glFinish();
    durations[kDraw] = SecondsSince(mark);
    game.EndFrame();
    return durations;
}

// The Game level made by the game's first frame, its countdown played out, then the
// emitters gone and the bullets placed; one frame lets them start.
Core::SmartPointer<MyGame> StartScene(int bullets)
{
    MyLevelFactory::SetRandomSeedForTests(kSeed);
    Core::SmartPointer<MyGame> game(
        QEL_NEW MyGame(QEL_NEW MyLevelFactory(), Engine::ApplicationSettings(800, 600), kGameLevel));
    game->GetHUD()->SetCursorVisible(false);
    game->SetFixedFrameRate(false);
    game->SetVSync(false);
    // The bottom right corner: the player waits there, away from the bullets.
    game->GetMouse()->SetPosition(799, 1);
    game->Update();
    auto* director = Zorvex::FindObjectByName<Mastermind>("mastermind");
    for (int frame = 0; frame < kCountdownLimit && !director->IsStarted(); ++frame) {
        RunFrame(*game);
    }
    DestroyAll<Emitter>(*game, "masteremitter");
    DestroyAll<Emitter>(*game, "slaveemitter");
    DestroyAll<Bullet>(*game, "slavedot");
    RunFrame(*game);
    FillWithBullets(*game, bullets);
    RunFrame(*game);
    return game;
}

// The sum of every body's coordinates: changes when any step of the simulation
// computes anything differently, so a faster build can be checked against an older one.
double PositionChecksum(MyGame& game)
{
    double sum = 0.0;
    for (const auto& body : game.GetPhysicsEngine()->GetRigidBodyList()) {
        if (body) {
            sum += static_cast<double>(body->GetPosition().x) + 1000.0 * static_cast<double>(body->GetPosition().y);
        }
    }
    return sum;
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void GameFrame(benchmark::State& state)
{
    const Core::SmartPointer<MyGame> game = StartScene(static_cast<int>(state.range(0)));
    const auto* director = Zorvex::FindObjectByName<Mastermind>("mastermind");
    const std::int32_t bulletTimeAtStart = director->GetBulletTime();
    Core::SetAllocationHook(&BenchSupport::CountLargeTrackedAllocation);
    const std::size_t allocationsBefore = BenchSupport::GetAllocationCount();
    const std::uint64_t chunksBefore = BenchSupport::PoolChunks();
    const std::uint64_t lookupsBefore = Zorvex::GetLayerNameLookupCount();
    Durations total{};
    double contacts = 0.0;
    double solverRows = 0.0;
    std::vector<double> cpu;
    cpu.reserve(kMeasuredFrames);
    for (auto _ : state) {
        const Durations frame = RunFrame(*game);
        double frameCpu = 0.0;
        for (int part = 0; part < kPartCount; ++part) {
            total[static_cast<std::size_t>(part)] += frame[static_cast<std::size_t>(part)];
            frameCpu += part != kDraw ? frame[static_cast<std::size_t>(part)] : 0.0;
        }
        cpu.push_back(frameCpu);
        contacts += static_cast<double>(game->GetPhysicsEngine()->GetContacts().size());
        solverRows += static_cast<double>(game->GetPhysicsEngine()->GetSolver().GetRowCount());
        state.SetIterationTime(frameCpu);
    }
    const std::uint64_t lookups = Zorvex::GetLayerNameLookupCount() - lookupsBefore;
    const std::size_t allocations = BenchSupport::GetAllocationCount() - allocationsBefore;
    Core::SetAllocationHook(nullptr);
    const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    for (int part = 0; part < kPartCount; ++part) {
        state.counters[kPartNames[static_cast<std::size_t>(part)]] = total[static_cast<std::size_t>(part)] * 1000.0 / frames;
    }
    double cpuTotal = 0.0;
    for (double frame : cpu) {
        cpuTotal += frame;
    }
    state.counters["cpu_ms"] = cpuTotal * 1000.0 / frames;
    state.counters["cpu_median_ms"] = Median(cpu) * 1000.0;
    state.counters["lookups_per_frame"] = static_cast<double>(lookups) / frames;
    const std::uint64_t newChunks = BenchSupport::PoolChunks() - chunksBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations + newChunks) / frames;
    state.counters["contacts_per_frame"] = contacts / frames;
    state.counters["solver_rows"] = solverRows / frames;
    state.counters["position_checksum"] = PositionChecksum(*game);
    state.counters["live_bullets_end"] = director->GetLiveBullets();
    state.counters["bullet_time_start"] = bulletTimeAtStart;
    state.counters["bullet_time_end"] = director->GetBulletTime();
    game->Exit();
    MyLevelFactory::SetRandomSeedForTests(std::nullopt);
}

} // namespace

BENCHMARK(GameFrame)
    ->Name("Quivala/GameFrame")
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
