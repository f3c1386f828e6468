// A level of 500 scripted sprites whose "Update" hook makes ten method calls
// ("GetPosition", "SetPosition", "GetRotationAngle", "SetRotationAngle",
// "IsCollidedWithSprite", "GetCurrentFrameIndex", "SetCurrentAnimationIndex",
// "GetOpacity", "SetOpacity" and the layer's "GetGameObjectsCount"): the hooks of one
// frame through the installed tables, beside the same ten operations called from C++
// on every sprite. One iteration is one frame of the 500 sprites; heap allocations are
// counted per frame once steady. Needs an X display (xvfb-run).

#include "bench/support/AllocationCounter.h"
#include "pal/PAL_Path.h"
#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_LevelFactory.h"
#include "zorvex/Zorvex_Sprite.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int kSprites = 500;
constexpr int kWarmUpFrames = 10;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kScriptName = "bench_sprite.lua";

constexpr const char* kScript = R"(
function OnStart() layer = self:GetLayer() end
function Update(dt)
    local position = self:GetPosition()
    self:SetPosition(position.X + 1, position.Y)
    self:SetRotationAngle(self:GetRotationAngle() + 1)
    local hit = self:IsCollidedWithSprite("other", false)
    local frame = self:GetCurrentFrameIndex()
    self:SetCurrentAnimationIndex(0)
    self:SetOpacity(self:GetOpacity())
    local count = layer:GetGameObjectsCount()
end
)";

class OneLevelFactory : public Zorvex::LevelFactory {
public:
    std::int32_t GetLevelsCount() override { return 1; }
    Zorvex::Level* CreateLevel(std::int32_t) override
    {
        auto* level = QEL_NEW Zorvex::Level();
        level->AddLayer(QEL_NEW Zorvex::Layer(0.0f));
        return level;
    }
    void OnLevelCreated(Zorvex::Level*) override {}
    void Reset() override {}
    bool GetLevelIndex(const Core::String&, std::int32_t&) override { return false; }
};

// The game on its level with the sprites live in its layer, scripted or not.
class SpriteWorld {
public:
    explicit SpriteWorld(bool scripted)
    {
        game_ = QEL_NEW Zorvex::Game(QEL_NEW OneLevelFactory(), Engine::ApplicationSettings(800, 600), 0);
        game_->EnableScripts();
        game_->Update();
        const std::filesystem::path folder = std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / kScriptName, std::ios::binary) << kScript;
        layer_ = game_->GetCurrentLevel()->GetLayer(0);
        for (int i = 0; i < kSprites; ++i) {
            auto* sprite = scripted ? QEL_NEW Zorvex::Sprite(Lua::GetGlobalState()) : QEL_NEW Zorvex::Sprite();
            sprite->InitAnimations({Core::SmartPointer<Zorvex::SpriteAnimation>(
                QEL_NEW Zorvex::SpriteAnimation(Core::String("missing.png"), 1, 1, 1, 0.1f))});
            if (scripted) {
                sprite->SetScript(kScriptName);
                sprite->RunScript(false);
            }
            layer_->AddGameObject(sprite);
            sprites_.push_back(sprite);
        }
        layer_->Update(kFrame); // the sprites go live and start
        std::filesystem::remove(folder / kScriptName);
    }
    ~SpriteWorld() { game_->Exit(); }

    const std::vector<Zorvex::Sprite*>& Sprites() const { return sprites_; }
    Zorvex::Layer& GetLayer() const { return *layer_; }

private:
    Core::SmartPointer<Zorvex::Game> game_;
    Zorvex::Layer* layer_ = nullptr;
    std::vector<Zorvex::Sprite*> sprites_;
};

template <class Frame>
void RunFrames(benchmark::State& state, Frame frame)
{
    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        frame();
    }
    const std::size_t before = BenchSupport::GetAllocationCount();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::GetAllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSprites);
}

// The scripts' part of a frame: every sprite's "Update" hook.
void ScriptedSpritesFrame(benchmark::State& state)
{
    SpriteWorld world(true);
    RunFrames(state, [&world] {
        for (Zorvex::Sprite* sprite : world.Sprites()) {
            sprite->Update(kFrame);
        }
    });
}

// The same ten operations from C++.
void NativeSpritesFrame(benchmark::State& state)
{
    SpriteWorld world(false);
    const Core::String other("other");
    std::int64_t sink = 0;
    RunFrames(state, [&] {
        for (Zorvex::Sprite* sprite : world.Sprites()) {
            const Math::Vector2D position = sprite->GetPosition();
            sprite->SetPosition(position.x + 1.0f, position.y);
            sprite->SetRotationAngle(sprite->GetRotationAngle() + 1.0f);
            sink += sprite->GetCollisionResults().IsCollidedWithSprite(other, false) ? 1 : 0;
            sink += sprite->GetCurrentFrameIndex();
            sprite->SetCurrentAnimationIndex(0, false);
            sprite->SetOpacity(sprite->GetOpacity());
            sink += world.GetLayer().GetGameObjectsCount();
        }
        benchmark::DoNotOptimize(sink);
    });
}

BENCHMARK(ScriptedSpritesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(NativeSpritesFrame)->Unit(benchmark::kMicrosecond);

} // namespace
