// A whole game played by the real game in its own window (RealGame.h), to its last
// life: from the intro screens through the main menu's and the tutorial prompt's
// "startButton" into the game; the player follows the pointer, Escape pauses and
// resumes, and the pointer then carries the player into bullets of the other form
// until the game ends. On the game-over screen "bob" and Enter enter the name; the
// high-score screen's "menuButton" leads to the menu, whose "endButton" ends the game.
// The game runs in a folder of its own with a high-score table whose upper half no
// game reaches and whose lower half is 0, so the final score takes rank 6 and the
// entries below move down by one. Two more tests go to the game-over screen at once and
// type faster than the frames come: a name, and a name with keys typed on after Enter.

#include "game/RVN_Bullet.h"
#include "game/RVN_GameOverState.h"
#include "game/RVN_Mastermind.h"
#include "game/RVN_MorphingOne.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "tests/game/levels/endtoend/RealGame.h"
#include "zorvex/Zorvex_Layer.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace GameOverEndToEndTests {

using EndToEnd::LevelName;

// The game's frames from the start of play to the game-over screen, far more than
// the player needs to run into enough bullets with every life.
constexpr int kPlayFrameLimit = 36000;
constexpr int kScreenFrameLimit = 1200;
constexpr std::uint32_t kSeed = 20261214;
constexpr std::array<const char*, 10> kSeededNames = {"ACE", "BEA", "CID", "DOT", "EMU",
                                                      "ZED", "YAK", "XEN", "WIL", "VAN"};
constexpr std::array<std::uint32_t, 10> kSeededScores = {900000000, 800000000, 700000000, 600000000, 500000000,
                                                         0,         0,         0,         0,         0};
constexpr EndToEnd::Key kEscape{XK_Escape, SDLK_ESCAPE};
constexpr EndToEnd::Key kReturn{XK_Return, SDLK_RETURN};
constexpr EndToEnd::Key kB{XK_b, SDLK_b};
constexpr EndToEnd::Key kO{XK_o, SDLK_o};
constexpr EndToEnd::Key kX{XK_x, SDLK_x};
constexpr EndToEnd::Key kY{XK_y, SDLK_y};
constexpr EndToEnd::Key kZ{XK_z, SDLK_z};
// How far ahead of a bullet the pointer meets it: a few frames of its flight.
constexpr float kLead = 10.0f;

