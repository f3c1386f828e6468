#pragma once

#include "tests/game/levels/HelpPlayFixture.h"

#include <string>

namespace GamePlay {

// The Help level as HelpPlayTest plays it, with the steps of a player who works through
// the tutorial's pages. The pointer rests at (0, -200), where the player follows it.
class TutorialTest : public HelpPlayTest {
protected:
    // The page in force.
    std::string PageName() const;
    // What "helptext" shows.
    static std::string HelpText();
    // Frames until the page's text is typed out; their number.
    int TypeOut();
    // The button goes down in one frame and is up in the next.
    void LeftClick();
    void RightClick();
    // Meets the goal of the page in force the way a player would (clicks, collects,
    // bullets in flight, a pause and its resume) and runs frames until the next page
    // has come; the last page stays.
    void FinishPage();
    // Pages finished until the page of that name is in force.
    void PlayUntil(const char* page);
    // The collects of a player, counted by the director as its bullets report them.
    void Collect(int count);
};

} // namespace GamePlay
