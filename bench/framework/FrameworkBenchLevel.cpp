#include "bench/framework/FrameworkBenchLevel.h"

#include "bench/framework/FrameworkBenchScene.h"
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicObject.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_LevelFactory.h"
#include "zorvex/Zorvex_NameLookups.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Viewport.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace FrameworkBench {

namespace {

constexpr float kCameraDepth = 724.264f;
constexpr std::uint8_t kWallGroup = 0;
constexpr std::uint8_t kSpriteGroup = 1;
constexpr std::uint8_t kGeometric = 1; // collision type: tested by their shapes, not only their rectangles

// The sheet and the walls' static-collision file, written once into a folder of the process's
// own: test programs and benchmarks that run at once each write and remove theirs.
class Resources {
public:
    Resources()
        : folder_(std::filesystem::temp_directory_path() / ("quivala_framework_bench_" + std::to_string(getpid())))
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

} // namespace

void WriteResources()
{
    GetResources();
}

// The physics scale is the process's: a game made before this one in the same process may
// have set its own.
BenchGame::BenchGame(std::int32_t sprites)
    : Game(QEL_NEW BenchFactory(sprites), Engine::ApplicationSettings(kWidth, kHeight), 0)
{
    Physics2D::PhysicsEngine::SetScale(1.0f);
}

bool BenchGame::GetContactProperties(Zorvex::GameObject*, Zorvex::GameObject* other, float& restitution,
                                     float& friction)
{
    restitution = 1.0f;
    friction = 0.0f;
    return other == nullptr;
}

} // namespace FrameworkBench
