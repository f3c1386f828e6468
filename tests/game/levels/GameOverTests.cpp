/*
 * Tests the game-over screen. Two tests call GameOverState's static formatters directly with score
 * tables. The rest use the fixture to write a ten-entry table, set the final score, enter the
 * GameOver level and feed it single level passes of keys, clicks and drags. They then check the
 * screen's texts by object name, its entered name, cursor and done flag, and the table file it
 * writes. The last test reaches the screen through the screen machine instead and follows the fade
 * into the HighScore level.
 */
#include "game/RVN_GameOverState.h"
#include "game/RVN_GameOver_NextButton.h"
#include "game/RVN_GameOver_UpButton.h"
#include "game/RVN_HighScoreTable.h"
#include "game/RVN_TransitionLayer.h"
#include "gui/Gui_HUD.h"
#include "input/Input_KeyCodes.h"
#include "tests/game/levels/GameLevelFixture.h"
#include "zorvex/Zorvex_Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace GameOverTests {

using Pass = GameLevels::GameLevelTest::Pass;

// Descending in steps of 100, with the provisional "AAA" fourth under 700. Most tests end the game
// with 700, so the screen ranks that score fourth.
constexpr std::array<std::uint32_t, 10> kScores = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
constexpr std::array<const char*, 10> kNames = {"ACE", "BOB", "CAT", "AAA", "EVE", "FOX", "GUS", "HAL", "IDA", "JOE"};

// A missing object yields "<missing>", which no expected text equals, so a wrong name fails the
// comparison instead of dereferencing null.
Core::String TextOf(const char* name)
{
    const auto* text = Zorvex::FindObjectByName<Zorvex::Text>(name);
    return text != nullptr ? text->GetText() : Core::String("<missing>");
}

// A missing object counts as not shown, so EXPECT_FALSE on it also passes when the object does not
// exist.
bool IsShown(const char* name)
{
    const auto* object = Zorvex::FindObjectByName<Zorvex::GameObject>(name);
    return object != nullptr && object->GetVisible();
}

// The window around the final score's place: up to two places above and below it.
TEST(GameOverRankWindow, ShowsTheNeighboursThatExist)
{
    // Fourth place here is DAN rather than kNames' AAA, since these calls read only the arrays
    // passed in.
    const Core::String names[10] = {"ACE", "BOB", "CAT", "DAN", "EVE", "FOX", "GUS", "HAL", "IDA", "JOE"};
    struct Case {
        std::uint32_t score;
        const char* upper;
        const char* middle;
        const char* lower;
    };
    // The middle line has the rank and a ten-digit zero-padded score without a name. Upper and
    // lower hold one "rank- NAME. score" line per neighbour. So 1000 has no upper, 100 has no
    // lower, and 200 has a single line below it (10th).
    const Case cases[] = {
        {1000, "", "1- 0000001000", "2- BOB. 0000000900\n 3- CAT. 0000000800\n "},
        {900, "1- ACE. 0000001000\n ", "2- 0000000900", "3- CAT. 0000000800\n 4- DAN. 0000000700\n "},
        {600, "3- CAT. 0000000800\n 4- DAN. 0000000700\n ", "5- 0000000600", "6- FOX. 0000000500\n 7- GUS. 0000000400\n "},
        {200, "7- GUS. 0000000400\n 8- HAL. 0000000300\n ", "9- 0000000200", "10- JOE. 0000000100\n "},
        {100, "8- HAL. 0000000300\n 9- IDA. 0000000200\n ", "10- 0000000100", ""},
    };
    for (const Case& test : cases) {
        const auto window = GameOverState::FormatRankWindow(kScores.data(), names, 10, test.score);
        ASSERT_TRUE(window.has_value()) << test.score;
        EXPECT_EQ(window->upper, test.upper) << test.score;
        EXPECT_EQ(window->middle, test.middle) << test.score;
        EXPECT_EQ(window->lower, test.lower) << test.score;
    }
    // 950 equals no score in the table, so it has no place and no window.
    EXPECT_FALSE(GameOverState::FormatRankWindow(kScores.data(), names, 10, 950).has_value());
}

