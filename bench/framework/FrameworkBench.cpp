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
// and the drawing (clear, viewports, HUD, then glFinish). Counters per frame:
// world_ms and world_median_ms, draw_ms, allocs_per_frame (heap allocations: global operator new, new pool
// chunks and tracked objects too large for the pool; objects drawn from chunks the pool
// already has are not counted);
// first_frame_ms, the time from constructing the game to its first drawn frame.

#include "bench/framework/FrameworkBenchScene.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/PoolAllocations.h"
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "core/Core_Memory.h"
#include "core/Core_PoolAllocator.h"
#include "engine/Engine_SceneGraph.h"
#include "gui/Gui_HUD.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sprite.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace FrameworkBench;
using Clock = std::chrono::steady_clock;

constexpr float kCameraDepth = 724.264f;
constexpr std::uint8_t kWallGroup = 0;
constexpr std::uint8_t kSpriteGroup = 1;
constexpr std::uint8_t kGeometric = 1; // collision type: tested by their shapes, not only their rectangles

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The sheet and the walls' static-collision file, written once into a folder of their own.
class Resources {
public:
    Resources() : folder_(std::filesystem::temp_directory_path() / "quivala_framework_bench")
    {
        std::filesystem::create_directories(folder_);
        stbi_write_png(PathOf("sheet.png").c_str(), kSheetWidth, kCellSide, 4, MakeSheetPixels().data(),
                       kSheetWidth * 4);
        WriteWalls();
    }
    ~Resources() { std::filesystem::remove_all(folder_); }

    std::string PathOf(const char* name) const { return (folder_ / name).string(); }

private:
    // Four segments around the screen, no circles; every value but the id ends with a comma.
    void WriteWalls() const
    {
        std::ofstream file(PathOf("walls.txt"));
        const float corners[4][2] = {{-kWallX, -kWallY}, {kWallX, -kWallY}, {kWallX, kWallY}, {-kWallX, kWallY}};
        file << "segments 4\n";
        for (int i = 0; i < 4; ++i) {
            const float* a = corners[i];
            const float* b = corners[(i + 1) % 4];
            file << a[0] << ", " << a[1] << ", " << b[0] << ", " << b[1] << ", " << int{kWallGroup} << ", " << i + 1
                 << '\n';
        }
        file << "circles 0\n";
    }

    std::filesystem::path folder_;
};

const Resources& GetResources()
{
    static const Resources resources;
    return resources;
}

// A sprite that looks up two objects by name every frame, as the game's bullets and
// emitters look up the player and the director.
class Mover : public Zorvex::Sprite {
public:
    using Sprite::Sprite;

    void Update(float dt) override
    {
        found_ += Zorvex::FindObjectByName<Zorvex::Sprite>("player") != nullptr ? 1 : 0;
        found_ += GetLayer()->FindObjectByName("camera0") != nullptr ? 1 : 0;
    }

private:
    std::int32_t found_ = 0;
};

// One animation of 7 frames, each with the same circle about the sprite's position (its
// body's centre of mass, so that wall contacts do not turn it).
Collision2D::CollisionActor* MakeActor()
{
    auto* animation = new Collision2D::CollisionAnimation();
    for (int frame = 0; frame < kFrames; ++frame) {
        auto* collisionFrame = new Collision2D::CollisionFrame();
        collisionFrame->AddCollisionCircle(Math::Point2D(), kCollisionRadius, 1, false);
        collisionFrame->SetBoundingRectangle(
            Collision2D::QelRect(kCollisionRadius, -kCollisionRadius, kCollisionRadius, -kCollisionRadius), false);
        animation->AddCollisionFrame(collisionFrame);
    }
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

class BenchFactory : public Zorvex::LevelFactory {
public:
    explicit BenchFactory(std::int32_t sprites) : sprites_(sprites) {}

    std::int32_t GetLevelsCount() override { return 1; }
    Zorvex::Level* CreateLevel(std::int32_t) override
    {
        auto* level = QEL_NEW Zorvex::Level();
        level->SetName("bench");
        auto* hud = QEL_NEW Zorvex::Layer(0.0f);
        hud->SetName("HUD");
        auto* layer1 = QEL_NEW Zorvex::Layer(0.0f);
        layer1->SetName("layer1");
        auto* layer2 = QEL_NEW Zorvex::Layer(kCameraDepth);
        layer2->SetName("layer2");
        level->AddLayer(hud);
        level->AddLayer(layer1);
        level->AddLayer(layer2);

        auto* camera = QEL_NEW Zorvex::Camera(45.0f);
        camera->SetName("camera0");
        layer2->AddGameObject(camera);
        auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, kWidth, kHeight);
        viewport->SetCamera(camera);
        viewport->SetClearColor(Math::Color(0.25f, 0.25f, 0.25f, 1.0f));
        level->AddViewport(viewport);

        layer1->SetCollisionProperties(Math::Vector2D(-kWidth / 2.0f, -kHeight / 2.0f), kWidth, kHeight, 50);
        layer1->ReadInformation_StaticCollision(GetResources().PathOf("walls.txt").c_str());
        AddSprites(*layer1);
        return level;
    }
    void OnLevelCreated(Zorvex::Level*) override {}
    void Reset() override {}
    bool GetLevelIndex(const Core::String&, std::int32_t&) override { return false; }

private:
    void AddSprites(Zorvex::Layer& layer) const
    {
        Zorvex::Game& game = *Zorvex::GetGame();
        game.AddCollisionAssets(MakeActor());
        const Core::SmartPointer<Zorvex::SpriteAnimation> animation(QEL_NEW Zorvex::SpriteAnimation(
            GetResources().PathOf("sheet.png"), kFrames, 1, kFrames, kFrameDelay));
        for (int i = 0; i < sprites_; ++i) {
            auto* sprite = QEL_NEW Mover(animation);
            sprite->SetName(i == 0 ? "player" : "mover");
            const Motion start = StartOf(i);
            sprite->SetPosition(start.x, start.y);
            sprite->Play(true);
            auto* body = new Collision2D::DynamicObject();
            body->SetZCollision(kSpriteGroup);
            body->SetCollisionType(kGeometric);
            body->SetCanCollid(kWallGroup, true);
            sprite->AddCollision(body, layer.GetCollisionId());
            sprite->GetCollisionObject()->AddCollisionData(game.GetCollisionAssets()[0], 0, 0);
            sprite->SetCollisionActorIndex(0);
            sprite->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0);
            sprite->SetVelocity(Math::Vector2D(start.vx, start.vy));
            layer.AddGameObject(sprite);
        }
    }

    std::int32_t sprites_;
};

// Walls bounce sprites without loss; sprites do not stop each other.
class BenchGame : public Zorvex::Game {
public:
    explicit BenchGame(std::int32_t sprites)
        : Game(QEL_NEW BenchFactory(sprites), Engine::ApplicationSettings(kWidth, kHeight), 0)
    {
    }

    bool GetContactProperties(Zorvex::GameObject*, Zorvex::GameObject* other, float& restitution,
                              float& friction) override
    {
        restitution = 1.0f;
        friction = 0.0f;
        return other == nullptr;
    }
};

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
    GetResources();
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
