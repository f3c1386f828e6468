/*
 * Runs the credits scene, where each page is one state of a machine whose state index is the
 * page's position in kPages. Each Update first steps the machine, then slides the title right and
 * the body left to the page's targets, holds them there, and slides them out. Once both are off
 * screen the page is done and the machine moves to the page's next. Leaving page 10 turns on the
 * closing text, and Save and Load put the machine's record after the level's.
 */
#include "game/RVN_CreditState.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_SavedMachine.h"
#include "zorvex/Zorvex_Text.h"

#include <array>
#include <optional>

QEL_REGISTER_CLASS(CreditState, "CreditState")

namespace {

constexpr float kOffScreen = 750.0f;

using PageState = Zorvex::State<CreditState>;

// PageDone waits for IsPageDone, and Always uses IsAlways as its condition. End gets no enter
// action and no transition, so the machine stays on that page.
enum class Next { PageDone, Always, End };

// One page of the credits. Texts left null stay as they are; targets left empty keep
// the previous page's.
struct Page {
    const char* name;
    const char* title;
    const char* body;
    std::optional<float> titleTarget;
    std::optional<float> bodyTarget;
    std::int32_t next;
    Next when;
};

// The pages by state index; they are shown in the order 11, 12, 14, 13, 0, 15, 1, 2,
// 4, 3, 6, 5, 8, 9, 10, 7. The first page shows what the level content wrote.
const std::array<Page, 16> kPages = {{
    {"PRESIDENT", "PRESIDENT", "THE PRESIDENT", {}, {}, 15, Next::PageDone},
    {"S6", "MEMORABLE QUOTES", "All fifteen weeks in one page", {}, 0.0f, 2, Next::PageDone},
    {"WEEK1", "- Week 1", "\"Where do we even start?\"", 150.0f, -200.0f, 4, Next::Always},
    {"S9", "- Everyday", "\"It works on my machine.\"", 150.0f, -200.0f, 6, Next::PageDone},
    {"S8", "- Week 2", "\"Let us draw a dot first.\"", 150.0f, -200.0f, 3, Next::PageDone},
    {"S11", "- Week 8", "\"Who moved the collision box?\"", 150.0f, -200.0f, 8, Next::PageDone},
    {"S10", "- Everyday", "\"One more bullet cannot hurt.\"", 150.0f, -200.0f, 5, Next::PageDone},
    {"S15", nullptr, nullptr, {}, {}, -1, Next::End},
    {"S12", "- Week 5+", "\"The dot is a circle now.\"", 150.0f, -200.0f, 9, Next::PageDone},
    {"S13", "- Week 9", "\"Fever mode is too much fun.\"", 150.0f, -200.0f, 10, Next::PageDone},
    {"S14", "- Week 11", "\"Ship it!\"", 150.0f, -200.0f, 7, Next::PageDone},
    {"DEVELOPERS", nullptr, nullptr, {}, {}, 12, Next::PageDone},
    {"INSTRUCTORS", "INSTRUCTORS", "INSTRUCTOR ONE\nINSTRUCTOR TWO", {}, {}, 14, Next::PageDone},
    {"QUALITY", "QUALITY ASSURANCE", "TESTER ONE\nTESTER TWO\nTESTER THREE", {}, {}, 0, Next::PageDone},
    {"SUPPORT", "TECHNICAL SUPPORT", "SUPPORT TEAM ONE\nSUPPORT TEAM TWO", {}, {}, 13, Next::PageDone},
    {"SPECIAL", "SPECIAL THANKS", "OUR FAMILIES\nOUR FRIENDS\nAND YOU, FOR PLAYING!", {}, -80.0f, 1,
     Next::PageDone},
}};

constexpr std::int32_t kFirstPage = 11;
constexpr std::int32_t kClosingPage = 10;  // its exit shows the closing text

// The transition goes to page.next under the chosen condition. Only the closing page gets an exit
// action, which runs as it moves on to S15.
Core::SmartPointer<Zorvex::StateBase<CreditState>> MakePage(std::int32_t index, const Page& page)
{
    Core::SmartPointer<PageState> state(QEL_NEW PageState(0.0f));
    state->name = page.name;
    if (page.when != Next::End) {
        state->SetOnEnter(&CreditState::OnEnterPage);
        const auto condition = page.when == Next::Always ? &CreditState::IsAlways : &CreditState::IsPageDone;
        state->transitions.push_back({page.next, condition, 0.0f, 0.0f});
    }
    if (index == kClosingPage) {
        state->SetOnExit(&CreditState::ShowThanks);
    }
    return Core::SmartPointer<Zorvex::StateBase<CreditState>>(state.Get());
}

} // namespace

CreditState::CreditState()
{
    pages_ = BuildCreditsSM();
}

CreditState::~CreditState()
{
    pages_ = nullptr;
}