// The first equal score is the place the game's end gave the provisional "AAA".
TEST(GameOverRankWindow, TakesTheFirstPlaceOfAnEqualScoreAndPrintsUnsigned)
{
    const std::uint32_t scores[3] = {4294967295u, 7, 7};
    const Core::String names[3] = {"MAX", "AAA", "OLD"};
    // Score 7 occurs at places 2 and 3, and the window is built on place 2. Its upper line is
    // place 1, holding the largest 32-bit unsigned value printed as ten digits without a sign.
    const auto window = GameOverState::FormatRankWindow(scores, names, 3, 7);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->middle, "2- 0000000007");
    EXPECT_EQ(window->upper, "1- MAX. 4294967295\n ");
    EXPECT_EQ(GameOverState::FormatUnplacedScore(4294967295u), "4294967295");
}

// The GameOver level of the real factory, entered with a final score.
class GameOver : public GameLevels::GameLevelTest {
protected:
    // The score is set before EnterLevel steps into the level. The cast fails the test fatally
    // when the current level is not a GameOverState.
    void Enter(std::int32_t lastScore)
    {
        game->SetLastScore(lastScore);
        EnterLevel("GameOver");
        screen = dynamic_cast<GameOverState*>(game->GetCurrentLevel());
        ASSERT_NE(screen, nullptr);
    }

    // Level passes without input, long enough for any letter step to be allowed again.
    void Idle(int passes = 5)
    {
        // Five empty passes by default, matching the five-pass wait after a letter step that the
        // name-entry cases check.
        for (int pass = 0; pass < passes; ++pass) {
            RunLevelPass({});
        }
    }

    // A left click (down, then up) at the world point.
    void Click(std::int32_t x, std::int32_t y)
    {
        RunLevelPass({.x = x, .y = y, .left = true});
        RunLevelPass({.x = x, .y = y});
    }

    // A single pass with the key down and the pointer at Pass's default point.
    void Type(std::int32_t key) { RunLevelPass({.keys = {key}}); }

    // The table as it was, the final score's "AAA" (700, fourth) replaced by "BOB".
    void ExpectTableWithBobAtTheScoresPlace() const
    {
        std::array<std::uint32_t, 10> scores{};
        std::array<Core::String, 10> names;
        // ParseHighScores returns how many entries it read. All ten must come back before scores
        // and names are compared.
        ASSERT_EQ(ParseHighScores(HighScoreFile(), scores.data(), names.data(), 10), 10u);
        EXPECT_EQ(scores, kScores);
        const std::array<Core::String, 10> expected = {"ACE", "BOB", "CAT", "BOB", "EVE",
                                                       "FOX", "GUS", "HAL", "IDA", "JOE"};
        EXPECT_EQ(names, expected);
    }

    GameOverState* screen = nullptr;
};

TEST_F(GameOver, APlacedScoreShowsItsRankWindowAndTheNameEntry)
{
    UseHighScoreTable(kScores, kNames);
    Enter(700);
    EXPECT_EQ(screen->GetName(), "GameOver") << "the level keeps its own name";
    EXPECT_TRUE(screen->IsEntryEnabled());
    EXPECT_EQ(TextOf("gameover"), "  GAME OVER\n\nThank You For Playing!\n\n PLEASE INPUT NAME");
    EXPECT_EQ(TextOf("scoreDisplayMiddle"), "4- 0000000700");
    EXPECT_EQ(TextOf("scoreDisplayUpper"), "2- BOB. 0000000900\n 3- CAT. 0000000800\n ");
    EXPECT_EQ(TextOf("scoreDisplayLower"), "5- EVE. 0000000600\n 6- FOX. 0000000500\n ");
    for (const char* name : {"namer1", "namer2", "namer3", "upButton", "downButton", "nextButton", "backButton"}) {
        EXPECT_TRUE(IsShown(name)) << name;
    }
    // The arrows stand above and below the first letter ("namer1" at (170, -26)).
    const auto* up = Zorvex::FindObjectByName<Zorvex::Sprite>("upButton");
    const auto* down = Zorvex::FindObjectByName<Zorvex::Sprite>("downButton");
    // namer1 at (170, -26) plus (10, 100) gives the up arrow and plus (10, -50) gives the down
    // arrow. The same offsets place the arrows at namer3 in the later test.
    EXPECT_EQ(up->GetPosition(), Math::Vector2D(180, 74));
    EXPECT_EQ(down->GetPosition(), Math::Vector2D(180, -76));
    EXPECT_TRUE(down->GetFlipVertical());
    EXPECT_TRUE(Zorvex::FindObjectByName<Zorvex::Sprite>("nextButton")->GetFlipHorizontal());
}

