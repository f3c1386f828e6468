// The tutorial's pages: the director's page machine "HelpSM", one state per page, and
// what each page does when it is entered, in every frame and when it is left.

#include "game/RVN_HelpEmitter.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_HelpingOne.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_MachineRows.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

#include <array>
#include <cstdio>

namespace {

// The pages by their index in the machine (the order they are listed in, not the
// order they are played in).
enum PageIndex : std::int32_t {
    kWelcome2,
    kCollection2,
    kCollection3,
    kCollection4,
    kExcellent,
    kCollectStart,
    kWelcome,
    kCircleIntro,
    kBulletTime3,
    kBulletTime,
    kChange,
    kHud3,
    kHud2,
    kTryClicking,
    kCircleEmitter,
    kBulletTime6,
    kBulletTime7,
    kRightClick1,
    kRightClick2,
    kRightClick3,
    kBulletTime2,
    kBulletTime4,
    kBulletTime5,
    kEnd,
    kTry,
    kFever1,
    kFever2,
    kFever3,
    kFever4,
    kFever5,
    kWonderful,
    kS31,
    kPageCount
};

constexpr const char* kPlayerName = "morphingone";
constexpr const char* kEmitterTemplate = "masterhelpemitter";
// The working emitter of every task, then the three that join it for bullet time,
// with their places there.
constexpr std::array<const char*, 4> kEmitterNames = {"slavehelpemitter", "slavehelpemitter2", "slavehelpemitter3",
                                                      "slavehelpemitter4"};
constexpr std::array<Math::Vector2D, 4> kBulletTimeSpots = {{{-200, 150}, {200, 150}, {200, -150}, {-200, -150}}};
constexpr std::int32_t kDots = 0;
constexpr std::int32_t kCircles = 1;
constexpr std::int32_t kDotToCircleFrame = 12;
constexpr float kContinueFadeStep = 0.01f;
constexpr std::int32_t kTaskGoal = 10;
// The count stays on screen up to 10; a count that jumps past it is not shown.
constexpr std::int32_t kTaskShownBelow = 11;

HelpingOne* FindPlayer()
{
    return Zorvex::FindObjectByName<HelpingOne>(kPlayerName);
}

HelpEmitter* FindEmitter(const char* name = kEmitterNames[0])
{
    return Zorvex::FindObjectByName<HelpEmitter>(name);
}

// Where a new emitter goes: opposite the player, through the centre.
Math::Vector2D OppositeThePlayer(const HelpingOne& player)
{
    return Math::Vector2D(-player.GetPositionX(), -player.GetPositionY());
}

// The pages' emitters sprinkle one kind of bullet, never draw their kinds and never glide.
void SetUpEmitter(HelpEmitter& emitter, const Math::Vector2D& at, bool active, std::int32_t kind)
{
    emitter.SetPosition(at);
    emitter.SetFiringPattern(HelpEmitter::kSprinkler);
    emitter.SetActive(active);
    emitter.SetBulletKind(kind);
    emitter.SetRandomKinds(false);
    emitter.SetGlide(false);
}

void SetEmitterActive(const char* name, bool active)
{
    if (HelpEmitter* emitter = FindEmitter(name)) {
        emitter->SetActive(active);
    }
}

// The player takes the circle form at once, locked in it.
void LockPlayerAsCircle()
{
    if (HelpingOne* player = FindPlayer()) {
        player->SetFormLocked(true);
        player->SetForm(HelpingOne::kCircle);
        player->SetCurrentFrameIndex(kDotToCircleFrame, true);
    }
}

void SetPlayerFormLocked(bool locked)
{
    if (HelpingOne* player = FindPlayer()) {
        player->SetFormLocked(locked);
    }
}

bool IsButtonTriggered(std::int32_t button)
{
    Zorvex::Game* game = Zorvex::GetGame();
    Input::Mouse* mouse = game != nullptr ? game->GetMouse() : nullptr;
    return mouse != nullptr && mouse->IsTriggered(button);
}

Zorvex::Text* FindContinueText()
{
    return Zorvex::FindObjectByName<Zorvex::Text>("continuetext");
}

// The prompt to click fades in over about 100 frames and stops just above 1.
void FadeInContinueText()
{
    Zorvex::Text* prompt = FindContinueText();
    if (prompt != nullptr && prompt->GetOpacity() <= 1.0f) {
        prompt->SetOpacity(prompt->GetOpacity() + kContinueFadeStep);
    }
}

} // namespace

