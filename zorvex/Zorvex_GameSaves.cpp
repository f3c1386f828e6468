// The game's saved games and replays: the requests, their processing at the start of
// a frame, the saved-game stream and the replay's recording and playback.
#include "zorvex/Zorvex_Game.h"

#include "collision/Collision_Engine.h"
#include "collision/Collision_MainObject.h"
#include "core/Core_DiskFile.h"
#include "core/Core_MemoryFile.h"
#include "core/Core_Time.h"
#include "core/Math_Random.h"
#include "gui/Gui_HUD.h"
#include "pal/PAL_Path.h"
#include "pal/PAL_ReplaceFile.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Contacts.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_SavedGame.h"

#include <algorithm>
#include <cctype>
#include <vector>
#include <string_view>
#include <unordered_map>

namespace Zorvex {

namespace {

// The save listings hide files with these endings. They are written in upper case because
// EndsWithIgnoringCase upper-cases only the name's characters before comparing.
constexpr std::string_view kGameSavedEnding = "_GAMESAVED";
constexpr std::string_view kReplayDataEnding = "_REPLAYDATA";
// The game in progress is saved under this name when a replay starts, and loaded again when it
// stops.
const char* const kStateBeforeReplay = "gameSaved_OnReplayStart";

// Each character of the name's tail goes through toupper and is compared with the ending as given.
// For example, "Run_gameSaved" matches "_GAMESAVED". A name shorter than the ending returns false
// before the tail iterator could go before begin().
bool EndsWithIgnoringCase(const Core::String& name, std::string_view upperCaseEnding)
{
    if (name.size() < upperCaseEnding.size()) {
        return false;
    }
    const auto tail = name.end() - static_cast<std::ptrdiff_t>(upperCaseEnding.size());
    return std::equal(tail, name.end(), upperCaseEnding.begin(), upperCaseEnding.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == b;
    });
}

// The bits are kept as they are, so -1 becomes 4294967295. Negative indices therefore fail every
// count check in FitsThisGame.
std::uint32_t LevelIndex(std::int32_t index)
{
    return static_cast<std::uint32_t>(index);
}

} // namespace

// A name becomes one path component under the Saves directory, so slashes, backslashes, control
// characters and any "..", even inside "a..b", are refused. The empty name is refused too.
bool Game::IsValidSaveName(const Core::String& name)
{
    const bool hasForbiddenCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        return c == '\\' || c == '/' || std::iscntrl(static_cast<unsigned char>(c)) != 0;
    });
    return !name.empty() && !hasForbiddenCharacter && name.find("..") == Core::String::npos;
}

Core::String Game::GetSavesDirectory() const
{
    return GetDirectory() + "\\Saves";
}

Core::String Game::GetSavePath(const Core::String& name) const
{
    return GetSavesDirectory() + "\\" + name;
}

// Save and Load only record a request. The file work happens in ProcessFileRequests. A later
// request in the same frame replaces the kind, but paths set earlier stay. Network games and
// refused names are ignored without notice.
void Game::Save(const Core::String& name)
{
    if (!IsNetworkGame() && IsValidSaveName(name)) {
        fileRequest_ = kSaveRequest;
        savePath_ = GetSavePath(name);
    }
}

void Game::Load(const Core::String& name)
{
    if (!IsNetworkGame() && IsValidSaveName(name)) {
        fileRequest_ = kLoadRequest;
        loadPath_ = GetSavePath(name);
    }
}

// Replay requests take full paths, not names, and IsValidSaveName does not check them.
void Game::RequestReplayWrite(const Core::String& path)
{
    if (!IsNetworkGame()) {
        fileRequest_ = kReplayWriteRequest;
        replayPath_ = path;
    }
}

void Game::RequestReplayStart(const Core::String& path)
{
    if (!IsNetworkGame()) {
        fileRequest_ = kReplayStartRequest;
        replayPath_ = path;
    }
}