// A score without a place, and no table at all, end with a click; the score shows
// without a rank.
TEST_F(GameOver, WithoutAPlaceTheScreenAsksForAClick)
{
    // The test runs twice. The second round reuses the working directory of the first, so the
    // table written there is deleted to leave no table at all.
    for (bool table : {true, false}) {
        SCOPED_TRACE(table ? "score below the table" : "no table");
        if (table) {
            UseHighScoreTable(kScores, kNames);
        } else {
            UseNoHighScoreTable();
            std::filesystem::remove("Resources/highscore.txt");
        }
        // 50 is below the table's lowest score of 100, so it has no place.
        Enter(50);
        EXPECT_FALSE(screen->IsEntryEnabled());
        EXPECT_EQ(TextOf("gameover"), "  GAME OVER\n\nThank You For Playing!\n\n CLICK TO CONTINUE");
        EXPECT_EQ(TextOf("scoreDisplayMiddle"), "0000000050");
        EXPECT_EQ(TextOf("scoreDisplayUpper"), "");
        EXPECT_EQ(TextOf("scoreDisplayLower"), "");
        for (const char* name : {"namer1", "upButton", "downButton", "nextButton", "backButton"}) {
            EXPECT_FALSE(IsShown(name)) << name;
        }
        // Return does not end this screen; only the left click in the next pass does.
        RunLevelPass({.keys = {Input::KEY_RETURN}});
        EXPECT_FALSE(screen->IsDone());
        RunLevelPass({.left = true});
        EXPECT_TRUE(screen->IsDone());
    }
    // After the second round the file is still absent, since an unplaced score writes nothing.
    EXPECT_EQ(HighScoreFile(), "");
}

