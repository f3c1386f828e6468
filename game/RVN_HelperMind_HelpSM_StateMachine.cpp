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

// The pages by their index in the machine (not the order they are played in, which
// the page table follows).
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

// One row per page: its index in the machine, its name and text, how its entry treats
// the typing and combo counting, its callbacks and its one way on (none for the last).
// A row names only what differs from a plain page that types its text and waits for a
// click.
struct HelperMind::PageRow {
    std::int32_t index = 0;
    const char* name = "";
    const char* text = "";
    // The typing is not restarted as incomplete (the task pages count from their
    // first frame, whatever the text).
    bool keepsTextComplete = false;
    bool unblocksCombo = false;
    Action onEnter = &HelperMind::OnEnterPage;
    Action onUpdate = &HelperMind::WaitForClick;
    Action onExit = nullptr;
    std::int32_t next = -1;
    Condition condition = &HelperMind::IsStepDone;
};

namespace {

// Whether each page leads on to the one listed after it, and the last to none.
template <class Row, std::size_t Count>
constexpr bool ListedInPlayOrder(const std::array<Row, Count>& rows)
{
    for (std::size_t position = 0; position + 1 < Count; ++position) {
        if (rows[position].next != rows[position + 1].index) {
            return false;
        }
    }
    return rows[Count - 1].next == -1;
}

// Whether every machine index has exactly one row.
template <class Row, std::size_t Count>
constexpr bool EveryIndexOnce(const std::array<Row, Count>& rows)
{
    std::array<bool, Count> seen{};
    for (const Row& row : rows) {
        const auto index = static_cast<std::size_t>(row.index);
        if (row.index < 0 || index >= Count || seen[index]) {
            return false;
        }
        seen[index] = true;
    }
    return true;
}

template <class Row, std::size_t Count>
constexpr std::array<Row, Count> InIndexOrder(const std::array<Row, Count>& rows)
{
    std::array<Row, Count> ordered{};
    for (const Row& row : rows) {
        ordered[static_cast<std::size_t>(row.index)] = row;
    }
    return ordered;
}

} // namespace

