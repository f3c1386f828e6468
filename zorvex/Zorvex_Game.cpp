/*
 * Runs the game's frame loop and holds its world. The constructor builds the scene graph and the
 * engines and publishes the game through a file-level pointer that the free accessors read. Update
 * turns the measured frame time into seconds and drives UpdateFrame, which handles pending file
 * and level requests, then input, scripts, the world update and drawing. Level navigation only
 * records a request; SwitchLevel later empties the world through ClearWorld and ResetWorlds and
 * builds the new level. Exit releases everything, after which the accessors return null.
 */
#include "zorvex/Zorvex_Game.h"

#include "collision/Collision_Engine.h"
#include "core/Core_Time.h"
#include "engine/Engine_SceneGraph.h"
#include "gui/Gui_HUD.h"
#include "pal/PAL_Path.h"
#include "physics/Physics_PhysicsEngine.h"
#include "renderer/Renderer_TextureManager.h"
#include "script/Lua_ScriptEngine.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Contacts.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Line.h"
#include "zorvex/Zorvex_SavedGame.h"

#include <algorithm>

namespace Zorvex {

namespace {

// Set by each constructor and cleared only by the destructor of the game it points at, so an older
// game dying does not unpublish a newer one.
Game* currentGame = nullptr;

// The sound engine as the game runs it: the default device, a streaming pass every
// 30 ms and the inverse-distance model, clamped.
constexpr std::int32_t kDefaultSoundDevice = -1;
constexpr std::int32_t kStreamingPeriodMilliseconds = 30;
constexpr std::int32_t kInverseDistanceClamped = 2;
constexpr float kMaxMasterVolume = 10.0f;

// The images loaded now; what the next level does not take is freed with the hold.
std::vector<Core::SmartPointer<Renderer::ITexture>> HoldLoadedImages()
{
    // Without a texture manager nothing is held, and the switch keeps no images alive.
    const Renderer::TextureManager* textures = Renderer::GetTextureManager();
    return textures != nullptr ? textures->HoldAll() : std::vector<Core::SmartPointer<Renderer::ITexture>>();
}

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

::Sound::SoundManager* GetGameSoundEngine()
{
    return currentGame != nullptr ? currentGame->GetSoundEngine() : nullptr;
}

Game::Game(LevelFactory* levelFactory, const Engine::ApplicationSettings& settings, std::uint32_t startingLevelIndex)
    : Engine::RenderingApplication(settings),
      resolutionWidth_(settings.width),
      resolutionHeight_(settings.height),
      hud_(std::make_unique<GUI::HUD>())
{
    // Published before any engine exists, so GetGameCollisionEngine and the others return null
    // until their members are set below.
    currentGame = this;
    // Must be set before GetLevelsCount, which returns 0 without a factory.
    levelFactory_ = levelFactory;
    timeStamp_ = Core::GetTime();
    sceneGraph_ = QEL_NEW Engine::SceneGraph(*GetRenderer());
    const std::int32_t levelsCount = GetLevelsCount();
    // With 5 levels, a starting index of 7 falls back to 0; with no levels, every index does.
    const bool startsInRange = levelsCount > 0 && startingLevelIndex < static_cast<std::uint32_t>(levelsCount);
    startingLevelIndex_ = startsInRange ? startingLevelIndex : 0;
    currentLevelIndex_ = startingLevelIndex_;
    collisionEngine_ = std::make_unique<Collision2D::CollisionEngine>();
    physicsEngine_ = QEL_NEW Physics2D::PhysicsEngine();
    // The physics engine calls GenerateContacts from its post-collision update with this game as
    // data, so GetContactProperties decides on every contact.
    physicsEngine_->SetContactListUpdate(&GenerateContacts);
    physicsEngine_->SetContactListUpdateData(this);
    soundManager_ = std::make_unique<Sound::SoundManager>();
    soundManager_->Initialize(kDefaultSoundDevice, kStreamingPeriodMilliseconds);
    soundManager_->SetDistanceModel(kInverseDistanceClamped);
    networkEngine_ = std::make_unique<QelNet>();
}

Game::~Game()
{
    // Exit runs here too, so a game destroyed without the main loop's Exit still releases its
    // level and engines.
    Exit();
    sceneGraph_ = nullptr;
    if (currentGame == this) {
        currentGame = nullptr;
    }
}

void Game::Exit()
{
    hud_.reset();
    if (networkEngine_) {
        networkEngine_->Shutdown();
    }
    // The level unloads while physics and collision still exist, and the collision assets are
    // deleted before the collision engine goes.
    if (currentLevel_) {
        currentLevel_->Unload();
        currentLevel_ = nullptr;
    }
    managedObjects_.clear();
    managedObjectNames_.clear();
    ShutdownScripts();
    DeleteCollisionAssets();
    levelFactory_ = nullptr;
    networkEngine_.reset();
    soundManager_.reset();
    physicsEngine_ = nullptr;
    // From here the engine accessors return null, and UpdateFrame's collision-engine check stops
    // every later frame.
    collisionEngine_.reset();
    replayFrames_.clear();
}

void Game::Update()
{
    if (!levelFactory_) {
        return;
    }
    if (!currentLevel_) {
        CreateFirstLevel();
    }
    // frameDuration_ is in milliseconds, so 16.7 becomes dt 0.0167 s. It is 0 on the very first
    // call, so that frame only makes the level.
    const auto dt = static_cast<float>(frameDuration_ / 1000.0);
    if (dt != 0.0f) {
        UpdateFrame(dt);
    }
    const double now = Core::GetTime();
    // Measured after the frame, so the next dt covers this frame's full length, drawing included.
    frameDuration_ = now - timeStamp_;
    timeStamp_ = now;
}

// A factory that makes no level for an index leaves the game without one; the next
// frame asks again.
void Game::CreateFirstLevel()
{
    currentLevel_ = levelFactory_->CreateLevel(static_cast<std::int32_t>(currentLevelIndex_));
    OnFirstLevelCreated();
    if (currentLevel_) {
        currentLevel_->OnStart();
    }
    // Restarted after the level is built, so its loading time does not land in the first dt.
    timeStamp_ = Core::GetTime();
}

void Game::UpdateFrame(float dt)
{
    if (!collisionEngine_) {
        return;
    }
    ProcessFileRequests();
    if (switchRequested_) {
        SwitchLevel();
    }
    PollInput();
    if (replayPlaying_) {
        PlayReplayFrame(dt);
    }
    hud_->Update(dt);
    RecordReplayFrame(dt);
    PreLevelUpdate(dt);
    if (scriptsEnabled_) {
        Lua::UpdateScripts(dt);
    }
    UpdateWorld(dt);
    DrawWorld(dt);
}

// The keyboard is polled while a replay plays too: its interrupt key stops the replay.
void Game::PollInput()
{
    Input::Mouse* mouse = GetMouse();
    if (mouse != nullptr && !replayPlaying_) {
        mouse->Update();
    }
    if (Input::Keyboard* keyboard = GetKeyboard()) {
        keyboard->Update();
    }
}

void Game::UpdateWorld(float dt)
{
    if (currentLevel_) {
        currentLevel_->UpdateLevel(dt);
        currentLevel_->PrePhysicsPass1(dt);
        currentLevel_->PrePhysicsPass2(dt);
    }
    // Physics steps first, then collision tests the moved shapes. The physics post-collision
    // update, which calls GenerateContacts, has to follow both so that contacts come from this
    // frame's collision results. It also follows the PostCollisionUpdate hook, so the game sees
    // those results first.
    physicsEngine_->Update(dt);
    collisionEngine_->Update(dt);
    PostCollisionUpdate(dt);
    physicsEngine_->PostCollisionUpdate(dt);
    networkEngine_->UpdatePlayerInput();
    networkEngine_->Update(dt);
    RefreshOnlineSessions();
}

void Game::DrawWorld(float dt)
{
    if (currentLevel_) {
        currentLevel_->TransformPass();
    }
    sceneGraph_->UpdateScene(dt);
    if (currentLevel_ && currentLevel_->GetClearBackBuffer()) {
        sceneGraph_->ClearWindow(currentLevel_->GetClearColor());
    }
    if (currentLevel_) {
        currentLevel_->Render(dt);
    }
    hud_->Draw();
}

// The old level's images stay loaded until the new level is built, so the images
// that both show (the background, the menu buttons) are not decoded again.
void Game::SwitchLevel()
{
    // Held until this function returns, after the new level has taken the images it needs.
    const std::vector<Core::SmartPointer<Renderer::ITexture>> heldImages = HoldLoadedImages();
    ClearWorld();
    currentLevelIndex_ = requestedLevelIndex_;
    if (networkEngine_->IsConnected()) {
        networkEngine_->ClearBaseNetObjects();
    }
    currentLevel_ = levelFactory_->CreateLevel(static_cast<std::int32_t>(currentLevelIndex_));
    if (currentLevel_) {
        currentLevel_->OnStart();
    }
    // A client asks the host for the replicated objects of the new level, once per
    // switch: each ask brings a full list, and each list makes every object again.
    networkEngine_->SendLevelReady();
    switchRequested_ = false;
    // Reset so that the time spent switching is not counted in the next frame's dt.
    timeStamp_ = Core::GetTime();
}

// Nothing of the current level stays: the HUD is cleared, the level unloaded and
// released, the worlds, the input and the collision assets emptied, the factory
// reset and the object ids restarted.
void Game::ClearWorld()
{
    hud_->Clear();
    if (currentLevel_) {
        currentLevel_->Unload();
        currentLevel_ = nullptr;
    }
    ResetWorlds();
    DeleteCollisionAssets();
    levelFactory_->Reset();
    GameObject::ResetObjectIdCounter();
}

// Nothing of the old level stays in the engines or in the input devices.
void Game::ResetWorlds()
{
    collisionEngine_->Clear();
    physicsEngine_->Reset();
    soundManager_->Reset();
    if (Input::Keyboard* keyboard = GetKeyboard()) {
        keyboard->Clear();
    }
    if (Input::Mouse* mouse = GetMouse()) {
        mouse->Reset();
    }
}

void Game::GoToLevel(std::uint32_t index)
{
    const std::int32_t count = GetLevelsCount();
    // With 3 levels, indices 0 to 2 are taken; 3 is dropped, and any earlier request of the frame
    // stands.
    if (count > 0 && index < static_cast<std::uint32_t>(count)) {
        requestedLevelIndex_ = index;
        switchRequested_ = true;
    }
}

void Game::GoToLevelByName(const Core::String& name)
{
    std::int32_t index = -1;
    // index stays -1 unless the factory finds the name; a negative answer is dropped before the
    // unsigned cast.
    if (levelFactory_ && levelFactory_->GetLevelIndex(name, index) && index >= 0) {
        GoToLevel(static_cast<std::uint32_t>(index));
    }
}

void Game::GoToNextLevel()
{
    // From the last level this asks for index count, which GoToLevel ignores.
    GoToLevel(currentLevelIndex_ + 1);
}

void Game::GoToPreviousLevel()
{
    // At 0 the subtraction would wrap to the largest unsigned value; this check stops it before
    // GoToLevel.
    if (currentLevelIndex_ != 0) {
        GoToLevel(currentLevelIndex_ - 1);
    }
}

void Game::GoToLastLevel()
{
    const std::int32_t count = GetLevelsCount();
    if (count > 0) {
        GoToLevel(static_cast<std::uint32_t>(count - 1));
    }
}

void Game::GoToFirstLevel()
{
    GoToLevel(0);
}

void Game::GoToStartingLevel()
{
    GoToLevel(startingLevelIndex_);
}

void Game::RestartLevel()
{
    GoToLevel(currentLevelIndex_);
}

void Game::SetMasterVolume(float volume)
{
    if (soundManager_) {
        // For example, 12 becomes 10 and -1 becomes 0.
        soundManager_->SetListenerGain(std::clamp(volume, 0.0f, kMaxMasterVolume));
    }
}

float Game::GetMasterVolume() const
{
    return soundManager_ ? soundManager_->GetListenerGain() : 0.0f;
}

void Game::RefreshOnlineSessions()
{
    onlineSessions_.clear();
    for (const QelBroadcast& session : networkEngine_->GetSessionList()) {
        // Only sessions whose network ID matches this engine's are kept, so other games on the
        // network are left out; the list is rebuilt from scratch each frame.
        if (session.GetNetworkID() == networkEngine_->GetNetworkID()) {
            onlineSessions_.push_back(session);
        }
    }
}

bool Game::GetOnlineSession(std::int32_t index, QelBroadcast& session) const
{
    // Both ends are checked before the cast, so -1 never becomes a huge index.
    if (index < 0 || index >= GetOnlineSessionsCount()) {
        return false;
    }
    session = onlineSessions_[static_cast<std::size_t>(index)];
    return true;
}

void Game::ShowCollisionGrid(std::uint8_t layer)
{
    const Collision2D::CollisionGrid* grid = collisionEngine_ ? collisionEngine_->GetGrid(layer) : nullptr;
    Layer* levelLayer = currentLevel_ ? currentLevel_->GetLayer(layer) : nullptr;
    if (grid == nullptr || levelLayer == nullptr) {
        return;
    }
    const float x = grid->GetOrigin().x;
    const float y = grid->GetOrigin().y;
    const float size = grid->GetCellSize();
    const auto columns = static_cast<float>(grid->GetColumns());
    const auto rows = static_cast<float>(grid->GetRows());
    // The inclusive bound draws one more line than there are cells: 4 columns of size 32 from x 0
    // give vertical lines at 0, 32, 64, 96 and 128, each rows*size long.
    for (std::int32_t i = 0; i <= grid->GetColumns(); ++i) {
        const float lineX = x + static_cast<float>(i) * size;
        levelLayer->AddGameObject(QEL_NEW Line(Math::Point2D(lineX, y), Math::Point2D(lineX, y + rows * size)));
    }
    for (std::int32_t j = 0; j <= grid->GetRows(); ++j) {
        const float lineY = y + static_cast<float>(j) * size;
        levelLayer->AddGameObject(QEL_NEW Line(Math::Point2D(x, lineY), Math::Point2D(x + columns * size, lineY)));
    }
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
    // "game.exe" loses its last 4 characters and becomes "game"; "game.EXE" stays as it is.
    if (name.EndsWith(".exe")) {
        name.Erase(name.Size() - 4, 4);
    }
    return name;
}

void Game::AddCollisionAssets(Collision2D::CollisionActor* actor)
{
    // Listed twice, an actor would be deleted twice.
    if (actor != nullptr && std::find(collisionAssets_.begin(), collisionAssets_.end(), actor) == collisionAssets_.end()) {
        collisionAssets_.push_back(actor);
    }
}

void Game::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // The game itself would keep itself alive.
    if (object != nullptr && object != this) {
        // Names go into a parallel list, so managedObjectNames_[i] names managedObjects_[i]; the
        // same object may be added more than once.
        managedObjects_.emplace_back(object);
        managedObjectNames_.push_back(name);
    }
}

void Game::DeleteCollisionAssets()
{
    DeleteCollisionActors(collisionAssets_);
}

} // namespace Zorvex