// Name entry, one case per line: the input of each level pass, then the name, the
// selected letter and whether the name was submitted.
TEST_F(GameOver, NameEntryFollowsKeysArrowsAndDrags)
{
    UseHighScoreTable(kScores, kNames);
    // Letter keys are taken as consecutive codes from KEY_A, so +1 is B and +14 is O.
    const std::int32_t b = Input::KEY_A + 1;
    const std::int32_t o = Input::KEY_A + 14;
    // Places of the buttons while the first letter is selected.
    const Pass upHeld{.x = 180, .y = 74, .left = true};
    const Pass next{.x = 334, .y = 2, .left = true};
    const Pass back{.x = 120, .y = 1, .left = true};
    const Pass released{};
    struct Case {
        const char* what;
        std::vector<Pass> passes;
        const char* name;
        std::int32_t cursor;
        bool done;
    };
    // Cursor 2 is the last letter, where further letters overwrite it: BOB followed by O gives
    // BOO. Digits and signs are ignored and leave AAA. After an Up step, three empty passes then a
    // second Up still give B, while four give C. The drag cases first place the pointer at (0, 0),
    // then move it 10 up or down with the right button held, stepping the first letter once.
    const std::vector<Case> cases = {
        {"typed letters", {{.keys = {b}}, {.keys = {o}}, {.keys = {b}}}, "BOB", 2, false},
        {"capitals stay on the last letter", {{.keys = {b}}, {.keys = {o}}, {.keys = {b}}, {.keys = {o}}}, "BOO", 2, false},
        {"two letters of one frame are both entered, one a frame", {{.keys = {o, b}}}, "BOA", 2, false},
        {"Enter submits", {{.keys = {b}}, {.keys = {o}}, {.keys = {b}}, {.keys = {Input::KEY_RETURN}}}, "BOB", 2, true},
        {"digits and signs", {{.keys = {Input::KEY_0 + 5}}, {.keys = {Input::KEY_OEM_MINUS}}}, "AAA", 0, false},
        {"Backspace goes back, the letter stays", {{.keys = {b}}, {.keys = {Input::KEY_BACK}}}, "BAA", 0, false},
        {"Down on A wraps to Z", {{.keys = {Input::KEY_DOWN}}}, "ZAA", 0, false},
        {"Up on Z wraps to A",
         {{.keys = {Input::KEY_DOWN}}, released, released, released, released, {.keys = {Input::KEY_UP}}},
         "AAA", 0, false},
        {"the Up key waits 5 frames after a step",
         {{.keys = {Input::KEY_UP}}, released, released, released, {.keys = {Input::KEY_UP}}},
         "BAA", 0, false},
        {"the Up key steps once per press",
         {{.keys = {Input::KEY_UP}}, released, released, released, released, {.keys = {Input::KEY_UP}}},
         "CAA", 0, false},
        // Flag set in pass 1, read from pass 2 on: steps in passes 2, 7 and 12.
        {"the held up arrow steps every 5 frames", std::vector<Pass>(12, upHeld), "DAA", 0, false},
        {"an arrow let go elsewhere stops",
         {upHeld, upHeld, {.x = 0, .y = 0, .left = true}, released, released, released, released, released,
          released, released, released},
         "BAA", 0, false},
        {"next moves on", {next, released}, "AAA", 1, false},
        {"back on the first letter does nothing", {back, released, back, released}, "AAA", 0, false},
        {"next then back", {next, released, back, released}, "AAA", 0, false},
        {"next on the last letter submits",
         {next, released, released, {.x = 334, .y = 2, .left = true}, released, next, released},
         "AAA", 2, true},
        {"dragging up with the right button", {{.x = 0, .y = 0}, {.x = 0, .y = 10, .right = true}},
         "BAA", 0, false},
        {"dragging down with the right button", {{.x = 0, .y = 0}, {.x = 0, .y = -10, .right = true}},
         "ZAA", 0, false},
    };
    // Each case re-enters the level with 700 and idles until the step delay is over. It then runs
    // its passes plus one empty pass before checking the name, cursor, done flag and the three
    // letter texts.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Enter(700);
        Idle();
        for (const Pass& pass : test.passes) {
            RunLevelPass(pass);
        }
        RunLevelPass({});
        EXPECT_EQ(screen->GetEnteredName(), test.name);
        EXPECT_EQ(screen->GetCursor(), test.cursor);
        EXPECT_EQ(screen->IsDone(), test.done);
        EXPECT_EQ(TextOf("namer1") + TextOf("namer2") + TextOf("namer3"), test.name);
    }
}

TEST_F(GameOver, TheArrowsFollowTheSelectedLetter)
{
    UseHighScoreTable(kScores, kNames);
    Enter(700);
    Idle();
    Type(Input::KEY_A + 2);
    Type(Input::KEY_A + 3);
    // "namer3" stands at (268, -26).
    EXPECT_EQ(Zorvex::FindObjectByName<Zorvex::Sprite>("upButton")->GetPosition(), Math::Vector2D(278, 74));
    EXPECT_EQ(Zorvex::FindObjectByName<Zorvex::Sprite>("downButton")->GetPosition(), Math::Vector2D(278, -76));
}

// The game's end left the score at its place under "AAA"; the typed name replaces
// that name only.
TEST_F(GameOver, SubmittingWritesTheNameAtTheScoresPlace)
{
    UseHighScoreTable(kScores, kNames);
    Enter(700);
    Idle();
    for (std::int32_t letter : {1, 14, 1}) {
        Type(Input::KEY_A + letter);
    }
    Type(Input::KEY_RETURN);
    ASSERT_TRUE(screen->IsDone());
    ExpectTableWithBobAtTheScoresPlace();
}

