/*
 * Runs the real game through the level fixture to pin down its flow between screens: the first
 * level being built twice, the intros' timing, the skeleton all ten levels share, the high-score
 * screen read from the working directory, the credits' pages, when each level's music starts, the
 * menu's volume, the menu buttons' hover sounds, textures kept across a switch and the menu's
 * shockwave. Most tests go to a level by name or index and run whole frames with Step; some update
 * a single level or button alone between frames so that one behaviour is seen without the rest.
 */
#include "collision/Collision_Layer.h"
#include "game/RVN_CreditState.h"
#include "game/RVN_CreditsButton.h"
#include "game/RVN_GameButton.h"
#include "game/RVN_HighscoreState.h"
#include "game/RVN_MyGame.h"
#include "game/RVN_StartButton.h"
#include "game/RVN_TransitionLayer.h"
#include "game/levels/RVN_LevelTable.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "gui/Gui_HUD.h"
#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/game/levels/GameLevelFixture.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Text.h"
#include "zorvex/Zorvex_Viewport.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>

namespace {

using GameLevels::kFrameTime;

using ScreenFlow = GameLevels::GameLevelTest;

TEST_F(ScreenFlow, TheFirstLevelIsBuiltTwiceAndTheCaptionTurnsToTheGamesName)
{
    // The fixture's first level is already named IntroMarnovi and has asked for a switch before
    // any frame runs; the first step unloads it and puts a newly built level of the same name in
    // its place.
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->GetName(), "IntroMarnovi");
    EXPECT_STREQ(game->GetTitle(), "Quivala");
    EXPECT_EQ(CurrentState(), MyGame::kIntroMarnovi);
    EXPECT_FALSE(game->GetHUD()->IsCursorVisible());
    EXPECT_TRUE(game->IsLevelSwitchRequested());
    Step();
    EXPECT_TRUE(first->IsUnloaded());
    EXPECT_NE(game->GetCurrentLevel(), first.Get());
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), "IntroMarnovi");
}

TEST_F(ScreenFlow, IntroScreensLastTheirLogosAndLeadToTheMenu)
{
    // Each count is the number of steps until that level became current, counted from the previous
    // one: 205 for the first switch and 204 for each after.
    const int zorvex = StepUntilLevel("IntroZorvex");
    const int tarnel = StepUntilLevel("IntroTarnel");
    const int menu = StepUntilLevel("MainMenu");
    EXPECT_EQ(zorvex, 205);
    EXPECT_EQ(tarnel, 204);
    EXPECT_EQ(menu, 204);
    EXPECT_TRUE(game->GetHUD()->IsCursorVisible());
    EXPECT_EQ(CurrentState(), MyGame::kMainMenuState);
}

// Every level has the common skeleton.
TEST_F(ScreenFlow, EveryLevelStandsOnTheSkeleton)
{
    // Goes to each of the ten level indices and checks the layer, viewport and camera setup after
    // one step; the camera belongs to the third layer, and 34 collision assets are expected on
    // every level.
    for (std::int32_t index = 0; index < 10; ++index) {
        game->GoToLevel(static_cast<std::uint32_t>(index));
        Step();
        Zorvex::Level* level = game->GetCurrentLevel();
        ASSERT_NE(level, nullptr);
        SCOPED_TRACE(level->GetName().ToStd());
        ASSERT_EQ(level->GetLayersCount(), 3u);
        EXPECT_EQ(level->GetLayer(0)->GetName(), level->GetName() + "_HUD");
        EXPECT_EQ(level->GetLayer(1)->GetName(), "layer1");
        EXPECT_EQ(level->GetLayer(2)->GetName(), "layer2");
        EXPECT_EQ(level->GetLayer(0)->GetZOrder(), 0.0f);
        EXPECT_EQ(level->GetLayer(1)->GetZOrder(), 0.0f);
        EXPECT_FLOAT_EQ(level->GetLayer(2)->GetZOrder(), 724.26398f);
        EXPECT_FALSE(level->GetClearBackBuffer());
        ASSERT_EQ(level->GetViewportsCount(), 1u);
        Zorvex::Viewport* viewport = level->GetViewport(0);
        EXPECT_FLOAT_EQ(viewport->GetClearColor().r, 64.0f / 255.0f);
        ASSERT_NE(viewport->GetCamera(), nullptr);
        EXPECT_EQ(viewport->GetCamera()->GetName(), "camera0");
        EXPECT_EQ(viewport->GetCamera()->GetFOV(), 45.0f);
        EXPECT_EQ(viewport->GetCamera()->GetLayer(), level->GetLayer(2));
        EXPECT_EQ(game->GetCollisionAssets().size(), 34u);
    }
    game->GoToLevel(3);
    Step();
    const Collision2D::CollisionGrid& grid = game->GetCurrentLevel()->GetLayer(1)->GetLayerCollision()->GetGrid();
    // Level 3's collision grid starts at (-406, -301) and spans 810 by 601, so it reaches x 404
    // and y 300.
    EXPECT_EQ(grid.GetOrigin().x, -406.0f);
    EXPECT_EQ(grid.GetOrigin().y, -301.0f);
    EXPECT_EQ(grid.GetWidth(), 810);
    EXPECT_EQ(grid.GetHeight(), 601);
}

