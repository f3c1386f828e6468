#pragma once

#include "app/Engine_ApplicationSettings.h"
#include "app/Engine_RenderingApplication.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "zorvex/Zorvex_LevelFactory.h"
#include "zorvex/Zorvex_Network.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Collision2D {
class CollisionActor;
class CollisionEngine;
} // namespace Collision2D

namespace Core {
class File;
}

namespace Engine {
class SceneGraph;
}

namespace Physics2D {
class PhysicsEngine;
}

namespace Zorvex {

class GameObject;
class Level;

// The application every game derives from: the window of the rendering
// application plus the world the game's objects live in, namely the level factory,
// the scene graph and the collision, physics and network engines. One game exists
// at a time; it publishes itself through GetGame from construction until it is
// destroyed.
//
// Construction builds the engines; the first level is made by the first frame.
// Exit (once, after the main loop) deletes the engines; from then on the engine
// accessors give null, and everything that reaches an engine through the game
// (game objects, layers) does nothing.
class Game : public Engine::RenderingApplication {
public:
    // Takes a reference to the factory. A starting index at or past the factory's
    // level count starts at level 0.
    Game(LevelFactory* levelFactory, const Engine::ApplicationSettings& settings, std::uint32_t startingLevelIndex);
    ~Game() override;

    void Exit() override;

    lua_State* GetScriptState() const override { return nullptr; }
    const char* GetScriptClassName() const override { return "Game"; }

    Engine::SceneGraph* GetSceneGraph() const { return sceneGraph_.Get(); }
    Collision2D::CollisionEngine* GetCollisionEngine() const { return collisionEngine_.get(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physicsEngine_.get(); }
    QelNet* GetNetworkEngine() const { return networkEngine_.get(); }
    LevelFactory* GetLevelFactory() const { return levelFactory_.Get(); }
    // Null until the game's first frame makes a level.
    Level* GetCurrentLevel() const { return nullptr; }
    std::uint32_t GetCurrentLevelIndex() const { return currentLevelIndex_; }
    std::uint32_t GetStartingLevelIndex() const { return startingLevelIndex_; }
    // The factory's count; 0 once the factory is released.
    std::int32_t GetLevelsCount() const;
    std::int32_t GetResolutionWidth() const { return resolutionWidth_; }
    std::int32_t GetResolutionHeight() const { return resolutionHeight_; }
    // The stream of a save or load in progress; null otherwise.
    Core::File* GetCurrentFile() const { return currentFile_; }

    void SetTitle(const char* title) { GetWindow().SetTitle(title); }
    const char* GetTitle() { return GetWindow().GetTitle(); }
    void SetIcon(const char* iconPath) { GetWindow().SetIcon(iconPath); }
    const char* GetIcon() { return GetWindow().GetIcon(); }

    // The folder of the executable; resource paths ("\Resources\...") start there.
    Core::String GetDirectory() const;
    Core::String GetExecutableName() const;
    // Without a trailing ".exe" (compared case-sensitively).
    Core::String GetExecutableNameNoExtension() const;

    // The collision shapes of the game's sprites; the game owns the actors, their
    // animations and their frames and deletes them at level switches and at Exit.
    void AddCollisionAssets(Collision2D::CollisionActor* actor);
    std::vector<Collision2D::CollisionActor*> GetCollisionAssets() const { return collisionAssets_; }
    void DeleteCollisionAssets();

    // The game's say on each contact made from collision results (Zorvex_Contacts.h):
    // b is null for a static shape; restitution and friction come filled in and may be
    // changed, and the one-way flag may be set; false drops the contact. By default
    // every contact is taken as it is.
    virtual bool GetContactProperties(GameObject* a, GameObject* b, float& restitution, float& friction)
    {
        return true;
    }

    bool IsNetworkGame() const { return networkEngine_ && networkEngine_->IsConnected(); }
    bool IsServer() const { return networkEngine_ && networkEngine_->IsHost(); }

private:
    Core::SmartPointer<LevelFactory> levelFactory_;
    Core::File* currentFile_ = nullptr;
    Core::SmartPointer<Engine::SceneGraph> sceneGraph_;
    std::unique_ptr<Collision2D::CollisionEngine> collisionEngine_;
    std::unique_ptr<Physics2D::PhysicsEngine> physicsEngine_;
    std::unique_ptr<QelNet> networkEngine_;
    std::int32_t resolutionWidth_;
    std::int32_t resolutionHeight_;
    std::uint32_t currentLevelIndex_ = 0;
    std::uint32_t startingLevelIndex_ = 0;
    std::vector<Collision2D::CollisionActor*> collisionAssets_;
};

// The game alive now; null before the first game is built and after it is destroyed.
Game* GetGame();

// The game's engines, or null while there is no game and after its Exit.
Collision2D::CollisionEngine* GetGameCollisionEngine();
Physics2D::PhysicsEngine* GetGamePhysicsEngine();
QelNet* GetGameNetworkEngine();

} // namespace Zorvex