// States are pushed in kPages order, so OnEnterPage can index kPages with GetCurrent. The machine
// starts on DEVELOPERS with this level as its owner.
Core::SmartPointer<CreditState::PageMachine> CreditState::BuildCreditsSM()
{
    PageMachine::StateList states;
    for (std::size_t index = 0; index < kPages.size(); ++index) {
        states.push_back(MakePage(static_cast<std::int32_t>(index), kPages[index]));
    }
    Core::SmartPointer<PageMachine> machine(QEL_NEW PageMachine(states, kFirstPage, 0.0f, this));
    machine->name = "CreditsSM";
    return machine;
}

void CreditState::Save(Core::File& file)
{
    Zorvex::Level::Save(file);
    pages_->Save(file);
}

// Reads the level first, then the machine, in the order Save wrote them; when ReadSavedMachine
// gives nothing, the current machine is kept.
void CreditState::Load(Core::File& file)
{
    Zorvex::Level::Load(file);
    if (Core::SmartPointer<PageMachine> loaded = ReadSavedMachine(BuildCreditsSM(), file)) {
        pages_ = loaded;
    }
}

// A page with empty targets keeps the previous ones, so these defaults (title -117, body 0) hold
// from DEVELOPERS through PRESIDENT, and SPECIAL changes only the body's to -80.
void CreditState::OnStart()
{
    Zorvex::Text* title = FindLevelText("text0");
    Zorvex::Text* body = FindLevelText("text1");
    if (title != nullptr && body != nullptr) {
        title->SetPositionX(kTitleStart);
        body->SetPositionX(kBodyStart);
    }
    titleSpeed_ = kTitleSpeed;
    titleArrived_ = false;
    bodyArrived_ = false;
    bodySpeed_ = kBodySpeed;
    hold_ = kHoldFrames;
    pageDone_ = false;
    bodyTarget_ = 0.0f;
    titleTarget_ = -117.0f;
    showClosingText_ = false;
}

// The machine steps first, so a page entered on this step has its flags and positions reset before
// UpdatePage moves its texts.
void CreditState::Update(float dt)
{
    pages_->Update(dt);
    UpdatePage();
}

// With either text missing, nothing is reset. A null title or body leaves that text as it was,
// which is how DEVELOPERS shows what the level content wrote.
void CreditState::OnEnterPage(float)
{
    Zorvex::Text* title = FindLevelText("text0");
    Zorvex::Text* body = FindLevelText("text1");
    if (title == nullptr || body == nullptr) {
        return;
    }
    const Page& page = kPages[static_cast<std::size_t>(pages_->GetCurrent())];
    title->SetPositionX(kTitleStart);
    body->SetPositionX(kBodyStart);
    if (page.title != nullptr) {
        title->SetText(page.title);
    }
    if (page.body != nullptr) {
        body->SetText(page.body);
    }
    titleTarget_ = page.titleTarget.value_or(titleTarget_);
    bodyTarget_ = page.bodyTarget.value_or(bodyTarget_);
    titleArrived_ = false;
    bodyArrived_ = false;
    pageDone_ = false;
    hold_ = kHoldFrames;
}

void CreditState::ShowThanks(float)
{
    showClosingText_ = true;
}

bool CreditState::IsPageDone(float)
{
    return FindLevelText("text0") != nullptr && FindLevelText("text1") != nullptr && pageDone_;
}

void CreditState::UpdatePage()
{
    Zorvex::Text* title = FindLevelText("text0");
    Zorvex::Text* body = FindLevelText("text1");
    // Each text moves by its speed every step until it reaches its target: the title rightwards to
    // at least titleTarget_, the body leftwards to at most bodyTarget_.
    if (!titleArrived_ && title != nullptr) {
        title->SetPositionX(title->GetPositionX() + titleSpeed_);
        titleArrived_ = title->GetPositionX() >= titleTarget_;
    }
    if (!bodyArrived_ && body != nullptr) {
        body->SetPositionX(body->GetPositionX() - bodySpeed_);
        bodyArrived_ = body->GetPositionX() <= bodyTarget_;
    }
    // hold_ counts down only while both texts have arrived. Once it drops below zero, both slide
    // back every step, the title left and the body right, because the arrived flags stay set.
    if (titleArrived_ && bodyArrived_) {
        --hold_;
    }
    if (hold_ < 0) {
        if (title != nullptr) {
            title->SetPositionX(title->GetPositionX() - titleSpeed_);
        }
        if (body != nullptr) {
            body->SetPositionX(body->GetPositionX() + bodySpeed_);
        }
    }
    // A title at -117 must pass -750, and a body at 0 must pass 750, before the page is done.
    if (title != nullptr && body != nullptr && title->GetPositionX() < -kOffScreen &&
        body->GetPositionX() > kOffScreen) {
        pageDone_ = true;
    }
    // Set by leaving the closing page; from then on the closing text is shown on every step.
    if (showClosingText_) {
        if (Zorvex::Text* closing = FindLevelText("text2")) {
            closing->SetVisible(true);
        }
    }
}