TEST_F(ScreenFlow, HighScoresShowTheTableFromTheWorkingDirectory)
{
    // Builds a table of ten entries, each a rank, the name AAA and a score of 0 on lines of their
    // own, under Resources in a temporary folder.
    TestSupport::TemporaryFolder folder;
    std::filesystem::create_directory(folder.PathOf("Resources"));
    std::string table;
    for (int rank = 1; rank <= 10; ++rank) {
        table += std::to_string(rank) + "\nAAA\n0\n";
    }
    std::ofstream(folder.PathOf("Resources/highscore.txt")) << table;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The table is read relative to the working directory, so the directory is changed only for
    // the two steps that build the screen and restored before any assertion, since a failed ASSERT
    // returns early and would leave it changed.
    std::filesystem::current_path(folder.Path());
    game->GoToLevelByName("HighScore");
    Step(2);
    std::filesystem::current_path(previous);

    auto* names = Zorvex::FindObjectByName<Zorvex::Text>("highscoreDisplay1");
    auto* scores = Zorvex::FindObjectByName<Zorvex::Text>("highscoreDisplay2");
    ASSERT_NE(names, nullptr);
    ASSERT_NE(scores, nullptr);
    // Names come as one text opening with a space, each followed by ".\n "; scores as ten
    // zero-padded digits a line.
    std::string expectedNames = " ";
    std::string expectedScores;
    for (int entry = 0; entry < 10; ++entry) {
        expectedNames += "AAA.\n ";
        expectedScores += "0000000000\n";
    }
    EXPECT_EQ(names->GetText().ToStd(), expectedNames);
    EXPECT_EQ(scores->GetText().ToStd(), expectedScores);
}

// No stand-in text of the level content reaches the screen.
TEST_F(ScreenFlow, WithoutATableTheHighScoreScreenShowsAnEmptyOne)
{
    TestSupport::TemporaryFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The empty folder holds no table, and the screen must then show both texts empty.
    std::filesystem::current_path(folder.Path());
    game->GoToLevelByName("HighScore");
    Step(2);
    std::filesystem::current_path(previous);
    EXPECT_EQ(Zorvex::FindObjectByName<Zorvex::Text>("highscoreDisplay1")->GetText(), "");
    EXPECT_EQ(Zorvex::FindObjectByName<Zorvex::Text>("highscoreDisplay2")->GetText(), "");
}

TEST(HighscoreStateText, ScoresPrintUnsignedWithTenDigits)
{
    // 4294967295, the largest 32-bit unsigned value, shows the scores print as unsigned and fill
    // exactly ten digits.
    const std::uint32_t scores[] = {0, 25000, 4294967295u};
    EXPECT_EQ(HighscoreState::FormatScores(scores, 3), "0000000000\n0000025000\n4294967295\n");
    const Core::String names[] = {"ACE", "BOB"};
    EXPECT_EQ(HighscoreState::FormatNames(names, 2), " ACE.\n BOB.\n ");
}

TEST_F(ScreenFlow, CreditsRunTheirPagesInOrderAndEndWithTheThanks)
{
    game->GoToLevelByName("Credits");
    Step();
    // Only the level's own Update runs, up to 5000 times, until page S15 comes up.
    auto* credits = dynamic_cast<CreditState*>(game->GetCurrentLevel());
    ASSERT_NE(credits, nullptr);
    auto* closing = Zorvex::FindObjectByName<Zorvex::Text>("text2");
    ASSERT_NE(closing, nullptr);
    const std::vector<std::string> expected = {"DEVELOPERS", "INSTRUCTORS", "SUPPORT", "QUALITY", "PRESIDENT",
                                               "SPECIAL", "S6", "WEEK1", "S8", "S9", "S10", "S11", "S12",
                                               "S13", "S14", "S15"};
    std::vector<std::string> shown;
    std::vector<int> durations;
    int frames = 0;
    // The level's own step alone: the pages need no drawing.
    for (int frame = 0; frame < 5000 && (shown.empty() || shown.back() != "S15"); ++frame) {
        credits->Update(kFrameTime);
        ++frames;
        const auto& states = credits->GetPageMachine()->GetStates();
        const std::string page = states[static_cast<std::size_t>(credits->GetPageMachine()->GetCurrent())]->name.ToStd();
        // frames counts updates since the last page change; when the page changes, that count is
        // stored as the duration of the page before, so durations[i] belongs to shown[i]. The last
        // page's duration is never stored, as the loop stops on it.
        if (shown.empty() || shown.back() != page) {
            if (!shown.empty()) {
                durations.push_back(frames);
            }
            shown.push_back(page);
            frames = 0;
        }
        // The closing text shows on S15 alone.
        EXPECT_EQ(closing->GetVisible(), page == "S15") << page;
    }
    EXPECT_EQ(shown, expected);
    ASSERT_GE(durations.size(), 9u);
    // Index 7 is WEEK1, which lasts a single update; INSTRUCTORS lasts about 234 and S8 about 280.
    EXPECT_EQ(durations[7], 1);  // "- Week 1"
    EXPECT_NEAR(durations[1], 234, 2);
    EXPECT_NEAR(durations[8], 280, 2);
}