// The lines of the high-score table in the working directory.
std::vector<std::string> TableLines()
{
    std::ifstream file("Resources/highscore.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

class GameOverEndToEnd : public EndToEnd::RealGameTest {
protected:
    // A folder of its own whose Resources links every resource beside the program and
    // holds a high-score table of its own; the next test starts from the program's folder again.
    void SetUp() override
    {
        home_ = std::filesystem::current_path();
        const std::filesystem::path resources = home_ / "Resources";
        char pattern[] = "/tmp/quivala-game-over-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        std::filesystem::create_directory(scratch_ / "Resources");
        for (const auto& entry : std::filesystem::directory_iterator(resources)) {
            if (entry.path().filename() != "highscore.txt") {
                std::filesystem::create_symlink(entry.path(), scratch_ / "Resources" / entry.path().filename());
            }
        }
        std::ofstream table(scratch_ / "Resources" / "highscore.txt");
        for (std::size_t entry = 0; entry < kSeededNames.size(); ++entry) {
            table << entry + 1 << '\n' << kSeededNames[entry] << '\n' << kSeededScores[entry] << '\n';
        }
        table.close();
        ASSERT_EQ(chdir(scratch_.c_str()), 0);
        MyLevelFactory::SetRandomSeedForTests(kSeed);
        EndToEnd::RealGameTest::SetUp();
    }
    void TearDown() override
    {
        EndToEnd::RealGameTest::TearDown();
        MyLevelFactory::SetRandomSeedForTests(std::nullopt);
        std::filesystem::current_path(home_);
        if (!scratch_.empty()) {
            std::filesystem::remove_all(scratch_);
        }
    }

    static MorphingOne* Player() { return Zorvex::FindObjectByName<MorphingOne>("morphingone"); }
    static Mastermind* Director() { return Zorvex::FindObjectByName<Mastermind>("mastermind"); }

    // Where the pointer meets the nearest flying bullet of the other form than the
    // player's; false while none flies.
    static bool NearestClash(const MorphingOne& player, Math::Vector2D& target)
    {
        std::vector<Zorvex::GameObject*> shots;
        Zorvex::GetGameObjectsByName("slavedot", shots);
        const std::int32_t clashing = player.GetForm() == MorphingOne::kCircle ? Bullet::kDot : Bullet::kCircle;
        float best = std::numeric_limits<float>::max();
        for (Zorvex::GameObject* object : shots) {
            const auto* bullet = dynamic_cast<const Bullet*>(object);
            Math::Vector2D velocity;
            if (bullet == nullptr || bullet->IsDestroyed() || bullet->GetKind() != clashing ||
                !bullet->GetVelocity(velocity) || velocity.Length() == 0.0f) {
                continue;
            }
            const float distance = (bullet->GetPosition() - player.GetPosition()).Length();
            if (distance < best) {
                best = distance;
                target = bullet->GetPosition() + velocity.GetNormalized() * kLead;
            }
        }
        return best != std::numeric_limits<float>::max();
    }

    // Frames until the player is within a few pixels of the point; false after the limit.
    bool FollowsTo(const Math::Vector2D& point)
    {
        PointAt(point);
        for (int frame = 0; frame < kScreenFrameLimit; ++frame) {
            Frame();
            const MorphingOne* player = Player();
            if (player != nullptr && (player->GetPosition() - point).Length() < 4.0f) {
                return true;
            }
        }
        return false;
    }

    // Frames until the countdown has ended and play has started; false after the limit.
    bool RunUntilPlayStarts()
    {
        for (int frame = 0; frame < kScreenFrameLimit; ++frame) {
            const Mastermind* director = Director();
            if (director != nullptr && director->IsStarted()) {
                return true;
            }
            Frame();
        }
        return false;
    }

    // Frames until the director is paused (or runs again); false after the limit.
    bool RunUntilPaused(bool paused)
    {
        for (int frame = 0; frame < kScreenFrameLimit; ++frame) {
            const Mastermind* director = Director();
            if (director != nullptr && director->IsPaused() == paused) {
                return true;
            }
            Frame();
        }
        return false;
    }

    // The pointer chases bullets of the other form until the game-over screen shows.
    void PlayToTheEnd()
    {
        const int start = frames;
        while (frames - start < kPlayFrameLimit && LevelName(*game) == "Game") {
            const MorphingOne* player = Player();
            Math::Vector2D target;
            if (player != nullptr && NearestClash(*player, target)) {
                PointAt(target);
            }
            Frame();
        }
        ASSERT_EQ(LevelName(*game), "GameOver") << "after " << frames - start << " frames of play";
    }

private:
    std::filesystem::path home_;
    std::filesystem::path scratch_;
};

TEST_F(GameOverEndToEnd, PlaysToTheLastLifeEntersTheNameAndEndsFromTheMenu)
{
    ReachTheMainMenu();
    ClickButton("startButton");
    ASSERT_TRUE(RunUntilLevel("TutPrompt", kScreenFrameLimit)) << LevelName(*game);
    ClickButton("startButton");
    ASSERT_TRUE(RunUntilLevel("Game", kScreenFrameLimit)) << LevelName(*game);

    EXPECT_TRUE(FollowsTo({150.0f, 100.0f})) << "the player did not follow the pointer";
    // The countdown takes no pause.
    ASSERT_TRUE(RunUntilPlayStarts());
    Tap(kEscape);
    EXPECT_TRUE(RunUntilPaused(true)) << "Escape did not pause";
    Tap(kEscape);
    EXPECT_TRUE(RunUntilPaused(false)) << "Escape did not resume";

    PlayToTheEnd();
    std::vector<std::string> lines = TableLines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[16], "AAA") << "the final score is in the table at once";

    for (int frame = 0; frame < 90; ++frame) {
        Frame();
    }
    for (const EndToEnd::Key& key : {kB, kO, kB, kReturn}) {
        Tap(key);
    }
    ASSERT_TRUE(RunUntilLevel("HighScore", kScreenFrameLimit)) << LevelName(*game);

    // Ranks 1 to 5 stay, BOB takes rank 6 with the final score, the zeros move down and
    // the last one falls off.
    lines = TableLines();
    ASSERT_EQ(lines.size(), 30u);
    const std::array<const char*, 10> expected = {"ACE", "BEA", "CID", "DOT", "EMU",
                                                  "BOB", "ZED", "YAK", "XEN", "WIL"};
    for (std::size_t entry = 0; entry < expected.size(); ++entry) {
        EXPECT_EQ(lines[entry * 3], std::to_string(entry + 1));
        EXPECT_EQ(lines[entry * 3 + 1], expected[entry]) << "rank " << entry + 1;
    }
    EXPECT_TRUE(!lines[17].empty() && lines[17].find_first_not_of("0123456789") == std::string::npos)
        << "rank 6 has the score " << lines[17];

    ClickButton("menuButton");
    ASSERT_TRUE(RunUntilLevel("MainMenu", kScreenFrameLimit)) << LevelName(*game);
    ClickButton("endButton");
    int frame = 0;
    while (frame < kScreenFrameLimit && RunFrame()) {
        ++frame;
    }
    EXPECT_LT(frame, kScreenFrameLimit) << "the end button did not end the game";
}

// Letters typed faster than the frames come: the name entry takes one a frame, each
// in its turn, none lost.
TEST_F(GameOverEndToEnd, LettersTypedWithinOneFrameAreEnteredInTheirOrder)
{
    Frame();
    game->SetLastScore(0);
    game->GetScreenMachine()->SetPending(MyGame::kGameOverState);
    ASSERT_TRUE(RunUntilLevel("GameOver", kScreenFrameLimit)) << LevelName(*game);
    const auto* screen = dynamic_cast<const GameOverState*>(game->GetCurrentLevel());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsEntryEnabled());
    Frame();

    TypeQuickly({kZ, kY, kX});
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
    }
    EXPECT_EQ(screen->GetEnteredName(), "ZYX");
    EXPECT_EQ(screen->GetCursor(), 2);
}

// Keys typed on after Enter, faster than the frames come, leave the submitted name as it
// was: the table's row holds "BOB", not the last letter typed.
TEST_F(GameOverEndToEnd, KeysTypedAfterEnterLeaveTheSubmittedName)
{
    Frame();
    game->SetLastScore(0);
    game->GetScreenMachine()->SetPending(MyGame::kGameOverState);
    ASSERT_TRUE(RunUntilLevel("GameOver", kScreenFrameLimit)) << LevelName(*game);
    Frame();

    TypeQuickly({kB, kO, kB, kReturn, kX, kReturn});
    ASSERT_TRUE(RunUntilLevel("HighScore", kScreenFrameLimit)) << LevelName(*game);
    // The final score 0 has the first place of a 0, rank 6.
    const std::vector<std::string> lines = TableLines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[15], "6");
    EXPECT_EQ(lines[16], "BOB");
}

} // namespace GameOverEndToEndTests