// Ignored while a replay plays. The saved game written here is the state the recorded frames are
// later played from. replayPath_ holds the bare name until ReplayRecordingStop turns it into the
// data file's path.
void Game::ReplayRecordingStart(const Core::String& name)
{
    if (replayPlaying_ || !IsValidSaveName(name)) {
        return;
    }
    replayRecording_ = true;
    replayFrames_.clear();
    replayPath_ = name;
    Save(name + "_gameSaved");
}

// Writes only if recording was on. For the name "Run", the frames go to "Run_replayData" beside
// "Run_gameSaved".
void Game::ReplayRecordingStop()
{
    if (!replayRecording_ || replayPlaying_) {
        return;
    }
    replayRecording_ = false;
    RequestReplayWrite(GetSavePath(replayPath_ + "_replayData"));
}

// The last of the three requests wins: the pending request is the replay start, with
// the save and load paths set beside it.
void Game::ReplayStart(const Core::String& name)
{
    if (!IsValidSaveName(name)) {
        return;
    }
    replayPlaying_ = true;
    replayFrames_.clear();
    Save(kStateBeforeReplay);
    Load(name + "_gameSaved");
    RequestReplayStart(GetSavePath(name + "_replayData"));
    replayFrameIndex_ = 0;
}

// Loading kStateBeforeReplay returns the game to where it was when ReplayStart was called.
void Game::ReplayStop()
{
    if (!replayPlaying_) {
        return;
    }
    replayPlaying_ = false;
    Load(kStateBeforeReplay);
}

// Only plain files are kept; subdirectories and system files are dropped. The names are relative
// to the Saves folder, as Load expects.
void Game::ListSaveFiles(std::vector<Core::String>& names) const
{
    names.clear();
    const Core::String folder = GetSavesDirectory();
    std::vector<std::string> entries;
    PAL::ListDirectory(folder.c_str(), entries);
    for (const std::string& entry : entries) {
        const Core::String path = folder + "\\" + entry;
        if (!PAL::IsDirectory(path.c_str()) && !PAL::IsSystemFile(path.c_str())) {
            names.emplace_back(entry);
        }
    }
}

// Each replay is listed under the name ReplayStart takes. For example, "Run_replayData" gives
// "Run". The ending is matched without regard to case.
void Game::GetReplayFiles(std::vector<Core::String>& names) const
{
    std::vector<Core::String> files;
    ListSaveFiles(files);
    names.clear();
    for (Core::String& file : files) {
        if (EndsWithIgnoringCase(file, kReplayDataEnding)) {
            file.Erase(file.Size() - static_cast<std::uint32_t>(kReplayDataEnding.size()),
                       static_cast<std::int32_t>(kReplayDataEnding.size()));
            names.push_back(file);
        }
    }
}

// Files made by replay recording are dropped by their endings, whatever their case.
void Game::GetSavedGames(std::vector<Core::String>& names) const
{
    ListSaveFiles(names);
    std::erase_if(names, [](const Core::String& file) {
        return EndsWithIgnoringCase(file, kGameSavedEnding) || EndsWithIgnoringCase(file, kReplayDataEnding);
    });
}

// Every request lives for one frame.
void Game::ProcessFileRequests()
{
    // The replay data is read before ProcessFileRequest, so a failed read has already cleared the
    // request and no save or load runs. A write request reaches ProcessFileRequest's default case
    // and does nothing more there.
    if (fileRequest_ == kReplayWriteRequest) {
        ProcessReplayWriteRequest();
    }
    if (fileRequest_ == kReplayStartRequest) {
        ProcessReplayReadRequest();
    }
    ProcessFileRequest();
    // Cleared whether or not the work succeeded, so a failed request is not retried next frame.
    fileRequest_ = kNoFileRequest;
}

// If the Saves directory cannot be made, the recorded frames are not written and no error is
// reported.
void Game::ProcessReplayWriteRequest()
{
    Core::MemoryFile stream;
    WriteReplayFrames(stream, replayFrames_);
    if (PAL::MakeDirectory(GetSavesDirectory().c_str())) {
        const auto* bytes = reinterpret_cast<const char*>(stream.GetData());
        PAL::ReplaceFileContents(replayPath_.c_str(), std::string_view(bytes, stream.GetSize()));
    }
}

