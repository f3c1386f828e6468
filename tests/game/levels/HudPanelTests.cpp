#include "game/RVN_HighScore.h"
#include "game/RVN_LifeCounter.h"
#include "game/RVN_MorphingOne.h"
#include "tests/game/levels/GameLevelFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Text.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using GameLevels::kFrameTime;

// The panels of the real Game level, stepped on their own with the player placed by
// hand. Both images are 296 x 42; the screen is 800 x 600.
class HudPanels : public GameLevels::GameLevelTest {
protected:
    void SetUp() override
    {
        GameLevelTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        EnterLevel("Game");
        score = Zorvex::FindObjectByName<HighScore>("HighScoreHUD");
        lives = Zorvex::FindObjectByName<LifeCounter>("LifeCounterHUD");
        player = Zorvex::FindObjectByName<MorphingOne>("morphingone");
        ASSERT_NE(score, nullptr);
        ASSERT_NE(lives, nullptr);
        ASSERT_NE(player, nullptr);
    }

    // The player at the point, then that many panel updates.
    void Run(float x, float y, int frames)
    {
        player->SetPosition(x, y);
        for (int frame = 0; frame < frames; ++frame) {
            score->Update(kFrameTime);
            lives->Update(kFrameTime);
        }
    }

    static Math::Vector2D PositionOf(const char* name)
    {
        return Zorvex::FindObjectByName<Zorvex::GameObject>(name)->GetPosition();
    }

    HighScore* score = nullptr;
    LifeCounter* lives = nullptr;
    MorphingOne* player = nullptr;
};

TEST_F(HudPanels, StartWithTheScoreOnTheRightAndTheLivesOnTheLeft)
{
    EXPECT_EQ(score->GetPosition(), Math::Vector2D(252, 279));
    EXPECT_TRUE(score->GetFlipHorizontal());
    EXPECT_EQ(PositionOf("HighScoreHUD2"), Math::Vector2D(-548, 279));
    EXPECT_FALSE(score->GetSide());
    EXPECT_EQ(score->GetShownPercentage(), 0);
    EXPECT_TRUE(lives->GetSide());
    EXPECT_EQ(lives->GetShownPercentage(), 100);
    EXPECT_EQ(lives->GetPosition(), Math::Vector2D(-252, -279));
    EXPECT_EQ(PositionOf("LifeCounterHUD2"), Math::Vector2D(548, -279));
    EXPECT_TRUE(Zorvex::FindObjectByName<Zorvex::Sprite>("LifeCounterHUD2")->GetFlipHorizontal());
    // The texts ride 75 in from the copy's left edge, the score 15 and the lives 0 up
    // from its bottom edge.
    Run(0, 0, 1);
    EXPECT_EQ(PositionOf("HighScore"), Math::Vector2D(179, 273));
    EXPECT_EQ(PositionOf("HighScore2"), Math::Vector2D(-621, 273));
    EXPECT_EQ(PositionOf("PlayerLife"), Math::Vector2D(-325, -300));
    EXPECT_EQ(PositionOf("PlayerLife2"), Math::Vector2D(475, -300));
}

// Where the player stands, how many frames pass, and where the panels are going and
// how far they have gone.
TEST_F(HudPanels, SlideAwayFromThePlayerInTheirBand)
{
    struct Step {
        float x, y;
        int frames;
        bool scoreSide;
        int scorePercentage;
        bool livesSide;
        int livesPercentage;
    };
    const Step steps[] = {
        {150, 99, 25, false, 0, true, 100},     // below the score's band
        {0, 200, 25, false, 0, true, 100},      // between -100 and 100
        {150, 120, 19, true, 95, true, 100},    // the score panel goes left...
        {150, 120, 1, true, 100, true, 100},    // ...in 20 frames
        {-100, 120, 10, false, 50, true, 100},  // and back right
        {150, 100, 1, true, 55, true, 100},     // a reversal turns back at once
        {-150, -99, 5, true, 80, true, 100},    // above the lives' band
        {-150, -100, 1, true, 85, false, 95},   // on its edge
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "player at " << step.x << ", " << step.y);
        Run(step.x, step.y, step.frames);
        EXPECT_EQ(score->GetSide(), step.scoreSide);
        EXPECT_EQ(score->GetShownPercentage(), step.scorePercentage);
        EXPECT_EQ(lives->GetSide(), step.livesSide);
        EXPECT_EQ(lives->GetShownPercentage(), step.livesPercentage);
    }
}

