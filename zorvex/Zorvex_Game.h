#pragma once

#include "app/Engine_ApplicationSettings.h"
#include "app/Engine_RenderingApplication.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "zorvex/Zorvex_LevelFactory.h"
#include "zorvex/Zorvex_Network.h"
#include "zorvex/Zorvex_ReplayFrame.h"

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

struct luaL_Reg;

namespace Engine {
class SceneGraph;
}

namespace GUI {
class HUD;
}

namespace Physics2D {
class PhysicsEngine;
}

namespace Sound {
class SoundManager;
}

namespace Zorvex {

class GameObject;
class Level;
class SavedGame;

// The application every game derives from: the window of the rendering
// application plus the world the game's objects live in, namely the level factory
// and the current level, the scene graph, the HUD and the collision, physics, sound
// and network engines. One game exists at a time; it publishes itself through
// GetGame from construction until it is destroyed.
//
// Construction builds the HUD and the engines; the first level is made by the first
// frame. Every frame, Update runs the frame pipeline (UpdateFrame) with the real
// duration of the previous frame. Level switches are requests, carried out at the
// start of the next frame, as are saves, loads and replays (see "Saved games and
// replays" below). Exit (once, after the main loop) unloads the level and
// deletes the HUD and the engines; from then on the engine accessors give null,
// Update does nothing, and everything that reaches an engine through the game (game
// objects, layers) does nothing.
class Game : public Engine::RenderingApplication {
public:
    // Takes a reference to the factory. A starting index at or past the factory's
    // level count starts at level 0.
    Game(LevelFactory* levelFactory, const Engine::ApplicationSettings& settings, std::uint32_t startingLevelIndex);
    ~Game() override;

    // Makes the first level when there is none (that frame runs nothing more), then
    // runs UpdateFrame with the time since the end of the previous Update (or since
    // the level was made) in seconds; a time of exactly 0 runs nothing.
    void Update() override;
    // One frame of the world, in this order: the pending replay write or read, save,
    // load or replay start; a pending level switch; input (the mouse unless a replay
    // plays, then the keyboard); the replay's frame, whose dt replaces the measured
    // one; the HUD's update; the replay's recording; PreLevelUpdate; UpdateWorld;
    // DrawWorld.
    void UpdateFrame(float dt);
    // The level's pass and the two object passes before physics, physics, collision,
    // PostCollisionUpdate, the physics engine's contacts and solver, the network tick.
    void UpdateWorld(float dt);
    // The objects' transforms and the scene graph's update, then the drawing: the
    // window cleared when the level asks for it, every viewport, the HUD on top.
    void DrawWorld(float dt);
    // Clears and deletes the HUD, shuts the network down, unloads the level and
    // deletes the collision assets, the factory and the engines; once.
    void Exit() override;

    lua_State* GetScriptState() const override { return nullptr; }
    const char* GetScriptClassName() const override { return "Game"; }

    // Switches scripts on: creates the global script state and installs every script
    // class. From then on each frame runs the script pass (Lua::UpdateScripts) just
    // before the level pass, and Exit closes the state once the level is unloaded.
    // Objects made before it get no script. Once; later calls do nothing.
    void EnableScripts();
    bool AreScriptsEnabled() const { return scriptsEnabled_; }
    // The methods scripts call on the game ("Game").
    static const luaL_Reg* ScriptMethods();
    // Keeps a reference to an object a script hands over, with its name, until Exit;
    // null and the game itself are ignored.
    void AddManagedObject(Core::Object* object, const Core::String& name);

    Engine::SceneGraph* GetSceneGraph() const { return sceneGraph_.Get(); }
    Collision2D::CollisionEngine* GetCollisionEngine() const { return collisionEngine_.get(); }
    // A load replaces the physics engine by the one it reads.
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physicsEngine_.Get(); }
    // Written from the root: inside this namespace Sound names the sound object.
    ::Sound::SoundManager* GetSoundEngine() const { return soundManager_.get(); }
    QelNet* GetNetworkEngine() const { return networkEngine_.get(); }
    GUI::HUD* GetHUD() const { return hud_.get(); }
    LevelFactory* GetLevelFactory() const { return levelFactory_.Get(); }
    // Null until the game's first frame makes a level, and after Exit.
    Level* GetCurrentLevel() const { return currentLevel_.Get(); }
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
    // Null and an actor already listed are ignored.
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