// A replay whose data cannot be read ends before it starts: no save, no load.
void Game::ProcessReplayReadRequest()
{
    // replayPath_ already holds the full path built by ReplayStart.
    Core::DiskFile file(PAL::ToNativePath(replayPath_.c_str()), Core::DiskFile::kModeRead);
    if (!file.IsOpen() || !ReadReplayFrames(file, replayFrames_)) {
        fileRequest_ = kNoFileRequest;
        replayPlaying_ = false;
    }
}

void Game::ProcessFileRequest()
{
    switch (fileRequest_) {
    // The game in progress is saved before the replay's starting state is loaded over it. A good
    // load turns recording off, so playback is not recorded. Any other outcome ends playback,
    // though the frames stay read.
    case kReplayStartRequest:
        WriteSavedGame(savePath_);
        if (LoadSavedGame(loadPath_) == LoadOutcome::kLoaded) {
            replayRecording_ = false;
        } else {
            replayPlaying_ = false;
        }
        savePath_.Clear();
        loadPath_.Clear();
        break;
    case kSaveRequest:
        WriteSavedGame(savePath_);
        savePath_.Clear();
        break;
    case kLoadRequest:
        LoadSavedGame(loadPath_);
        loadPath_.Clear();
        break;
    default:
        break;
    }
}

// The game goes to memory first, so that the file is replaced only by a whole save.
bool Game::WriteSavedGame(const Core::String& path)
{
    Core::MemoryFile stream;
    // currentFile_ holds the address of a local stream, so it is reset before the stream goes out
    // of scope.
    currentFile_ = &stream;
    Save(stream);
    currentFile_ = nullptr;
    // A stream with an error, or no directory, returns false before any file is touched, so an
    // earlier save with that path is kept.
    if (stream.HasError() || !PAL::MakeDirectory(GetSavesDirectory().c_str())) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const char*>(stream.GetData());
    return PAL::ReplaceFileContents(path.c_str(), std::string_view(bytes, stream.GetSize()));
}

// A failed load rebuilds the level only once the stream is gone: the stream still
// holds objects it made, and they leave the worlds when it lets them go.
Game::LoadOutcome Game::LoadSavedGame(const Core::String& path)
{
    // Kept before Load(file), because TakeOver overwrites currentLevelIndex_.
    const std::uint32_t previousLevelIndex = currentLevelIndex_;
    bool failed = false;
    {
        Core::DiskFile file(PAL::ToNativePath(path.c_str()), Core::DiskFile::kModeRead);
        if (!file.IsOpen()) {
            return LoadOutcome::kNotOpened;
        }
        currentFile_ = &file;
        // The world is cleared before anything is read. A load that fails partway therefore leaves
        // no old game to fall back on, which is why the level is rebuilt.
        PrepareLoad();
        Load(file);
        currentFile_ = nullptr;
        failed = file.HasError();
    }
    if (failed) {
        RebuildLevel(previousLevelIndex);
    }
    // Set again after reading, so the time stamp follows the whole load and not PrepareLoad's
    // earlier call.
    timeStamp_ = Core::GetTime();
    return failed ? LoadOutcome::kFailed : LoadOutcome::kLoaded;
}

void Game::PrepareLoad()
{
    ClearWorld();
    switchRequested_ = false;
    timeStamp_ = Core::GetTime();
}

// The level restarts from its beginning, not from the state before the load. If the factory
// returns null, no level is started.
void Game::RebuildLevel(std::uint32_t index)
{
    PrepareLoad();
    currentLevelIndex_ = index;
    currentLevel_ = levelFactory_->CreateLevel(static_cast<std::int32_t>(index));
    if (currentLevel_) {
        currentLevel_->OnStart();
    }
}

