/*
 * Sets up the game application: a fixed 60 frames per second, the physics scale and accuracy, and
 * the screen state machine. That machine runs before each level update and is saved and reloaded
 * with the game. Physics contacts are filtered by the current level index so that fever bars leave
 * the template bullet alone. High-score reads and inserts all go through kHighScorePath.
 */
#include "game/RVN_MyGame.h"

#include "game/RVN_HighScoreTable.h"
#include "game/RVN_SavedMachine.h"
#include "physics/Physics_PhysicsEngine.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Contacts.h"
#include "zorvex/Zorvex_GameObject.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr double kFramesPerSecond = 60.0;
constexpr float kPhysicsScale = 15.0f;
constexpr std::uint32_t kPhysicsAccuracy = 150;
// These are level indices in the level factory's order. FilterContact picks its rules by comparing
// the current index with them.
constexpr std::uint32_t kMainMenuLevel = 3;
constexpr std::uint32_t kGameLevel = 4;
constexpr std::uint32_t kHelpLevel = 8;

// The named fever bars never push the template bullet "masterdot": the bullet gets
// no contact with such a bar, and the bar meets the bullet as immovable geometry
// (one-way contact). Every other pair keeps its contact as given.
template <std::size_t Count>
bool KeepBarsOffTheTemplateBullet(const Zorvex::GameObject* a, const Zorvex::GameObject* b,
                                  const std::array<const char*, Count>& bars)
{
    // A contact with a missing side is always kept.
    if (a == nullptr || b == nullptr) {
        return true;
    }
    const auto isBar = [&bars](const Zorvex::GameObject& object) {
        return std::any_of(bars.begin(), bars.end(), [&object](const char* bar) { return object.GetName() == bar; });
    };
    // The argument order matters. With the bullet first, the contact is dropped. With the bar
    // first, one-way collision is switched on and the contact is kept.
    if (a->GetName() == "masterdot" && isBar(*b)) {
        return false;
    }
    if (isBar(*a) && b->GetName() == "masterdot") {
        Zorvex::SetOneWayCollision(true);
    }
    return true;
}

} // namespace

MyGame* GetMyGame()
{
    // Returns null when there is no game or the running game is not a MyGame.
    return dynamic_cast<MyGame*>(Zorvex::GetGame());
}

MyGame::MyGame(Zorvex::LevelFactory* levelFactory, const Engine::ApplicationSettings& settings,
               std::uint32_t startingLevelIndex)
    : Zorvex::Game(levelFactory, settings, startingLevelIndex)
{
    SetFrameRate(kFramesPerSecond);
    SetFixedFrameRate(true);
    SetMasterVolume(1.0f);
    Physics2D::PhysicsEngine::SetScale(kPhysicsScale);
    GetPhysicsEngine()->SetAccuracy(kPhysicsAccuracy);
    SetTitle("RVN");
    SetIcon((GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico").c_str());
    // PreLevelUpdate, Save and Load use the machine without a null check, so it must be built
    // here.
    screenMachine_ = BuildGameStateMachine();
    if (!GetSoundEngine()->IsInitialized()) {
        std::fputs("No sound device could be opened: the game plays without sound.\n", stderr);
    }
}

MyGame::~MyGame()
{
    // The machine is released in the destructor body, before Zorvex::Game's destructor runs.
    screenMachine_ = nullptr;
}

void MyGame::OnFirstLevelCreated()
{
    lastScore_ = 0;
    muted_ = false;
    // Replaces the title set in the constructor once the first level exists.
    SetTitle("Quivala");
}

void MyGame::PreLevelUpdate(float dt)
{
    screenMachine_->Update(dt);
}

void MyGame::Save(Core::File& file)
{
    Zorvex::Game::Save(file);
    // The base state is written first and the machine after it; Load reads them back in the same
    // order.
    screenMachine_->Save(file);
}

void MyGame::Load(Core::File& file)
{
    Zorvex::Game::Load(file);
    // A freshly built machine is passed in for the saved state to be read into. When reading
    // yields null, the current machine is kept.
    if (Core::SmartPointer<ScreenMachine> loaded = ReadSavedMachine(BuildGameStateMachine(), file)) {
        screenMachine_ = loaded;
    }
}

bool MyGame::GetContactProperties(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution, float& friction)
{
    return FilterContact(a, b, restitution, friction);
}

bool MyGame::FilterContact(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution, float& friction)
{
    if (GetCurrentLevelIndex() == kMainMenuLevel) {
        return FilterContactMainMenu(a, b, restitution, friction);
    }
    if (GetCurrentLevelIndex() == kGameLevel) {
        return FilterContactGame(a, b, restitution, friction);
    }
    if (GetCurrentLevelIndex() == kHelpLevel) {
        return FilterContactHelp(a, b, restitution, friction);
    }
    return true;
}

bool MyGame::FilterContactMainMenu(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution,
                                   float& friction)
{
    // A null b means the button touched nothing named. Zero friction and a restitution of 1 let it
    // bounce off without losing speed.
    if (b == nullptr && a != nullptr && a->GetName() == "creditsButton") {
        friction = 0.0f;
        restitution = 1.0f;
    }
    return true;
}

bool MyGame::FilterContactGame(Zorvex::GameObject* a, Zorvex::GameObject* b, float&, float&)
{
    // std::to_array deduces a two-element array, so Count is 2 here.
    return KeepBarsOffTheTemplateBullet(a, b, std::to_array({"feversweeperup", "feversweeperdown"}));
}

bool MyGame::FilterContactHelp(Zorvex::GameObject* a, Zorvex::GameObject* b, float&, float&)
{
    // The help level filters only the upper bar.
    return KeepBarsOffTheTemplateBullet(a, b, std::to_array({"feversweeperup"}));
}

bool MyGame::ReadHighScores(std::uint32_t* scores, Core::String* names, std::size_t count)
{
    return ReadHighScoreFile(kHighScorePath, scores, names, count);
}

void MyGame::InsertHighScore(std::uint32_t score, const char* name, bool shift)
{
    InsertHighScoreFile(kHighScorePath, score, name, shift);
}