// One row per page, in index order: its name and text, how its entry treats the
// typing and combo counting, its callbacks and its one way on (none for the last).
struct HelperMind::PageRow {
    const char* name;
    const char* text;
    // The typing is not restarted as incomplete (the task pages count from their
    // first frame, whatever the text).
    bool keepsTextComplete;
    bool unblocksCombo;
    Action onEnter;
    Action onUpdate;
    Action onExit;
    std::int32_t next;
    Condition condition;
};

const HelperMind::PageRow& HelperMind::PageTable(std::int32_t index)
{
    static const std::array<PageRow, kPageCount> kPages = {{
        {"WELCOME2", "Your aim is to collect as many \nQUIVALA as possible! ", false, false, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kCollectStart, &HelperMind::IsStepDone},
        {"COLLECTION2", "Right now, I have set them to fire DOTS! ", false, false, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kCollection3, &HelperMind::IsStepDone},
        {"COLLECTION3", "Your form is a DOT,\nso you can collect what it shoots! ", false, false,
         &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr, kCollection4, &HelperMind::IsStepDone},
        {"COLLECTION4", "Try collecting 10 DOTS!\n 0/10 ", true, false, &HelperMind::OnEnterCollectTask,
         &HelperMind::UpdateCollectDots, &HelperMind::OnExitTask, kExcellent, &HelperMind::IsStepDone},
        {"EXCELLENT", "Excellent!! ", false, false, &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr,
         kHud2, &HelperMind::IsStepDone},
        {"COLLECTSTART", "These are emitters! \nThey shoot Dots OR Circles! ", false, false,
         &HelperMind::OnEnterCollectStart, &HelperMind::WaitForClick, nullptr, kCollection2, &HelperMind::IsStepDone},
        {"WELCOME", "Welcome to QUIVALA \nO Dididado Vod! ", false, false, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kWelcome2, &HelperMind::IsStepDone},
        {"CIRCLEINTRO", "Now are in the CIRCLE form!\nIn this form you can collect CIRCLES!! ", false, false,
         &HelperMind::OnEnterCircleIntro, &HelperMind::WaitForClick, nullptr, kCircleEmitter, &HelperMind::Always},
        {"BULLETTIME3", "Wow, that's a lot of emitters! ", false, true, &HelperMind::OnEnterBulletTime3,
         &HelperMind::WaitForClick, nullptr, kBulletTime4, &HelperMind::IsStepDone},
        {"BULLETTIME", "When there are LOTS of bullets on screen... ", false, true, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kBulletTime2, &HelperMind::IsStepDone},
        {"CHANGE", "You can change your type into\na circle by left clicking! ", false, false,
         &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr, kTryClicking, &HelperMind::IsStepDone},
        {"HUD3", "Collect as many as you can\nto raise your score! ", false, false, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kChange, &HelperMind::IsStepDone},
        {"HUD2", "At the top is your score display!\nAt the bottom is your amount of life left! ", false, false,
         &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr, kHud3, &HelperMind::IsStepDone},
        {"TRYCLICKING", "Try Left Clicking now! ", false, false, &HelperMind::OnEnterTryClicking,
         &HelperMind::UpdateTryClicking, &HelperMind::OnExitTryClicking, kCircleIntro, &HelperMind::IsStepDone},
        {"CIRCLEEMITTER", "I have set this emitter to shoot CIRCLES! ", false, false,
         &HelperMind::OnEnterCircleEmitter, &HelperMind::WaitForClick, nullptr, kTry, &HelperMind::IsStepDone},
        {"BULLETTIME6", "Wow! You have entered BULLET TIME! ", false, true, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kBulletTime7, &HelperMind::IsStepDone},
        {"BULLETTIME7", "Cool, isn't it? ", false, true, &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr,
         kRightClick1, &HelperMind::IsStepDone},
        {"RIGHTCLICK1", "Hey! Try RIGHT CLICKING now! ", false, false, &HelperMind::OnEnterPage,
         &HelperMind::UpdateRightClick, nullptr, kRightClick2, &HelperMind::IsStepDone},
        {"RIGHTCLICK2", "Now you know how to PAUSE! ", false, false, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kRightClick3, &HelperMind::IsStepDone},
        {"RIGHTCLICK3", "Helpful, isn't it? ", false, false, &HelperMind::OnEnterPage, &HelperMind::WaitForClick,
         nullptr, kEnd, &HelperMind::IsStepDone},
        {"BULLETTIME2", "You will enter a special state of mind! ", false, true, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kBulletTime3, &HelperMind::IsStepDone},
        {"BULLETTIME4", "You think you can handle it? ", false, false, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kBulletTime5, &HelperMind::IsStepDone},
        {"BULLETTIME5", "Watch Out! ", false, false, &HelperMind::OnEnterBulletTime5, &HelperMind::UpdateBulletTime5,
         &HelperMind::OnExitBulletTime5, kBulletTime6, &HelperMind::IsStepDone},
        {"END", "This concludes the tutorial!\nClick to return to the Main Menu! ", false, true,
         &HelperMind::OnEnterPage, &HelperMind::UpdateEnd, nullptr, -1, nullptr},
        {"TRY", "Try collecting 10 CIRCLES!\n 0/10 ", true, false, &HelperMind::OnEnterCollectTask,
         &HelperMind::UpdateCollectCircles, &HelperMind::OnExitTask, kWonderful, &HelperMind::IsStepDone},
        {"FEVER1", "Now we learn about FEVER MODE! ", false, false, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kFever2, &HelperMind::IsStepDone},
        {"FEVER2", "If you collect them fast enough,\n you will activate a BONUS!", false, false,
         &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr, kFever3, &HelperMind::IsStepDone},
        {"FEVER3", "We call this 'bonus' as 'FEVER'!! ", false, true, &HelperMind::OnEnterPage,
         &HelperMind::WaitForClick, nullptr, kFever4, &HelperMind::IsStepDone},
        {"FEVER4", "Try collecting as many as possible! ", true, false, &HelperMind::OnEnterFever4,
         &HelperMind::UpdateFever4, &HelperMind::OnExitTask, kFever5, &HelperMind::IsStepDone},
        {"FEVER5", "HOORAY!! ", false, true, &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr,
         kBulletTime, &HelperMind::Always},
        {"WONDERFUL", "Wonderful! ", false, false, &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr,
         kS31, &HelperMind::IsStepDone},
        {"S31", "However, you should try not to touch DOTS now\nfor very bad things will happen! ", false, false,
         &HelperMind::OnEnterPage, &HelperMind::WaitForClick, nullptr, kFever1, &HelperMind::IsStepDone},
    }};
    return kPages[static_cast<std::size_t>(index)];
}