    // Level navigation: each only asks for a switch, which the next frame carries
    // out (the last request of a frame wins). A target that does not exist is
    // ignored: an index at or past the level count, a name the factory does not
    // know, the level before level 0 or after the last one.
    void GoToLevel(std::uint32_t index);
    void GoToLevelByName(const Core::String& name);
    void GoToNextLevel();
    void GoToPreviousLevel();
    void GoToLastLevel();
    void GoToFirstLevel();
    void GoToStartingLevel();
    // The current level is unloaded and built again, with object ids from 0.
    void RestartLevel();
    bool IsLevelSwitchRequested() const { return switchRequested_; }

    // The sound listener's gain, held within 0 to 10; 0 without a sound engine.
    void SetMasterVolume(float volume);
    float GetMasterVolume() const;

    // Networking. NetworkStart shuts any session down and starts looking for
    // sessions (client role) of the game identifier; false when that fails.
    bool NetworkStart(const Core::String& gameIdentifier);
    // Only after NetworkStart (false, opening nothing, otherwise): hosts a session
    // advertised every 0.25 s to the local subnet.
    bool HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                         const Core::String& password, std::int32_t maxPlayers);
    bool JoinNetworkGame(const Core::String& playerName, const QelBroadcast& session, const Core::String& password);
    bool NetworkShutdown();
    // Saved games and replays. Files live in GetSavesDirectory (made by the first
    // save); a name is a file name there, and one that is empty or holds '\', '/',
    // ".." or a control character is refused, as is every request of a network game.
    // Requests are carried out at the start of the next frame; in one frame the last
    // request wins (a save and a load asked together only load).
    //
    // Save writes the whole game (see Zorvex_SavedGame.h) to the named file, which is
    // replaced only once the new one was written whole. Load reads it back: the level
    // and the worlds are emptied first, and a file that cannot be read through (cut
    // short, garbled, out of range) leaves the game on a fresh build of the level it
    // was on. A missing file changes nothing.
    void Save(const Core::String& name);
    void Load(const Core::String& name);
    // The whole game on a stream, and back (into the empty world PrepareLoad leaves).
    // A stream that fails, or holds a level index past the factory's count, gets its
    // error set, and the game is left with no level: what was read is unloaded.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // Replays. A recording saves the game as "<name>_gameSaved", records the input
    // and dt of every frame and, once stopped, writes them as "<name>_replayData"
    // (Zorvex_ReplayFrame.h). Playback loads the start state and the frames, saves
    // the current game as "gameSaved_OnReplayStart", then feeds each recorded frame
    // to the keyboard and mouse with its dt; it ends after the last frame, on the
    // keyboard's interrupt key or by ReplayStop, and loads the state from before it.
    // A replay whose files are missing or unreadable ends before it starts.
    // Nothing while a replay plays.
    void ReplayRecordingStart(const Core::String& name);
    // Only while recording.
    void ReplayRecordingStop();
    void ReplayStart(const Core::String& name);
    // Only while playing.
    void ReplayStop();
    bool IsReplayPlaying() const { return replayPlaying_; }
    bool IsReplayRecording() const { return replayRecording_; }
    // The requests the replay operations make, with full paths.
    void RequestReplayWrite(const Core::String& path);
    void RequestReplayStart(const Core::String& path);
    // The game directory followed by "\Saves".
    Core::String GetSavesDirectory() const;
    // The plain files of the folder (no folders, no special files), in listing order.
    void ListSaveFiles(std::vector<Core::String>& names) const;
    // The replays: files whose name ends in "_replayData" in any case, without it.
    void GetReplayFiles(std::vector<Core::String>& names) const;
    // The saved games: the files ending neither in "_gameSaved" nor in "_replayData"
    // in any case ("gameSaved_OnReplayStart" is one).
    void GetSavedGames(std::vector<Core::String>& names) const;
    static bool IsValidSaveName(const Core::String& name);

    // The network layer's callback: hands each message to the hooks below; false
    // without a game, and for a join request the hook refuses.
    static bool OnNetworkMessage(NetMessage* message);

    // Sessions of this game found on the network, rebuilt every frame: those the
    // network layer lists whose network id equals its game identifier.
    std::int32_t GetOnlineSessionsCount() const { return static_cast<std::int32_t>(onlineSessions_.size()); }
    // False (session untouched) for an index at or past the count.
    bool GetOnlineSession(std::int32_t index, QelBroadcast& session) const;

    // A diagnostic aid: adds to layer n of the current level one line object per
    // line of the broad-phase grid of collision layer n. Nothing without that level
    // layer or that collision layer.
    void ShowCollisionGrid(std::uint8_t layer);

    // Hooks for derived games; all do nothing by default. dt in seconds.
    // Once, after the first level was made and before its OnStart.
    virtual void OnFirstLevelCreated() {}
    // Every frame before the level's pass.
    virtual void PreLevelUpdate(float dt) {}
    // Every frame after the collision pass, before the contacts are made.
    virtual void PostCollisionUpdate(float dt) {}
    // Network hooks, called from the network layer's messages; the join request
    // accepts by default. The join answer is 0 for an accepted join, else the
    // negative refusal code.
    virtual bool OnPlayerJoinRequest(QelPlayer* player) { return true; }
    virtual void OnJoinAnswer(std::int32_t code) {}
    virtual void OnSessionJoined() {}
    virtual void OnSessionHosted() {}
    virtual void OnSessionLost() {}
    virtual void OnPlayerAdded(QelPlayer* player) {}
    virtual void OnPlayerRemoved(QelPlayer* player) {}
    virtual void OnTextMessage(QelPlayer* sender, const Core::String& text) {}
    virtual void OnDataMessage(QelPlayer* sender, std::int32_t dataType, std::int32_t size, const void* data) {}

