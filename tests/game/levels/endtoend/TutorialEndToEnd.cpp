// The tutorial played end to end by the real game in its own window: from the intro
// screens through the main menu's "helpButton" into the tutorial, every page to the
// last, its click, and back to the main menu. The input is real X input (the XTest
// extension, as xdotool sends it), so it reaches the game through the window system
// and the game's own polling, as a player's would. The test plays like a player who
// reads the screen: it looks at the page in force and, where the page asks for bullets,
// waits in the path of one it can collect.
//
// The frames are 1/60 s long whatever the machine's speed, so a bullet moves the same
// distance in every frame; only the delay of the X input varies, and waiting in a
// bullet's path makes it harmless.
//
// Run on an X server of the window's size (tests/game/TutorialEndToEnd.sh), so that a
// world point maps to one pixel whatever the full-screen switch does.

#include "game/RVN_GameButton.h"
#include "game/RVN_HelpBullet.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_HelpingOne.h"
#include "game/RVN_MyGame.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Mouse.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Three times the frames the tutorial needs when played as below (about 4,000).
constexpr int kFrameLimit = 12000;
constexpr float kFrameTime = 1.0f / 60.0f;
// How far ahead of a bullet the player waits for it: about 16 frames of its flight,
// far more than the pointer lags behind.
constexpr float kLead = 40.0f;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;
// Where the player waits while nothing is to be collected: low on the field, clear of
// the emitters' places.
constexpr Math::Vector2D kRestingPlace(0.0f, -250.0f);

std::string LevelName(const MyGame& game)
{
    const Zorvex::Level* level = game.GetCurrentLevel();
    return level != nullptr ? level->GetName().ToStd() : std::string();
}

// The pointer and the buttons of the X server, moved by XTest requests that the server
// has carried out before the next frame polls the devices.
class XInput {
public:
    XInput() : display_(XOpenDisplay(nullptr)) {}
    ~XInput()
    {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool IsReady()
    {
        int unused = 0;
        return display_ != nullptr && XTestQueryExtension(display_, &unused, &unused, &unused, &unused);
    }
    void MoveTo(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XSync(display_, False);
    }
    void SetButton(int button, bool down)
    {
        XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
};

class TutorialEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestSupport::HasDisplay() || !input_.IsReady()) {
            GTEST_SKIP() << "needs an X display with the XTest extension";
        }
        Engine::ApplicationSettings settings(800, 600);
        settings.refreshRate = 85;
        settings.fullScreen = false;
        settings.verticalSync = true;
        game_ = QEL_NEW MyGame(QEL_NEW MyLevelFactory(), settings, 0);
        // The frames have a fixed length (Frame) and need not wait for the clock.
        game_->SetFixedFrameRate(false);
        game_->SetVSync(false);
    }
    void TearDown() override
    {
        ReleaseButtons();
        game_ = nullptr;
    }

    // One pass of the program's main loop, 1/60 s long once the first level exists.
    void Frame()
    {
        ASSERT_TRUE(PAL::PumpMessages());
        game_->BeginFrame();
        if (game_->GetCurrentLevel() == nullptr) {
            game_->Update();
        } else {
            game_->UpdateFrame(kFrameTime);
        }
        game_->EndFrame();
        ++frames_;
    }

    // The pointer on a world point of the screen (centre 0, 0; y up).
    void PointAt(const Math::Vector2D& point)
    {
        PAL::ClientArea area;
        PAL::GetClientArea(game_->GetWindow().GetHandle(), area);
        input_.MoveTo(area.x + area.width / 2 + static_cast<int>(point.x),
                      area.y + area.height / 2 - 1 - static_cast<int>(point.y));
    }

    // A click: the button goes down for one frame and up for the next.
    void Click(int button)
    {
        input_.SetButton(button, true);
        Frame();
        input_.SetButton(button, false);
        Frame();
    }
    void ReleaseButtons()
    {
        if (input_.IsReady()) {
            input_.SetButton(kLeftButton, false);
            input_.SetButton(kRightButton, false);
        }
    }

    // Frames until the level of that name is current; false after the limit.
    bool RunUntilLevel(const char* name, int limit)
    {
        for (int frame = 0; frame < limit && LevelName(*game_) != name; ++frame) {
            Frame();
        }
        return LevelName(*game_) == name;
    }

    // The intro logos are skipped by clicks; then the main menu's help button.
    void ReachTheTutorial()
    {
        PointAt({0.0f, 0.0f});
        while (LevelName(*game_) != "MainMenu" && frames_ < 2000) {
            Click(kLeftButton);
            Frame();
        }
        ASSERT_EQ(LevelName(*game_), "MainMenu");
        Frame();
        const auto* help = Zorvex::FindObjectByName<GameButton>("helpButton");
        ASSERT_NE(help, nullptr);
        PointAt(help->GetPosition());
        Frame();
        Click(kLeftButton);
        ASSERT_TRUE(RunUntilLevel("Help", 600)) << "the help button led to " << LevelName(*game_);
    }

    // The fired bullets the player collects in its form.
    static std::vector<const HelpBullet*> Collectables(const HelpingOne& player)
    {
        std::vector<Zorvex::GameObject*> shots;
        Zorvex::GetGameObjectsByName("slavedot", shots);
        const std::int32_t kind = player.GetForm() == HelpingOne::kCircle ? 1 : 0;
        std::vector<const HelpBullet*> collectables;
        for (Zorvex::GameObject* object : shots) {
            const auto* bullet = dynamic_cast<const HelpBullet*>(object);
            if (bullet != nullptr && bullet->GetKind() == kind && !bullet->IsDestroyed()) {
                collectables.push_back(bullet);
            }
        }
        return collectables;
    }

    // Where a bullet will be after flying kLead further; false while it does not move.
    static bool PointAhead(const HelpBullet& bullet, Math::Vector2D& ahead)
    {
        Math::Vector2D velocity;
        if (!bullet.GetVelocity(velocity) || velocity.Length() == 0.0f) {
            return false;
        }
        ahead = bullet.GetPosition() + velocity.GetNormalized() * kLead;
        return true;
    }

    static bool IsOnScreen(const Math::Vector2D& point)
    {
        return std::abs(point.x) < 380.0f && std::abs(point.y) < 280.0f;
    }

    // The player waits at one point ahead of the bullet it has chosen until that bullet
    // is gone or has flown past; then it chooses the bullet whose point ahead, on the
    // screen, is nearest.
    void WaitForABullet(const HelpingOne& player)
    {
        const std::vector<const HelpBullet*> collectables = Collectables(player);
        const auto chosen = std::find(collectables.begin(), collectables.end(), chosen_);
        Math::Vector2D velocity;
        if (chosen != collectables.end() && chosen_->GetVelocity(velocity) &&
            (waitingPlace_ - chosen_->GetPosition()).Dot(velocity) > 0.0f) {
            return;
        }
        chosen_ = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const HelpBullet* bullet : collectables) {
            Math::Vector2D ahead;
            if (!PointAhead(*bullet, ahead) || !IsOnScreen(ahead)) {
                continue;
            }
            const float distance = (ahead - player.GetPosition()).Length();
            if (distance < best) {
                best = distance;
                chosen_ = bullet;
                waitingPlace_ = ahead;
            }
        }
        if (chosen_ == nullptr) {
            waitingPlace_ = kRestingPlace;
        }
    }

    // One step of the player: whatever the page in force asks for.
    void PlayPage(const HelperMind& director)
    {
        const std::string page = director.GetPageMachine()->GetStates()[static_cast<std::size_t>(
                                                                            director.GetPageMachine()->GetCurrent())]
                                     ->name.ToStd();
        if (pages_.empty() || pages_.back() != page) {
            pages_.push_back(page);
        }
        const auto* player = Zorvex::FindObjectByName<HelpingOne>("morphingone");
        if (director.IsPaused()) {
            // The pointer has stayed on the player since the pause: a right click there resumes.
            Click(kRightButton);
            return;
        }
        if (page == "COLLECTION4" || page == "TRY" || page == "FEVER4") {
            if (player != nullptr) {
                WaitForABullet(*player);
            }
            PointAt(waitingPlace_);
            Frame();
            return;
        }
        PointAt(kRestingPlace);
        if (!director.IsTextComplete() || page == "BULLETTIME5") {
            Frame();
            return;
        }
        Click(page == "RIGHTCLICK1" ? kRightButton : kLeftButton);
    }

    XInput input_;
    Core::SmartPointer<MyGame> game_;
    int frames_ = 0;
    // The bullet the player waits for (compared, never followed, once it may be gone)
    // and where.
    const HelpBullet* chosen_ = nullptr;
    Math::Vector2D waitingPlace_ = kRestingPlace;
    std::vector<std::string> pages_;
};