void Game::Save(Core::File& file)
{
    // Without a collision engine nothing is written and the stream is marked failed, so
    // WriteSavedGame keeps any existing file.
    if (!collisionEngine_) {
        file.SetError();
        return;
    }
    SavedGame saved(collisionAssets_, *collisionEngine_, *hud_);
    saved.level = currentLevel_;
    saved.frameDuration = frameDuration_;
    saved.resolutionWidth = resolutionWidth_;
    saved.resolutionHeight = resolutionHeight_;
    saved.currentLevelIndex = static_cast<std::int32_t>(currentLevelIndex_);
    saved.startingLevelIndex = static_cast<std::int32_t>(startingLevelIndex_);
    saved.requestedLevelIndex = static_cast<std::int32_t>(requestedLevelIndex_);
    saved.switchRequested = switchRequested_;
    saved.oneWayCollision = GetOneWayCollision();
    saved.replayRecording = replayRecording_;
    saved.title = GetTitle();
    saved.objectIdCounter = GameObject::GetObjectIdCounter();
    // The contact callback and its data are stored as two flags rather than pointers. TakeOver
    // sets them back to GenerateContacts and this game.
    saved.usesGameContacts = physicsEngine_->GetContactListUpdate() == &GenerateContacts;
    saved.contactDataIsGame = physicsEngine_->GetContactListUpdateData() == this;
    saved.physicsEngine = physicsEngine_;
    // The random state is saved so that play resumed from this state, such as a replay, draws the
    // same random numbers.
    saved.randomState = Math::GetRandomState();
    saved.Write(file);
}

void Game::Load(Core::File& file)
{
    if (!collisionEngine_) {
        file.SetError();
        return;
    }
    SavedGame saved(collisionAssets_, *collisionEngine_, *hud_);
    // On failure, the level the stream built is unloaded and TakeOver is skipped, so none of the
    // game's fields change here.
    if (!saved.Read(file) || !FitsThisGame(saved)) {
        file.SetError();
        if (saved.level) {
            saved.level->Unload();
        }
        return;
    }
    TakeOver(saved);
}

// A level index past the factory's count would be handed to the factory later.
bool Game::FitsThisGame(const SavedGame& saved) const
{
    // A negative count is clamped to 0, which refuses every save. With a count of 5, indices 0 to
    // 4 pass, while -1, read as 4294967295, fails.
    const auto count = static_cast<std::uint32_t>(std::max(GetLevelsCount(), 0));
    return LevelIndex(saved.currentLevelIndex) < count && LevelIndex(saved.startingLevelIndex) < count &&
           LevelIndex(saved.requestedLevelIndex) < count;
}

void Game::TakeOver(SavedGame& saved)
{
    // physicsEngine_ must be replaced before the contact callbacks are set and before
    // RelinkObjects reads its body table.
    currentLevel_ = saved.level;
    frameDuration_ = saved.frameDuration;
    resolutionWidth_ = saved.resolutionWidth;
    resolutionHeight_ = saved.resolutionHeight;
    currentLevelIndex_ = LevelIndex(saved.currentLevelIndex);
    startingLevelIndex_ = LevelIndex(saved.startingLevelIndex);
    requestedLevelIndex_ = LevelIndex(saved.requestedLevelIndex);
    switchRequested_ = saved.switchRequested;
    SetOneWayCollision(saved.oneWayCollision);
    replayRecording_ = saved.replayRecording;
    SetTitle(saved.title.c_str());
    GameObject::SetObjectIdCounter(saved.objectIdCounter);
    physicsEngine_ = saved.physicsEngine;
    // Each callback is set only when its flag is true; otherwise the loaded engine keeps what it
    // has.
    if (saved.usesGameContacts) {
        physicsEngine_->SetContactListUpdate(&GenerateContacts);
    }
    if (saved.contactDataIsGame) {
        physicsEngine_->SetContactListUpdateData(this);
    }
    // Objects are relinked before the random seed is restored.
    RelinkObjects();
    Math::SetRandomSeed(saved.randomState);
}