// Once the name is submitted, by Enter or by the right arrow on the last letter, keys
// typed on, clicks on the arrows and drags change nothing while the screen fades out,
// and the table holds the submitted name once.
TEST_F(GameOver, AfterSubmittingTheEntryTakesNothingMore)
{
    // KEY_A + 23, the letter X.
    const std::int32_t x = Input::KEY_A + 23;
    const Pass released{};
    // Places of the buttons while the last letter is selected.
    const Pass up{.x = 278, .y = 74, .left = true};
    const Pass down{.x = 278, .y = -76, .left = true};
    const Pass next{.x = 334, .y = 2, .left = true};
    const Pass back{.x = 120, .y = 1, .left = true};
    // Each arrow is held six passes, one more than the five-pass step delay, so an arrow that
    // still worked would step. The list ends with a letter and Return in the same pass.
    const std::vector<Pass> afterwards = {
        {.keys = {x}}, {.keys = {Input::KEY_RETURN}}, {.keys = {Input::KEY_BACK}}, {.keys = {Input::KEY_UP}},
        released,      up,  up,  up,  up,  up,  up,  released,  down, down, down, down, down, down, released,
        back,          released, next, released, {.x = 0, .y = 0}, {.x = 0, .y = 40, .right = true},
        {.keys = {x, Input::KEY_RETURN}}};
    // Both rounds share one working directory, and UseHighScoreTable rewrites the table each time.
    // The pass without keys marks the right-arrow round.
    for (const Pass& submit : {Pass{.keys = {Input::KEY_RETURN}}, next}) {
        SCOPED_TRACE(submit.keys.empty() ? "submitted by the right arrow" : "submitted by Enter");
        UseHighScoreTable(kScores, kNames);
        Enter(700);
        Idle();
        for (std::int32_t letter : {1, 14, 1}) {
            Type(Input::KEY_A + letter);
        }
        RunLevelPass(submit);
        // Completes the click on the next arrow in the right-arrow round.
        RunLevelPass(released);
        ASSERT_TRUE(screen->IsDone());
        for (const Pass& pass : afterwards) {
            RunLevelPass(pass);
        }
        EXPECT_EQ(screen->GetEnteredName(), "BOB");
        EXPECT_EQ(TextOf("namer1") + TextOf("namer2") + TextOf("namer3"), "BOB");
        ExpectTableWithBobAtTheScoresPlace();
    }
}

// From the game-over screen the flow fades to the high-score screen, which shows the
// new name.
TEST_F(GameOver, ADoneNameEntryFadesToTheHighScores)
{
    UseHighScoreTable(kScores, kNames);
    game->SetLastScore(700);
    // Setting the pending state lets the screen machine open the level itself, unlike EnterLevel,
    // so the later move to the next state runs through the machine.
    game->GetScreenMachine()->SetPending(MyGame::kGameOverState);
    ASSERT_GT(StepUntilLevel("GameOver", 5), 0);
    screen = dynamic_cast<GameOverState*>(game->GetCurrentLevel());
    ASSERT_NE(screen, nullptr);
    Idle();
    for (std::int32_t letter : {1, 14, 1}) {
        Type(Input::KEY_A + letter);
    }
    // Five whole frames with the name typed but not submitted: the state stays and no fade is
    // requested.
    Step(5);
    EXPECT_EQ(CurrentState(), MyGame::kGameOverState);
    EXPECT_FALSE(Zorvex::FindObjectByName<TransitionLayer>("transitionlayer")->IsFadeOutRequested());
    Type(Input::KEY_RETURN);
    // The Return pass is a level pass only; one whole frame follows before the transition layer is
    // expected to request the fade.
    Step();
    EXPECT_TRUE(Zorvex::FindObjectByName<TransitionLayer>("transitionlayer")->IsFadeOutRequested());
    const int frames = StepUntilLevel("HighScore", 100);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(CurrentState(), MyGame::kHighScoreState);
    // BOB appears twice, at second place and at fourth, where the typed name replaced AAA.
    EXPECT_EQ(TextOf("highscoreDisplay1"), " ACE.\n BOB.\n CAT.\n BOB.\n EVE.\n FOX.\n GUS.\n HAL.\n IDA.\n JOE.\n ");
}

} // namespace GameOverTests
