#include "game/RVN_MyGame.h"
#include "input/Input_KeyCodes.h"
#include "tests/game/levels/TutorialFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The tutorial's pages played in the Help level built by the real factory: their
// order, what each leaves on screen, and the emitters and forms they set.

namespace {

using GamePlay::TutorialTest;
using TutorialPagePlay = TutorialTest;

const char* const kBulletTimeEmitters[] = {"slavehelpemitter", "slavehelpemitter2", "slavehelpemitter3",
                                           "slavehelpemitter4"};

std::string Typed(const HelperMind& director)
{
    const std::string text = director.GetPageText().ToStd();
    return text.substr(0, text.size() - 1);
}

// Every page once, in the order of play; each is typed out but for its last
// character (the counting pages then show their count), and the two pages that
// are always left show nothing in their one frame.
TEST_F(TutorialPagePlay, EveryPageComesOnceInTheOrderOfPlay)
{
    Frame({});
    std::vector<std::string> played;
    for (int page = 0; page < 40 && PageName() != "END"; ++page) {
        played.push_back(PageName());
        const std::string name = PageName();
        if (name == "CIRCLEINTRO" || name == "FEVER5") {
            EXPECT_EQ(HelpText(), "") << name;
        } else if (name != "COLLECTION4" && name != "TRY" && name != "FEVER4" && name != "BULLETTIME5") {
            TypeOut();
            EXPECT_EQ(HelpText(), Typed(Director())) << name;
        }
        FinishPage();
    }
    played.push_back(PageName());
    const std::vector<std::string> expected = {
        "WELCOME",     "WELCOME2",    "COLLECTSTART", "COLLECTION2", "COLLECTION3", "COLLECTION4",
        "EXCELLENT",   "HUD2",        "HUD3",         "CHANGE",      "TRYCLICKING", "CIRCLEINTRO",
        "CIRCLEEMITTER", "TRY",       "WONDERFUL",    "S31",         "FEVER1",      "FEVER2",
        "FEVER3",      "FEVER4",      "FEVER5",       "BULLETTIME",  "BULLETTIME2", "BULLETTIME3",
        "BULLETTIME4", "BULLETTIME5", "BULLETTIME6",  "BULLETTIME7", "RIGHTCLICK1", "RIGHTCLICK2",
        "RIGHTCLICK3", "END"};
    EXPECT_EQ(played, expected);

    // The last page stays; its click, once the text is out, ends the tutorial.
    EXPECT_FALSE(Director().IsTutorialFinished());
    Frame({.left = true});
    EXPECT_FALSE(Director().IsTutorialFinished()) << "before the text is typed out";
    TypeOut();
    Frame({});
    EXPECT_EQ(Find<Zorvex::Text>("continuetext").GetOpacity(), 0.0f) << "no prompt on the last page";
    LeftClick();
    EXPECT_TRUE(Director().IsTutorialFinished());
    Frames(5);
    EXPECT_EQ(PageName(), "END");
}

// COLLECTSTART copies the template emitter opposite the player, idle and firing dots.
TEST_F(TutorialPagePlay, TheFirstEmitterIsACopyOfTheTemplateOppositeThePlayer)
{
    Frame({});
    PlayUntil("COLLECTSTART");
    Frame({});
    const HelpEmitter& emitter = Find<HelpEmitter>("slavehelpemitter");
    EXPECT_EQ(CountOf("slavehelpemitter"), 1);
    EXPECT_EQ(emitter.GetLayer(), Director().GetLayer());
    EXPECT_EQ(emitter.GetPosition(), -Player().GetPosition());
    EXPECT_EQ(emitter.GetFiringPattern(), HelpEmitter::kSprinkler);
    EXPECT_FALSE(emitter.IsActive());
    EXPECT_EQ(emitter.GetBulletKind(), 0);
    EXPECT_FALSE(emitter.HasRandomKinds());
    EXPECT_FALSE(emitter.IsGliding());
    EXPECT_EQ(CountOf("masterhelpemitter"), 1);
}

TEST_F(TutorialPagePlay, WithoutTheTemplateEmitterTheTutorialReturnsToTheMenu)
{
    Frame({});
    EmitterTemplate().Destroy();
    PlayUntil("COLLECTSTART");
    game->UpdateFrame(GamePlay::kFrameTime);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), "MainMenu");
}

// The task is live from the page's first frame: the emitter fires and collects count
// while the text is typed. The count shows once the text is out, only up to 10.
TEST_F(TutorialPagePlay, TheCollectingTaskCountsToTen)
{
    Frame({});
    PlayUntil("COLLECTION4");
    HelpEmitter& emitter = Find<HelpEmitter>("slavehelpemitter");
    EXPECT_TRUE(emitter.IsActive());
    EXPECT_FALSE(Director().IsTaskCountingBlocked());
    EXPECT_EQ(Director().GetTaskCount(), 0);
    // Its first step takes the pattern, the next fires: 15 frames apart at most.
    Frames(32);
    EXPECT_GT(CountOf("slavedot"), 0) << "the emitter fires at once";

    // From here only the collects counted by the test: no bullet is in flight.
    emitter.SetActive(false);
    std::vector<Zorvex::GameObject*> shots;
    Zorvex::GetGameObjectsByName("slavedot", shots);
    for (Zorvex::GameObject* shot : shots) {
        shot->Destroy();
    }
    const std::int32_t collected = Director().GetTaskCount();
    Collect(3 - collected);
    TypeOut();
    Frame({});
    EXPECT_EQ(HelpText(), "Try collecting 10 DOTS!\n 3/10");
    Collect(6);
    Frame({});
    EXPECT_EQ(HelpText(), "Try collecting 10 DOTS!\n 9/10");
    emitter.SetActive(true);
    Collect(2);
    Frame({});
    EXPECT_EQ(HelpText(), "Try collecting 10 DOTS!\n 9/10") << "11 is not shown";
    EXPECT_TRUE(Director().IsPageDone());
    EXPECT_FALSE(emitter.IsActive());
    EXPECT_TRUE(Director().IsTaskCountingBlocked());
    Frame({});
    EXPECT_EQ(PageName(), "EXCELLENT");
    EXPECT_FALSE(Find<HelpEmitter>("slavehelpemitter").GetVisible());
}