const HelperMind::PageRow& HelperMind::PageTable(std::int32_t index)
{
    // The tutorial as it is played.
    static constexpr std::array<PageRow, kPageCount> kPlayOrder = {{
        {.index = kWelcome, .name = "WELCOME", .text = "Welcome to QUIVALA \nO Dididado Vod! ", .next = kWelcome2},
        {.index = kWelcome2, .name = "WELCOME2", .text = "Your aim is to collect as many \nQUIVALA as possible! ",
         .next = kCollectStart},
        {.index = kCollectStart, .name = "COLLECTSTART", .text = "These are emitters! \nThey shoot Dots OR Circles! ",
         .onEnter = &HelperMind::OnEnterCollectStart, .next = kCollection2},
        {.index = kCollection2, .name = "COLLECTION2", .text = "Right now, I have set them to fire DOTS! ",
         .next = kCollection3},
        {.index = kCollection3, .name = "COLLECTION3",
         .text = "Your form is a DOT,\nso you can collect what it shoots! ", .next = kCollection4},
        {.index = kCollection4, .name = "COLLECTION4", .text = "Try collecting 10 DOTS!\n 0/10 ",
         .keepsTextComplete = true, .onEnter = &HelperMind::OnEnterCollectTask,
         .onUpdate = &HelperMind::UpdateCollectDots, .onExit = &HelperMind::OnExitTask, .next = kExcellent},
        {.index = kExcellent, .name = "EXCELLENT", .text = "Excellent!! ", .next = kHud2},
        {.index = kHud2, .name = "HUD2",
         .text = "At the top is your score display!\nAt the bottom is your amount of life left! ", .next = kHud3},
        {.index = kHud3, .name = "HUD3", .text = "Collect as many as you can\nto raise your score! ", .next = kChange},
        {.index = kChange, .name = "CHANGE", .text = "You can change your type into\na circle by left clicking! ",
         .next = kTryClicking},
        {.index = kTryClicking, .name = "TRYCLICKING", .text = "Try Left Clicking now! ",
         .onEnter = &HelperMind::OnEnterTryClicking, .onUpdate = &HelperMind::UpdateTryClicking,
         .onExit = &HelperMind::OnExitTryClicking, .next = kCircleIntro},
        {.index = kCircleIntro, .name = "CIRCLEINTRO",
         .text = "Now are in the CIRCLE form!\nIn this form you can collect CIRCLES!! ",
         .onEnter = &HelperMind::OnEnterCircleIntro, .next = kCircleEmitter, .condition = &HelperMind::Always},
        {.index = kCircleEmitter, .name = "CIRCLEEMITTER", .text = "I have set this emitter to shoot CIRCLES! ",
         .onEnter = &HelperMind::OnEnterCircleEmitter, .next = kTry},
        {.index = kTry, .name = "TRY", .text = "Try collecting 10 CIRCLES!\n 0/10 ", .keepsTextComplete = true,
         .onEnter = &HelperMind::OnEnterCollectTask, .onUpdate = &HelperMind::UpdateCollectCircles,
         .onExit = &HelperMind::OnExitTask, .next = kWonderful},
        {.index = kWonderful, .name = "WONDERFUL", .text = "Wonderful! ", .next = kS31},
        {.index = kS31, .name = "S31",
         .text = "However, you should try not to touch DOTS now\nfor very bad things will happen! ", .next = kFever1},
        {.index = kFever1, .name = "FEVER1", .text = "Now we learn about FEVER MODE! ", .next = kFever2},
        {.index = kFever2, .name = "FEVER2", .text = "If you collect them fast enough,\n you will activate a BONUS!",
         .next = kFever3},
        {.index = kFever3, .name = "FEVER3", .text = "We call this 'bonus' as 'FEVER'!! ", .unblocksCombo = true,
         .next = kFever4},
        {.index = kFever4, .name = "FEVER4", .text = "Try collecting as many as possible! ", .keepsTextComplete = true,
         .onEnter = &HelperMind::OnEnterFever4, .onUpdate = &HelperMind::UpdateFever4,
         .onExit = &HelperMind::OnExitTask, .next = kFever5},
        {.index = kFever5, .name = "FEVER5", .text = "HOORAY!! ", .unblocksCombo = true, .next = kBulletTime,
         .condition = &HelperMind::Always},
        {.index = kBulletTime, .name = "BULLETTIME", .text = "When there are LOTS of bullets on screen... ",
         .unblocksCombo = true, .next = kBulletTime2},
        {.index = kBulletTime2, .name = "BULLETTIME2", .text = "You will enter a special state of mind! ",
         .unblocksCombo = true, .next = kBulletTime3},
        {.index = kBulletTime3, .name = "BULLETTIME3", .text = "Wow, that's a lot of emitters! ", .unblocksCombo = true,
         .onEnter = &HelperMind::OnEnterBulletTime3, .next = kBulletTime4},
        {.index = kBulletTime4, .name = "BULLETTIME4", .text = "You think you can handle it? ", .next = kBulletTime5},
        {.index = kBulletTime5, .name = "BULLETTIME5", .text = "Watch Out! ",
         .onEnter = &HelperMind::OnEnterBulletTime5, .onUpdate = &HelperMind::UpdateBulletTime5,
         .onExit = &HelperMind::OnExitBulletTime5, .next = kBulletTime6},
        {.index = kBulletTime6, .name = "BULLETTIME6", .text = "Wow! You have entered BULLET TIME! ",
         .unblocksCombo = true, .next = kBulletTime7},
        {.index = kBulletTime7, .name = "BULLETTIME7", .text = "Cool, isn't it? ", .unblocksCombo = true,
         .next = kRightClick1},
        {.index = kRightClick1, .name = "RIGHTCLICK1", .text = "Hey! Try RIGHT CLICKING now! ",
         .onUpdate = &HelperMind::UpdateRightClick, .next = kRightClick2},
        {.index = kRightClick2, .name = "RIGHTCLICK2", .text = "Now you know how to PAUSE! ", .next = kRightClick3},
        {.index = kRightClick3, .name = "RIGHTCLICK3", .text = "Helpful, isn't it? ", .next = kEnd},
        {.index = kEnd, .name = "END", .text = "This concludes the tutorial!\nClick to return to the Main Menu! ",
         .unblocksCombo = true, .onUpdate = &HelperMind::UpdateEnd, .next = -1, .condition = nullptr},
    }};
    static_assert(ListedInPlayOrder(kPlayOrder) && EveryIndexOnce(kPlayOrder));
    static constexpr std::array<PageRow, kPageCount> kPages = InIndexOrder(kPlayOrder);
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
