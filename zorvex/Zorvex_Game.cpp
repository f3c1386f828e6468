#include "zorvex/Zorvex_Game.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "engine/Engine_SceneGraph.h"
#include "pal/PAL_Path.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Zorvex {

namespace {

Game* currentGame = nullptr;

} // namespace

Game* GetGame()
{
    return currentGame;
}

Collision2D::CollisionEngine* GetGameCollisionEngine()
{
    return currentGame != nullptr ? currentGame->GetCollisionEngine() : nullptr;
}

Physics2D::PhysicsEngine* GetGamePhysicsEngine()
{
    return currentGame != nullptr ? currentGame->GetPhysicsEngine() : nullptr;
}

QelNet* GetGameNetworkEngine()
{
    return currentGame != nullptr ? currentGame->GetNetworkEngine() : nullptr;
}

Game::Game(LevelFactory* levelFactory, const Engine::ApplicationSettings& settings, std::uint32_t startingLevelIndex)
    : Engine::RenderingApplication(settings),
      resolutionWidth_(settings.width),
      resolutionHeight_(settings.height)
{
    currentGame = this;
    levelFactory_ = levelFactory;
    sceneGraph_ = QEL_NEW Engine::SceneGraph(*GetRenderer());
    const std::int32_t levelsCount = GetLevelsCount();
    const bool startsInRange = levelsCount > 0 && startingLevelIndex < static_cast<std::uint32_t>(levelsCount);
    startingLevelIndex_ = startsInRange ? startingLevelIndex : 0;
    currentLevelIndex_ = startingLevelIndex_;
    collisionEngine_ = std::make_unique<Collision2D::CollisionEngine>();
    physicsEngine_.reset(QEL_NEW Physics2D::PhysicsEngine());
    networkEngine_ = std::make_unique<QelNet>();
}

Game::~Game()
{
    Exit();
    sceneGraph_ = nullptr;
    if (currentGame == this) {
        currentGame = nullptr;
    }
}

void Game::Exit()
{
    if (networkEngine_) {
        networkEngine_->Shutdown();
    }
    DeleteCollisionAssets();
    levelFactory_ = nullptr;
    networkEngine_.reset();
    physicsEngine_.reset();
    collisionEngine_.reset();
}

std::int32_t Game::GetLevelsCount() const
{
    return levelFactory_ ? levelFactory_->GetLevelsCount() : 0;
}

Core::String Game::GetDirectory() const
{
    return Core::String(PAL::GetExecutableDirectory());
}

Core::String Game::GetExecutableName() const
{
    return Core::String(PAL::GetExecutableName());
}

Core::String Game::GetExecutableNameNoExtension() const
{
    Core::String name = GetExecutableName();
    if (name.EndsWith(".exe")) {
        name.Erase(name.Size() - 4, 4);
    }
    return name;
}

void Game::AddCollisionAssets(Collision2D::CollisionActor* actor)
{
    collisionAssets_.push_back(actor);
}

void Game::DeleteCollisionAssets()
{
    for (Collision2D::CollisionActor* actor : collisionAssets_) {
        for (Collision2D::CollisionAnimation* animation : actor->animations) {
            for (Collision2D::CollisionFrame* frame : animation->frames) {
                delete frame;
            }
            delete animation;
        }
        delete actor;
    }
    collisionAssets_.clear();
}

} // namespace Zorvex