// TRYCLICKING frees the form; its counting click locks it again, and leaving it makes
// the player a circle. CIRCLEEMITTER then turns the emitter to circles.
TEST_F(TutorialPagePlay, TryClickingFreesTheFormThenTheCirclePagesLockIt)
{
    Frame({});
    PlayUntil("TRYCLICKING");
    EXPECT_FALSE(Player().IsFormLocked());
    LeftClick();
    EXPECT_EQ(Player().GetForm(), HelpingOne::kCircle) << "a click while the text is typed switches the form";
    LeftClick();
    EXPECT_EQ(Player().GetForm(), HelpingOne::kDot);
    TypeOut();
    Frame({.left = true});
    EXPECT_TRUE(Player().IsFormLocked());
    EXPECT_EQ(Player().GetForm(), HelpingOne::kDot) << "the counting click is the page's";
    Frame({});
    EXPECT_EQ(PageName(), "CIRCLEINTRO");
    EXPECT_EQ(Player().GetForm(), HelpingOne::kCircle);
    EXPECT_TRUE(Player().IsFormLocked());
    Frame({});
    EXPECT_EQ(PageName(), "CIRCLEEMITTER");
    const HelpEmitter& emitter = Find<HelpEmitter>("slavehelpemitter");
    EXPECT_EQ(emitter.GetPosition(), -Player().GetPosition());
    EXPECT_EQ(emitter.GetBulletKind(), 1);
    EXPECT_TRUE(emitter.GetVisible());
    EXPECT_FALSE(emitter.IsActive());
}

// FEVER4 fires circles from the centre; BULLETTIME3 sets four emitters on the spots,
// BULLETTIME5 starts them, and leaving it removes them all.
TEST_F(TutorialPagePlay, TheEmittersOfFeverAndBulletTime)
{
    Frame({});
    PlayUntil("FEVER4");
    {
        const HelpEmitter& emitter = Find<HelpEmitter>("slavehelpemitter");
        EXPECT_EQ(emitter.GetPosition(), Math::Vector2D(0.0f, 0.0f));
        EXPECT_TRUE(emitter.IsActive());
        EXPECT_EQ(emitter.GetBulletKind(), 1);
        EXPECT_TRUE(emitter.GetVisible());
        EXPECT_EQ(Director().GetTaskCount(), 0);
        EXPECT_FALSE(Director().IsTaskCountingBlocked());
    }
    PlayUntil("BULLETTIME3");
    Frame({});
    const Math::Vector2D spots[] = {{-200, 150}, {200, 150}, {200, -150}, {-200, -150}};
    for (std::size_t index = 0; index < 4; ++index) {
        const HelpEmitter& emitter = Find<HelpEmitter>(kBulletTimeEmitters[index]);
        EXPECT_EQ(CountOf(kBulletTimeEmitters[index]), 1);
        EXPECT_EQ(emitter.GetPosition(), spots[index]) << kBulletTimeEmitters[index];
        EXPECT_FALSE(emitter.IsActive());
        EXPECT_EQ(emitter.GetBulletKind(), 1);
        EXPECT_EQ(emitter.GetFiringPattern(), HelpEmitter::kSprinkler);
        EXPECT_TRUE(emitter.GetVisible());
    }
    PlayUntil("BULLETTIME5");
    EXPECT_FALSE(Director().IsBulletTimeBlocked());
    for (const char* name : kBulletTimeEmitters) {
        EXPECT_TRUE(Find<HelpEmitter>(name).IsActive()) << name;
    }
    FinishPage();
    EXPECT_EQ(PageName(), "BULLETTIME6");
    Frame({});
    for (const char* name : kBulletTimeEmitters) {
        EXPECT_EQ(CountOf(name), 0) << name;
    }
}

// RIGHTCLICK1: Escape pauses without counting; a right click pauses and completes the
// page, and RIGHTCLICK2 comes in the first frame after the resume on the player.
TEST_F(TutorialPagePlay, TheRightClickPageWaitsForTheResume)
{
    Frame({});
    PlayUntil("RIGHTCLICK1");
    TypeOut();
    Frame({.keys = {Input::KEY_ESCAPE}});
    EXPECT_TRUE(Director().IsPaused());
    EXPECT_FALSE(Director().IsPageDone());
    Frame({.keys = {Input::KEY_ESCAPE}});
    EXPECT_FALSE(Director().IsPaused());

    Frame({.right = true});
    EXPECT_TRUE(Director().IsPaused());
    EXPECT_TRUE(Director().IsPageDone());
    Frames(10);
    EXPECT_EQ(PageName(), "RIGHTCLICK1");
    Frame({.right = true});
    EXPECT_FALSE(Director().IsPaused());
    EXPECT_EQ(PageName(), "RIGHTCLICK1");
    Frame({});
    EXPECT_EQ(PageName(), "RIGHTCLICK2");
}

} // namespace