// The engines' objects come back without the game objects they belong to: collision
// body n and rigid body n go back to the live object whose collision or physics id is
// n. Only rigid bodies that found their object get the callbacks that move it: a
// callback would otherwise be handed no object.
void Game::RelinkObjects()
{
    std::vector<GameObject*> objects;
    if (currentLevel_) {
        currentLevel_->GetGameObjects(objects);
    }
    std::unordered_map<std::int32_t, GameObject*> ownerOfBody;
    for (GameObject* object : objects) {
        if (Collision2D::MainCollisionObject* body = collisionEngine_->GetObject(object->GetCollisionId())) {
            body->SetOwner(object);
        }
        // If two objects share a physics id, the later one in the list wins.
        ownerOfBody[object->GetPhysicsId()] = object;
    }
    std::vector<Core::SmartPointer<Physics2D::RigidBody>> ownedBodies;
    const Physics2D::PhysicsEngine::BodyTable& bodies = physicsEngine_->GetRigidBodyList();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Physics ids start at 1, so table slot i belongs to id i+1. For example, bodies[2] goes
        // to the object with physics id 3. Empty slots and bodies with no object are skipped.
        const auto owner = ownerOfBody.find(static_cast<std::int32_t>(i + 1));
        if (bodies[i] && owner != ownerOfBody.end()) {
            bodies[i]->SetData(owner->second);
            ownedBodies.push_back(bodies[i]);
        }
    }
    RestoreRigidBodyCallbacks(ownedBodies);
}

// Called once per frame. Each call appends one frame holding that frame's input and dt.
void Game::RecordReplayFrame(float dt)
{
    if (!replayRecording_ || replayPlaying_) {
        return;
    }
    ReplayFrame& frame = replayFrames_.emplace_back();
    if (Input::Keyboard* keyboard = GetKeyboard()) {
        // When no keyboard events were captured, hasKeyboard stays false and playback clears the
        // keyboard for that frame.
        frame.hasKeyboard = keyboard->GetFrameEvents(frame.keys, frame.keyStates);
    }
    if (Input::Mouse* mouse = GetMouse()) {
        frame.hasMouse = mouse->GetFrameState(frame.mouse, frame.mouseButtons, frame.mouseStates);
    }
    frame.dt = dt;
}

// The keyboard was polled this frame, the mouse was not: the recorded frame replaces
// both, and its dt the measured one.
void Game::PlayReplayFrame(float& dt)
{
    Input::Keyboard* keyboard = GetKeyboard();
    // The interrupt key ends playback, and the keyboard is cleared so that the key press does not
    // reach the game.
    if (keyboard != nullptr && keyboard->IsTriggered(keyboard->GetInterruptKey())) {
        ReplayStop();
        keyboard->Clear();
        keyboard->StopWaiting();
        return;
    }
    // An empty or finished frame list ends playback at once, leaving dt as measured.
    if (replayFrameIndex_ >= replayFrames_.size()) {
        ReplayStop();
        return;
    }
    const ReplayFrame& frame = replayFrames_[replayFrameIndex_];
    if (keyboard != nullptr && frame.hasKeyboard) {
        keyboard->SetFrameEvents(frame.keys, frame.keyStates);
    } else if (keyboard != nullptr) {
        keyboard->Clear();
        keyboard->StopWaiting();
    }
    if (Input::Mouse* mouse = GetMouse()) {
        // Frames without mouse data still set the recorded position, with these empty lists as the
        // button state.
        static const std::vector<std::int32_t> kNoButtons;
        static const std::vector<Input::ButtonState> kNoStates;
        mouse->SetFrameState(frame.mouse, frame.hasMouse ? frame.mouseButtons : kNoButtons,
                             frame.hasMouse ? frame.mouseStates : kNoStates);
    }
    dt = frame.dt;
    // Playback stops as soon as the last frame has been used, rather than on the next call.
    if (++replayFrameIndex_ >= replayFrames_.size()) {
        ReplayStop();
    }
}

} // namespace Zorvex