// Builds every level through the factory alone (no start): the music of the intro
// and screen levels plays from the build, the menu's once the level starts.
TEST_F(ScreenFlow, LevelsStartTheirMusicAtBuildAndTheMenuAtItsStart)
{
    for (std::int32_t index = 0; index < 10; ++index) {
        // Each level comes from the factory without a start or a switch, so the jukebox reflects
        // the build alone: one track, repeat only from index 3 on, no shuffle or fade, and play
        // requested at build only where the level table says so.
        Core::SmartPointer<Zorvex::Level> level(factory->CreateLevel(index));
        SCOPED_TRACE(level->GetName().ToStd());
        Zorvex::JukeBox* jukeBox = level->GetJukeBox();
        ASSERT_NE(jukeBox, nullptr);
        EXPECT_EQ(jukeBox->GetTracks().size(), 1u);
        EXPECT_EQ(jukeBox->IsMeantToPlay(), kLevelTable[static_cast<std::size_t>(index)].musicAtBuild);
        EXPECT_EQ(jukeBox->GetRepeat(), index > 2);
        EXPECT_FALSE(jukeBox->GetShuffle());
        EXPECT_EQ(jukeBox->GetFadeTime(), 0.0f);
        // Index 3 requests its music once started, from the first track.
        if (index == 3) {
            level->OnStart();
            EXPECT_TRUE(jukeBox->IsMeantToPlay());
            EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
        }
        // Unloading each built level releases it before the next is made.
        level->Unload();
    }
}

TEST_F(ScreenFlow, TheMenuRestoresFullVolumeUnlessMuted)
{
    // Entering the menu lifts a volume of 0.3 back to 1, but a muted game's 0 stays 0; the menu
    // music is meant to play in both cases.
    game->SetMasterVolume(0.3f);
    game->GoToLevelByName("MainMenu");
    Step();
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
    EXPECT_TRUE(game->GetCurrentLevel()->GetJukeBox()->IsMeantToPlay());

    game->SetMuted(true);
    game->SetMasterVolume(0.0f);
    game->GoToLevelByName("MainMenu");
    Step();
    EXPECT_EQ(game->GetMasterVolume(), 0.0f);
    EXPECT_TRUE(game->GetCurrentLevel()->GetJukeBox()->IsMeantToPlay());
}

// The pointer is moved on the mouse and the button updated alone, between frames.
TEST_F(ScreenFlow, MenuButtonsWhooshWhenThePointerComesAndGoes)
{
    game->GoToLevelByName("MainMenu");
    Step();
    auto* start = Zorvex::FindObjectByName<StartButton>("startButton");
    auto* in = Zorvex::FindObjectByName<Zorvex::Sound>("buttonIn");
    auto* out = Zorvex::FindObjectByName<Zorvex::Sound>("buttonOut");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    Input::Mouse& mouse = *game->GetMouse();

    // The pointer is set over the start button; an update from frame 0 jumps to the hover frames
    // at 9 and plays the in sound once.
    mouse.SetPosition(-249 + 400, -181 + 300);
    start->SetCurrentFrameIndex(0, false);
    start->Update(kFrameTime);
    EXPECT_EQ(start->GetCurrentFrameIndex(), 9);
    EXPECT_TRUE(in->IsPlaying());
    in->Stop();
    // Hovering on, the loop included, plays nothing more.
    for (std::int32_t frame : {9, 15, 29, 19}) {
        start->SetCurrentFrameIndex(frame, false);
        start->Update(kFrameTime);
        EXPECT_FALSE(in->IsPlaying()) << frame;
    }

    // With the pointer away from the button, from frame 9 the button drops straight back to 0
    // silently, while from frame 24 it goes to 30 and plays the out sound.
    mouse.SetPosition(799, 1);
    start->SetCurrentFrameIndex(9, false);
    start->Update(kFrameTime);
    EXPECT_EQ(start->GetCurrentFrameIndex(), 0);
    EXPECT_FALSE(out->IsPlaying());
    start->SetCurrentFrameIndex(24, false);
    start->Update(kFrameTime);
    EXPECT_EQ(start->GetCurrentFrameIndex(), 30);
    EXPECT_TRUE(out->IsPlaying());
}

