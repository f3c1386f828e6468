/*
 * Drives the tutorial in the Help level the way a player would: it reads the page in force, waits
 * for its text, clicks and feeds collects to the director. FinishPage chooses each page's goal by
 * its name and then runs frames until the page changes. PlayUntil repeats FinishPage up to 40
 * times. kFrameLimit caps every wait, so a stuck page fails instead of hanging.
 */
#include "tests/game/levels/TutorialFixture.h"

#include "zorvex/Zorvex_Text.h"

namespace GamePlay {

namespace {

constexpr int kFrameLimit = 2000;

} // namespace

std::string TutorialTest::PageName() const
{
    const HelperMind::PageMachine& pages = *Director().GetPageMachine();
    // The machine's current index selects the state in its list of states, and that state's name
    // is returned.
    return pages.GetStates()[static_cast<std::size_t>(pages.GetCurrent())]->name.ToStd();
}

std::string TutorialTest::HelpText()
{
    return Find<Zorvex::Text>("helptext").GetText().ToStd();
}

int TutorialTest::TypeOut()
{
    int frames = 0;
    while (!Director().IsTextComplete() && frames < kFrameLimit) {
        Frame({});
        ++frames;
    }
    // The page name in the failure message shows which page never finished typing.
    EXPECT_TRUE(Director().IsTextComplete()) << PageName();
    return frames;
}

void TutorialTest::LeftClick()
{
    Frame({.left = true});
    Frame({});
}

void TutorialTest::RightClick()
{
    Frame({.right = true});
    Frame({});
}

void TutorialTest::Collect(int count)
{
    for (int collect = 0; collect < count; ++collect) {
        Director().AddScoreCombo();
    }
}

void TutorialTest::FinishPage()
{
    const std::string page = PageName();
    // Counting pages are met by collects alone, with no click. CIRCLEINTRO and FEVER5 get no
    // action at all.
    if (page == "COLLECTION4" || page == "TRY") {
        Collect(10);
    } else if (page == "FEVER4") {
        Collect(HelperMind::kFeverCombo);
    } else if (page == "BULLETTIME5") {
        TypeOut();
        for (int shot = 0; shot < HelperMind::kBulletTimeBullets; ++shot) {
            Director().OnBulletFired();
        }
    } else if (page == "RIGHTCLICK1") {
        TypeOut();
        RightClick();
        // Resumed by a right click on the player, under the pointer.
        RightClick();
    } else if (page != "CIRCLEINTRO" && page != "FEVER5") {
        TypeOut();
        LeftClick();
    }
    // END never gives way to another page, so on END this loop stops at once.
    for (int frame = 0; frame < kFrameLimit && PageName() == page && page != "END"; ++frame) {
        Frame({});
    }
}

void TutorialTest::PlayUntil(const char* page)
{
    for (int step = 0; step < 40 && PageName() != page; ++step) {
        FinishPage();
    }
    ASSERT_EQ(PageName(), page);
}

} // namespace GamePlay