Core::SmartPointer<HelperMind::PageMachine> HelperMind::BuildHelpSM(HelperMind* owner)
{
    MachineRows<HelperMind> rows;
    for (std::int32_t index = 0; index < kPageCount; ++index) {
        const PageRow& page = PageTable(index);
        MachineStateRow<HelperMind> row{page.name, page.onEnter, page.onUpdate, page.onExit, {}};
        if (page.condition != nullptr) {
            row.transitions.push_back({page.next, page.condition});
        }
        rows.push_back(row);
    }
    return BuildMachine<HelperMind>("HelpSM", rows, kWelcome, owner);
}

// The common steps of every entry: the page's text typed from its start, its goal
// not met, the prompt to click hidden.
void HelperMind::OnEnterPage(float)
{
    const PageRow& page = PageTable(pageMachine_->GetCurrent());
    SetHelpText(page.text);
    pageDone_ = 0;
    if (!page.keepsTextComplete) {
        textComplete_ = false;
    }
    if (Zorvex::Text* prompt = FindContinueText()) {
        prompt->SetOpacity(0.0f);
    }
    if (page.unblocksCombo) {
        comboCountingBlocked_ = false;
    }
}

// The working emitter is a copy of the template, opposite the player, idle; without
// the template the tutorial cannot go on and the main menu is asked for.
void HelperMind::OnEnterCollectStart(float dt)
{
    OnEnterPage(dt);
    const auto* source = FindEmitter(kEmitterTemplate);
    if (source == nullptr) {
        if (Zorvex::Game* game = Zorvex::GetGame()) {
            game->GoToLevelByName("MainMenu");
        }
        return;
    }
    Core::SmartPointer<HelpEmitter> emitter(static_cast<HelpEmitter*>(source->Clone()));
    const HelpingOne* player = FindPlayer();
    SetUpEmitter(*emitter, player != nullptr ? OppositeThePlayer(*player) : emitter->GetPosition(), false, kDots);
    AddEmitter(*emitter, kEmitterNames[0]);
}

void HelperMind::AddEmitter(HelpEmitter& emitter, const char* name)
{
    emitter.SetName(name);
    if (Zorvex::Layer* layer = GetLayer()) {
        layer->AddGameObject(&emitter, false, nullptr);
    }
}

void HelperMind::OnEnterCollectTask(float dt)
{
    OnEnterPage(dt);
    taskCount_ = 0;
    taskCountingBlocked_ = false;
    SetEmitterActive(kEmitterNames[0], true);
}

// Left clicks switch the player's form from now on.
void HelperMind::OnEnterTryClicking(float dt)
{
    OnEnterPage(dt);
    SetPlayerFormLocked(false);
}

void HelperMind::OnEnterCircleIntro(float dt)
{
    LockPlayerAsCircle();
    OnEnterPage(dt);
}

