/*
 * Checks the tutorial director's page machine against a table that mirrors it: the name, text and
 * way on of each of its 32 states in index order, and the order in which play meets them. The
 * machine starts on WELCOME, which sits at index 6, and each state except END has one transition
 * to the next page. The tests reach a page either by following those transitions or by forcing it
 * with SetPending and then running an Update. Copies and saved records are checked to carry the
 * current page with them.
 */
#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "game/RVN_HelperMind.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

// The tutorial director's pages, checked on a director outside any level: every
// named object is missing, so only the director's own values move.

namespace {

struct PageCase {
    const char* name;
    const char* text;
    std::int32_t next;  // -1: the last page
    bool always;        // left in the frame after its entry, whatever happens
};

// In the machine's index order.
constexpr std::array<PageCase, 32> kPages = {{
    {"WELCOME2", "Your aim is to collect as many \nQUIVALA as possible! ", 5, false},
    {"COLLECTION2", "Right now, I have set them to fire DOTS! ", 2, false},
    {"COLLECTION3", "Your form is a DOT,\nso you can collect what it shoots! ", 3, false},
    {"COLLECTION4", "Try collecting 10 DOTS!\n 0/10 ", 4, false},
    {"EXCELLENT", "Excellent!! ", 12, false},
    {"COLLECTSTART", "These are emitters! \nThey shoot Dots OR Circles! ", 1, false},
    {"WELCOME", "Welcome to QUIVALA \nO Dididado Vod! ", 0, false},
    {"CIRCLEINTRO", "Now are in the CIRCLE form!\nIn this form you can collect CIRCLES!! ", 14, true},
    {"BULLETTIME3", "Wow, that's a lot of emitters! ", 21, false},
    {"BULLETTIME", "When there are LOTS of bullets on screen... ", 20, false},
    {"CHANGE", "You can change your type into\na circle by left clicking! ", 13, false},
    {"HUD3", "Collect as many as you can\nto raise your score! ", 10, false},
    {"HUD2", "At the top is your score display!\nAt the bottom is your amount of life left! ", 11, false},
    {"TRYCLICKING", "Try Left Clicking now! ", 7, false},
    {"CIRCLEEMITTER", "I have set this emitter to shoot CIRCLES! ", 24, false},
    {"BULLETTIME6", "Wow! You have entered BULLET TIME! ", 16, false},
    {"BULLETTIME7", "Cool, isn't it? ", 17, false},
    {"RIGHTCLICK1", "Hey! Try RIGHT CLICKING now! ", 18, false},
    {"RIGHTCLICK2", "Now you know how to PAUSE! ", 19, false},
    {"RIGHTCLICK3", "Helpful, isn't it? ", 23, false},
    {"BULLETTIME2", "You will enter a special state of mind! ", 8, false},
    {"BULLETTIME4", "You think you can handle it? ", 22, false},
    {"BULLETTIME5", "Watch Out! ", 15, false},
    {"END", "This concludes the tutorial!\nClick to return to the Main Menu! ", -1, false},
    {"TRY", "Try collecting 10 CIRCLES!\n 0/10 ", 30, false},
    {"FEVER1", "Now we learn about FEVER MODE! ", 26, false},
    {"FEVER2", "If you collect them fast enough,\n you will activate a BONUS!", 27, false},
    {"FEVER3", "We call this 'bonus' as 'FEVER'!! ", 28, false},
    {"FEVER4", "Try collecting as many as possible! ", 29, false},
    {"FEVER5", "HOORAY!! ", 9, true},
    {"WONDERFUL", "Wonderful! ", 31, false},
    {"S31", "However, you should try not to touch DOTS now\nfor very bad things will happen! ", 25, false},
}};

// Index of WELCOME in kPages, the row after COLLECTSTART; the chain of pages starts there.
constexpr std::int32_t kWelcome = 6;
// Index of END, the only page with no way on.
constexpr std::int32_t kEnd = 23;

// The chain from WELCOME worked out: WELCOME's next is 0 (WELCOME2), whose next is 5
// (COLLECTSTART), then 1, 2, 3, 4 (EXCELLENT) and 12 (HUD2), and so on up to END.
const char* const kPlayOrder[] = {
    "WELCOME",     "WELCOME2",    "COLLECTSTART", "COLLECTION2",   "COLLECTION3", "COLLECTION4", "EXCELLENT",
    "HUD2",        "HUD3",        "CHANGE",       "TRYCLICKING",   "CIRCLEINTRO", "CIRCLEEMITTER", "TRY",
    "WONDERFUL",   "S31",         "FEVER1",       "FEVER2",        "FEVER3",      "FEVER4",      "FEVER5",
    "BULLETTIME",  "BULLETTIME2", "BULLETTIME3",  "BULLETTIME4",   "BULLETTIME5", "BULLETTIME6", "BULLETTIME7",
    "RIGHTCLICK1", "RIGHTCLICK2", "RIGHTCLICK3",  "END"};

// Indexes the states without a range check, so callers must pass an index already known to be
// inside the table.
std::string StateName(const HelperMind& director, std::int32_t index)
{
    return director.GetPageMachine()->GetStates()[static_cast<std::size_t>(index)]->name.ToStd();
}

TEST(TutorialPages, TheMachineListsThePagesWithTheirWayOn)
{
    const Core::SmartPointer<HelperMind> director(QEL_NEW HelperMind());
    const HelperMind::PageMachine& machine = *director->GetPageMachine();
    EXPECT_EQ(machine.name, "HelpSM");
    // The sizes must match before the loop reads both tables by the same index.
    ASSERT_EQ(machine.GetStates().size(), kPages.size());
    EXPECT_EQ(machine.GetCurrent(), kWelcome);
    for (std::size_t index = 0; index < kPages.size(); ++index) {
        const PageCase& page = kPages[index];
        const auto& state = *machine.GetStates()[index];
        EXPECT_EQ(state.name, page.name) << index;
        EXPECT_EQ(state.minimumTimeInState, 0.0f) << page.name;
        // Only END has a negative next, and its state must have no transitions at all.
        if (page.next < 0) {
            EXPECT_TRUE(state.transitions.empty()) << page.name;
            continue;
        }
        ASSERT_EQ(state.transitions.size(), 1u) << page.name;
        EXPECT_EQ(state.transitions[0].target, page.next) << page.name;
        EXPECT_EQ(state.transitions[0].holdTime, 0.0f) << page.name;
    }
}

// Following the ways on from WELCOME visits every page once, in the order of play.
TEST(TutorialPages, TheChainFromWelcomeVisitsEveryPageOnce)
{
    const Core::SmartPointer<HelperMind> director(QEL_NEW HelperMind());
    std::set<std::int32_t> visited;
    std::int32_t page = kWelcome;
    for (const char* expected : kPlayOrder) {
        // Guards StateName: a chain that reached END too early would hand it -1.
        ASSERT_GE(page, 0);
        EXPECT_EQ(StateName(*director, page), expected);
        // insert's second value is false for a page already seen, which would mean a loop in the
        // chain.
        EXPECT_TRUE(visited.insert(page).second) << expected;
        const auto& transitions = director->GetPageMachine()->GetStates()[static_cast<std::size_t>(page)]->transitions;
        page = transitions.empty() ? -1 : transitions[0].target;
    }
    EXPECT_EQ(page, -1);
    // Thirty-two steps, each on a new page, cover the whole table, and the -1 above shows that END
    // came last.
    EXPECT_EQ(visited.size(), kPages.size());
}

// Entering a page starts its text afresh; the goal and, but on the task pages, the
// typing's completion are cleared.
TEST(TutorialPages, EachPageEntryStartsItsText)
{
    const Core::SmartPointer<HelperMind> director(QEL_NEW HelperMind());
    // OnStart and a first Update enter the initial page, WELCOME, and load its text.
    director->OnStart();
    director->Update(1.0f / 60.0f);
    ASSERT_EQ(director->GetPageText(), kPages[kWelcome].text);
    for (std::size_t index = 0; index < kPages.size(); ++index) {
        // SetPending forces the page whatever the transitions say, and the Update that follows
        // enters it.
        director->GetPageMachine()->SetPending(static_cast<std::int32_t>(index));
        director->Update(1.0f / 60.0f);
        EXPECT_EQ(director->GetPageMachine()->GetCurrent(), static_cast<std::int32_t>(index));
        EXPECT_EQ(director->GetPageText(), kPages[index].text) << kPages[index].name;
        EXPECT_FALSE(director->IsPageDone()) << kPages[index].name;
        // The first typing step has run: nothing shows yet.
        EXPECT_EQ(director->GetShownText(), "") << kPages[index].name;
    }
}

TEST(TutorialPages, OnlyFeverTwoEndsWithoutABlank)
{
    for (const PageCase& page : kPages) {
        // Compares two truths, so a blank at the end of FEVER2 fails as surely as a missing one on
        // any other page.
        EXPECT_EQ(std::string(page.text).back() == ' ', std::string(page.name) != "FEVER2") << page.name;
    }
}

TEST(TutorialDirectorClass, IsMadeByNameAndItsCopyDrivesItsOwnMachine)
{
    Core::SmartPointer<Core::Object> made(Core::CreateObject("HelperMind"));
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_STREQ(made->GetClassName(), "HelperMind");

    const Core::SmartPointer<HelperMind> director(QEL_NEW HelperMind());
    director->OnStart();
    director->Update(1.0f / 60.0f);
    // Moves the director to END before copying, so the copy's page cannot match the initial one by
    // chance.
    director->GetPageMachine()->SetPending(kEnd);
    director->Update(1.0f / 60.0f);
    const Core::SmartPointer<HelperMind> copy(static_cast<HelperMind*>(director->Clone()));
    EXPECT_STREQ(copy->GetClassName(), "HelperMind");
    ASSERT_NE(copy->GetPageMachine(), director->GetPageMachine());
    EXPECT_EQ(copy->GetPageMachine()->GetOwner(), copy.Get());
    EXPECT_EQ(copy->GetPageMachine()->GetCurrent(), kEnd);
    // The copy keeps the page but not its text; it has run no Update since it was made.
    EXPECT_EQ(copy->GetPageText(), "");
}

// The page in force survives a save; a record cut short leaves the machine alone.
TEST(TutorialDirectorClass, SavesThePageInForce)
{
    const Core::SmartPointer<HelperMind> director(QEL_NEW HelperMind());
    director->OnStart();
    director->Update(1.0f / 60.0f);
    // END is saved rather than the initial page, so the loaded index shows the record was read.
    director->GetPageMachine()->SetPending(kEnd);
    director->Update(1.0f / 60.0f);
    Core::MemoryFile saved;
    director->Save(saved);
    std::vector<unsigned char> record(saved.GetData(), saved.GetData() + saved.GetSize());

    const Core::SmartPointer<HelperMind> loaded(QEL_NEW HelperMind());
    Core::MemoryFile stream(record.data(), static_cast<std::uint32_t>(record.size()));
    loaded->Load(stream);
    EXPECT_FALSE(stream.HasError());
    EXPECT_EQ(loaded->GetPageMachine()->GetCurrent(), kEnd);
    // The loaded machine must drive the director that read it, not the one that saved it.
    EXPECT_EQ(loaded->GetPageMachine()->GetOwner(), loaded.Get());

    const Core::SmartPointer<HelperMind> cut(QEL_NEW HelperMind());
    Core::MemoryFile shortStream(record.data(), static_cast<std::uint32_t>(record.size() - 1));
    cut->Load(shortStream);
    // A record one byte short leaves the fresh director on WELCOME rather than on a half-read
    // page.
    EXPECT_EQ(cut->GetPageMachine()->GetCurrent(), kWelcome);
}

} // namespace