TEST_F(TutorialEndToEnd, FromTheMenuThroughEveryPageBackToTheMenu)
{
    Frame();
    ReachTheTutorial();
    bool finished = false;
    while (frames_ < kFrameLimit && LevelName(*game_) == "Help") {
        const auto* director = Zorvex::FindObjectByName<HelperMind>("mastermind");
        ASSERT_NE(director, nullptr);
        finished = finished || director->IsTutorialFinished();
        PlayPage(*director);
    }
    EXPECT_TRUE(finished) << "left the tutorial on page " << (pages_.empty() ? "" : pages_.back());
    EXPECT_EQ(LevelName(*game_), "MainMenu") << "after " << frames_ << " frames";
    EXPECT_EQ(game_->GetScreenMachine()->GetCurrent(), MyGame::kMainMenuState);

    // CIRCLEINTRO and FEVER5 last one frame, which the player's steps may not see.
    const std::vector<std::string> expected = {
        "WELCOME", "WELCOME2", "COLLECTSTART", "COLLECTION2", "COLLECTION3", "COLLECTION4", "EXCELLENT", "HUD2",
        "HUD3", "CHANGE", "TRYCLICKING", "CIRCLEEMITTER", "TRY", "WONDERFUL", "S31", "FEVER1", "FEVER2", "FEVER3",
        "FEVER4", "BULLETTIME", "BULLETTIME2", "BULLETTIME3", "BULLETTIME4", "BULLETTIME5", "BULLETTIME6",
        "BULLETTIME7", "RIGHTCLICK1", "RIGHTCLICK2", "RIGHTCLICK3", "END"};
    std::vector<std::string> seen;
    for (const std::string& page : pages_) {
        if (page != "CIRCLEINTRO" && page != "FEVER5") {
            seen.push_back(page);
        }
    }
    EXPECT_EQ(seen, expected);
}

} // namespace