private:
    // The requests of the saves and replays (file request codes).
    enum FileRequest : std::int32_t {
        kNoFileRequest = 0,
        kSaveRequest = 1,
        kLoadRequest = 2,
        kReplayWriteRequest = 3,
        kReplayStartRequest = 4,
    };
    enum class LoadOutcome { kNotOpened, kLoaded, kFailed };

    void CreateFirstLevel();
    void SwitchLevel();
    void ClearWorld();
    void ProcessFileRequests();
    void ProcessReplayWriteRequest();
    void ProcessReplayReadRequest();
    void ProcessFileRequest();
    bool WriteSavedGame(const Core::String& path);
    LoadOutcome LoadSavedGame(const Core::String& path);
    void PrepareLoad();
    bool FitsThisGame(const SavedGame& saved) const;
    void TakeOver(SavedGame& saved);
    void RelinkObjects();
    void RebuildLevel(std::uint32_t index);
    void PlayReplayFrame(float& dt);
    void RecordReplayFrame(float dt);
    Core::String GetSavePath(const Core::String& name) const;
    void ResetWorlds();
    void PollInput();
    void RefreshOnlineSessions();
    void ShutdownScripts();
    void OnNetworkSessionLost();

    Core::SmartPointer<LevelFactory> levelFactory_;
    bool scriptsEnabled_ = false;
    Core::File* currentFile_ = nullptr;
    std::vector<QelBroadcast> onlineSessions_;
    Core::SmartPointer<Engine::SceneGraph> sceneGraph_;
    std::unique_ptr<Collision2D::CollisionEngine> collisionEngine_;
    Core::SmartPointer<Physics2D::PhysicsEngine> physicsEngine_;
    std::unique_ptr<::Sound::SoundManager> soundManager_;
    std::unique_ptr<QelNet> networkEngine_;
    Core::SmartPointer<Level> currentLevel_;
    // Milliseconds: the clock at the end of the last Update (or level creation), and
    // the time between the last two such readings.
    double timeStamp_ = 0.0;
    double frameDuration_ = 0.0;
    std::int32_t resolutionWidth_;
    std::int32_t resolutionHeight_;
    std::uint32_t currentLevelIndex_ = 0;
    std::uint32_t startingLevelIndex_ = 0;
    std::uint32_t requestedLevelIndex_ = 0;
    bool switchRequested_ = false;
    std::int32_t fileRequest_ = kNoFileRequest;
    // Full paths of the pending save and load.
    Core::String savePath_;
    Core::String loadPath_;
    std::vector<Collision2D::CollisionActor*> collisionAssets_;
    std::vector<Core::SmartPointer<Core::Object>> managedObjects_;
    std::vector<Core::String> managedObjectNames_;
    bool replayRecording_ = false;
    bool replayPlaying_ = false;
    std::vector<ReplayFrame> replayFrames_;
    // The replay's name while recording; the full path of its data file once a write
    // or a playback is asked for.
    Core::String replayPath_;
    std::size_t replayFrameIndex_ = 0;
    std::unique_ptr<GUI::HUD> hud_;
};

// The game alive now; null before the first game is built and after it is destroyed.
Game* GetGame();

// The game's engines, or null while there is no game and after its Exit.
Collision2D::CollisionEngine* GetGameCollisionEngine();
Physics2D::PhysicsEngine* GetGamePhysicsEngine();
QelNet* GetGameNetworkEngine();
::Sound::SoundManager* GetGameSoundEngine();

} // namespace Zorvex