TEST_F(ScreenFlow, ThePromptsButtonsHoverSilently)
{
    game->GoToLevelByName("TutPrompt");
    Step();
    // The prompt level has no hover sound object at all, yet its start button still turns to frame
    // 9 under the pointer.
    EXPECT_EQ(Zorvex::FindObjectByName<Zorvex::Sound>("buttonIn"), nullptr);
    auto* start = Zorvex::FindObjectByName<StartButton>("startButton");
    ASSERT_NE(start, nullptr);
    game->GetMouse()->SetPosition(-173 + 400, -139 + 300);
    start->SetCurrentFrameIndex(0, false);
    start->Update(kFrameTime);
    EXPECT_EQ(start->GetCurrentFrameIndex(), 9);
}

// The image both intro levels show is not loaded again at the switch; the one only
// the first showed goes with it. The kept texture is told by a border colour set on
// it before the switch, which a texture made anew would not have.
TEST_F(ScreenFlow, ASwitchKeepsTheImagesTheNextLevelShowsToo)
{
    Step(); // the screen machine's own build of the first intro
    // Looks a texture up in the renderer's cache by the full path the levels load it from,
    // backslashes included; null means it is not loaded.
    const auto cached = [this](const char* image) {
        return Renderer::GetTextureManager()->Find(game->GetDirectory() + "\\Resources\\Animations\\" + image +
                                                   ".png");
    };
    const GLfloat mark[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_NE(cached("BACKGROUND"), nullptr);
    ASSERT_NE(cached("MARNOVI"), nullptr);
    glBindTexture(GL_TEXTURE_2D, cached("BACKGROUND")->GetID());
    // A border colour is texture object state in OpenGL, so it survives the switch only if the
    // same texture is kept rather than made again.
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, mark);

    game->GoToLevelByName("IntroZorvex");
    Step();
    ASSERT_NE(cached("BACKGROUND"), nullptr);
    GLfloat border[4] = {};
    glBindTexture(GL_TEXTURE_2D, cached("BACKGROUND")->GetID());
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // One component is enough to tell the marked texture from a new one.
    EXPECT_EQ(border[1], mark[1]);
    // MARNOVI, shown only by the first intro, is dropped, and the next intro's own ZORVEX image is
    // loaded.
    EXPECT_EQ(cached("MARNOVI"), nullptr);
    EXPECT_NE(cached("ZORVEX"), nullptr);
}

// The menu's shockwave is built with its values and rides on the drifting credits
// button from the build on.
TEST_F(ScreenFlow, TheMenusShockwaveRidesOnTheCreditsButton)
{
    game->GoToLevelByName("MainMenu");
    Step();
    auto* credits = Zorvex::FindObjectByName<CreditsButton>("creditsButton");
    auto* shockwave = Zorvex::FindObjectByName<Zorvex::ParticleSystem>("shockwavePS");
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(shockwave, nullptr);
    // The shockwave sits on layer 1 with 8 particles, recycled, emission rate 0 to 1 and blend
    // factors 6 and 1 as built.
    EXPECT_EQ(shockwave->GetLayer(), game->GetCurrentLevel()->GetLayer(1));
    EXPECT_EQ(shockwave->GetParticles().size(), 8u);
    EXPECT_EQ(shockwave->GetSrcBlendFactor(), 6);
    EXPECT_EQ(shockwave->GetDstBlendFactor(), 1);
    EXPECT_TRUE(shockwave->GetRecycleParticles());
    // Starting both at -1 shows that the getter writes each value.
    float minimum = -1.0f;
    float maximum = -1.0f;
    shockwave->GetEmissionRate(minimum, maximum);
    EXPECT_EQ(minimum, 0.0f);
    EXPECT_EQ(maximum, 1.0f);
    Math::Vector2D first;
    Math::Vector2D second;
    shockwave->GetParticleEndingScale(first, second);
    EXPECT_EQ(first.x, 32.0f);
    EXPECT_EQ(second.y, 64.0f);
    // The shockwave is the credits button's only mount; moving the button carries it along at the
    // same offset it had.
    ASSERT_EQ(credits->GetMountsCount(), 1);
    EXPECT_EQ(credits->GetMount(0), shockwave);

    const float dx = shockwave->GetPositionX() - credits->GetPositionX();
    const float dy = shockwave->GetPositionY() - credits->GetPositionY();
    credits->SetPosition(100.0f, 50.0f);
    EXPECT_FLOAT_EQ(shockwave->GetPositionX(), 100.0f + dx);
    EXPECT_FLOAT_EQ(shockwave->GetPositionY(), 50.0f + dy);
}

} // namespace