TEST_F(HudPanels, TheCopiesSwapPlacesWithTheTextsOnThem)
{
    Run(150, 120, 21);
    EXPECT_EQ(score->GetPosition(), Math::Vector2D(548, 279));
    EXPECT_EQ(PositionOf("HighScoreHUD2"), Math::Vector2D(-252, 279));
    Run(150, 120, 1);
    EXPECT_EQ(PositionOf("HighScore2"), Math::Vector2D(-325, 273));
    Run(-150, -150, 21);
    EXPECT_EQ(lives->GetPosition(), Math::Vector2D(-548, -279));
    EXPECT_EQ(PositionOf("LifeCounterHUD2"), Math::Vector2D(252, -279));
    Run(-150, -150, 1);
    EXPECT_EQ(PositionOf("PlayerLife2"), Math::Vector2D(179, -300));
}

// Everything of the HUD layer is drawn in screen space.
TEST_F(HudPanels, TheHudLayerHoldsTwentyScreenObjects)
{
    const Zorvex::Layer* hud = game->GetCurrentLevel()->GetLayer(0);
    EXPECT_EQ(hud->GetName(), "Game_HUD");
    std::vector<Zorvex::GameObject*> objects;
    hud->GetGameObjects(objects);
    EXPECT_EQ(objects.size(), 20u);
    for (Zorvex::GameObject* object : objects) {
        const auto* sprite = dynamic_cast<const Zorvex::Sprite*>(object);
        const auto* text = dynamic_cast<const Zorvex::Text*>(object);
        EXPECT_TRUE((sprite != nullptr && sprite->IsHUDObject()) || (text != nullptr && text->IsHUDObject()))
            << object->GetName();
    }
    EXPECT_EQ(Zorvex::FindObjectByName<HighScore>("HighScoreHUD2"), nullptr);
    EXPECT_EQ(Zorvex::FindObjectByName<Zorvex::Text>("timer")->GetText(), "00:00");
}

// Without the left-hand copy the score panel does not slide; without the player both
// keep their sides.
TEST_F(HudPanels, MissingObjectsSkipTheirSteps)
{
    Zorvex::FindObjectByName<Zorvex::Sprite>("HighScoreHUD2")->SetName("gone");
    Run(150, 120, 10);
    EXPECT_TRUE(score->GetSide());
    EXPECT_EQ(score->GetShownPercentage(), 0);
    EXPECT_EQ(score->GetPosition(), Math::Vector2D(252, 279));
    EXPECT_EQ(PositionOf("HighScore"), Math::Vector2D(179, 273));
    player->SetName("gone");
    Run(-150, 120, 1);
    Run(-150, -150, 1);
    EXPECT_TRUE(score->GetSide());
    EXPECT_TRUE(lives->GetSide());
}

// The score and lives read white on their panels, in the game as in the tutorial: the
// texts lie above the panels. Counted on the drawn frame in the strips that the panels
// cover along the top and bottom edges (296 x 42 each), with every digit an 8, after
// the fade-in, the pointer resting mid-screen.
class HudTexts : public GameLevels::GameLevelTest,
                 public ::testing::WithParamInterface<const char*> {
protected:
    static constexpr std::int32_t kStripHeight = 42;

    // The pixels of a full-width strip of the drawn frame whose channels are all near white.
    static int CountWhitePixels(std::int32_t bottom)
    {
        constexpr std::int32_t kWidth = 800;
        constexpr std::uint8_t kNearWhite = 220;
        std::vector<std::array<std::uint8_t, 3>> pixels(static_cast<std::size_t>(kWidth * kStripHeight));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, bottom, kWidth, kStripHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        int white = 0;
        for (const auto& pixel : pixels) {
            white += pixel[0] >= kNearWhite && pixel[1] >= kNearWhite && pixel[2] >= kNearWhite ? 1 : 0;
        }
        return white;
    }
};

TEST_P(HudTexts, ReadWhiteOnTheirPanels)
{
    constexpr int kFadeInFrames = 120;
    constexpr int kLeastTextPixels = 40;
    game->GetMouse()->SetPosition(400, 300);
    EnterLevel(GetParam());
    Step(kFadeInFrames);
    for (const char* name : {"HighScore", "HighScore2"}) {
        Zorvex::FindObjectByName<Zorvex::Text>(name)->SetText("888888888");
    }
    Step();
    EXPECT_GE(CountWhitePixels(600 - kStripHeight), kLeastTextPixels) << "the score";
    EXPECT_GE(CountWhitePixels(0), kLeastTextPixels) << "the lives";
}

INSTANTIATE_TEST_SUITE_P(GameAndTutorial, HudTexts, ::testing::Values("Game", "Help"));

} // namespace
