#include "game/RVN_MyGame.h"

#include "game/RVN_HighScoreTable.h"
#include "game/RVN_SavedMachine.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Contacts.h"
#include "zorvex/Zorvex_GameObject.h"

namespace {

constexpr double kFramesPerSecond = 60.0;
constexpr float kPhysicsScale = 15.0f;
constexpr std::uint32_t kPhysicsAccuracy = 150;
constexpr std::uint32_t kMainMenuLevel = 3;
constexpr std::uint32_t kGameLevel = 4;

} // namespace

MyGame* GetMyGame()
{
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
    screenMachine_ = BuildGameStateMachine();
}

MyGame::~MyGame()
{
    screenMachine_ = nullptr;
}

void MyGame::OnFirstLevelCreated()
{
    lastScore_ = 0;
    muted_ = false;
    SetTitle("Quivala");
}

void MyGame::PreLevelUpdate(float dt)
{
    screenMachine_->Update(dt);
}

void MyGame::Save(Core::File& file)
{
    Zorvex::Game::Save(file);
    screenMachine_->Save(file);
}

void MyGame::Load(Core::File& file)
{
    Zorvex::Game::Load(file);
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
    return true;
}

bool MyGame::FilterContactMainMenu(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution,
                                   float& friction)
{
    if (b == nullptr && a != nullptr && a->GetName() == "creditsButton") {
        friction = 0.0f;
        restitution = 1.0f;
    }
    return true;
}

bool MyGame::FilterContactGame(Zorvex::GameObject* a, Zorvex::GameObject* b, float&, float&)
{
    if (a == nullptr || b == nullptr) {
        return true;
    }
    const bool aIsTemplate = a->GetName() == "masterdot";
    const bool bIsTemplate = b->GetName() == "masterdot";
    const bool aIsBar = a->GetName() == "feversweeperup" || a->GetName() == "feversweeperdown";
    const bool bIsBar = b->GetName() == "feversweeperup" || b->GetName() == "feversweeperdown";
    if (aIsTemplate && bIsBar) {
        return false;
    }
    if (aIsBar && bIsTemplate) {
        Zorvex::SetOneWayCollision(true);
    }
    return true;
}

bool MyGame::ReadHighScores(std::uint32_t* scores, Core::String* names, std::size_t count)
{
    return ReadHighScoreFile(kHighScorePath, scores, names, count);
}

void MyGame::InsertHighScore(std::uint32_t score, const char* name, bool shift)
{
    InsertHighScoreFile(kHighScorePath, score, name, shift);
}