void HelperMind::OnEnterCircleEmitter(float dt)
{
    OnEnterPage(dt);
    HelpEmitter* emitter = FindEmitter();
    const HelpingOne* player = FindPlayer();
    if (emitter != nullptr) {
        SetUpEmitter(*emitter, player != nullptr ? OppositeThePlayer(*player) : emitter->GetPosition(), false,
                     kCircles);
        emitter->SetVisible(true);
    }
}

// The emitter fires circles from the centre at once.
void HelperMind::OnEnterFever4(float dt)
{
    OnEnterPage(dt);
    if (HelpEmitter* emitter = FindEmitter()) {
        SetUpEmitter(*emitter, Math::Vector2D(0.0f, 0.0f), true, kCircles);
        emitter->SetVisible(true);
    }
    taskCount_ = 0;
    taskCountingBlocked_ = false;
}

// The working emitter and three copies of it stand idle on the four spots.
void HelperMind::OnEnterBulletTime3(float dt)
{
    OnEnterPage(dt);
    HelpEmitter* first = FindEmitter();
    if (first == nullptr) {
        return;
    }
    SetUpEmitter(*first, kBulletTimeSpots[0], false, kCircles);
    first->SetVisible(true);
    for (std::size_t spot = 1; spot < kBulletTimeSpots.size(); ++spot) {
        Core::SmartPointer<HelpEmitter> copy(static_cast<HelpEmitter*>(first->Clone()));
        SetUpEmitter(*copy, kBulletTimeSpots[spot], false, kCircles);
        copy->SetVisible(true);
        AddEmitter(*copy, kEmitterNames[spot]);
    }
}

void HelperMind::OnEnterBulletTime5(float dt)
{
    OnEnterPage(dt);
    bulletTimeBlocked_ = false;
    for (const char* name : kEmitterNames) {
        SetEmitterActive(name, true);
    }
}

bool HelperMind::WaitForButton(std::int32_t button)
{
    if (!textComplete_) {
        return false;
    }
    const bool clicked = IsButtonTriggered(button);
    if (clicked) {
        pageDone_ = 1;
    }
    FadeInContinueText();
    return clicked;
}

void HelperMind::WaitForClick(float)
{
    WaitForButton(Input::MOUSE_LEFT);
}

// The same click pauses the tutorial; the next page comes after the resume. Escape
// pauses too but is no click.
void HelperMind::UpdateRightClick(float)
{
    WaitForButton(Input::MOUSE_RIGHT);
}

// The counting click locks the form again.
void HelperMind::UpdateTryClicking(float)
{
    if (WaitForButton(Input::MOUSE_LEFT)) {
        SetPlayerFormLocked(true);
    }
}

void HelperMind::UpdateCollectTask(const char* format)
{
    if (textComplete_ && taskCount_ < kTaskShownBelow) {
        char text[50];
        std::snprintf(text, sizeof(text), format, taskCount_);
        SetLevelText("helptext", text);
    }
    if (taskCount_ >= kTaskGoal) {
        taskCountingBlocked_ = true;
        SetEmitterActive(kEmitterNames[0], false);
        pageDone_ = 1;
    }
}

void HelperMind::UpdateCollectDots(float)
{
    UpdateCollectTask("Try collecting 10 DOTS!\n %d/10");
}

void HelperMind::UpdateCollectCircles(float)
{
    UpdateCollectTask("Try collecting 10 CIRCLES!\n %d/10");
}

void HelperMind::UpdateFever4(float)
{
    if (feverReached_) {
        pageDone_ = 1;
    }
}

void HelperMind::UpdateBulletTime5(float)
{
    if (textComplete_ && bulletTimeHappened_) {
        pageDone_ = 1;
    }
}

void HelperMind::UpdateEnd(float)
{
    if (textComplete_ && IsButtonTriggered(Input::MOUSE_LEFT)) {
        pageDone_ = 1;
        tutorialFinished_ = true;
    }
}

void HelperMind::OnExitTask(float)
{
    if (HelpEmitter* emitter = FindEmitter()) {
        emitter->SetVisible(false);
        emitter->SetActive(false);
    }
    taskCountingBlocked_ = true;
}

void HelperMind::OnExitTryClicking(float)
{
    LockPlayerAsCircle();
}

// No emitter fires after bullet time: the four leave the level at its next update.
void HelperMind::OnExitBulletTime5(float)
{
    for (const char* name : kEmitterNames) {
        if (HelpEmitter* emitter = FindEmitter(name)) {
            emitter->Destroy();
        }
    }
}

bool HelperMind::Always(float)
{
    return true;
}
