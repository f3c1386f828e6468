// The tutorial played end to end by the real game in its own window (RealGame.h):
// from the intro screens through the main menu's "helpButton" into the tutorial, every
// page to the last, its click, and back to the main menu. The test plays like a player
// who reads the screen: it looks at the page in force and, where the page asks for
// bullets, waits in the path of one it can collect; waiting in a bullet's path makes
// the delay of the X input harmless.

#include "game/RVN_HelpBullet.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_HelpingOne.h"
#include "tests/game/levels/endtoend/RealGame.h"
#include "zorvex/Zorvex_Layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace TutorialEndToEndTests {

using EndToEnd::kLeftButton;
using EndToEnd::kRightButton;
using EndToEnd::LevelName;

// Three times the frames the tutorial needs when played as below (about 4,000).
constexpr int kFrameLimit = 12000;
// How far ahead of a bullet the player waits for it: about 16 frames of its flight,
// far more than the pointer lags behind.
constexpr float kLead = 40.0f;
// Where the player waits while nothing is to be collected: low on the field, clear of
// the emitters' places.
constexpr Math::Vector2D kRestingPlace(0.0f, -250.0f);

class TutorialEndToEnd : public EndToEnd::RealGameTest {
protected:
    // The main menu's help button leads to the tutorial.
    void ReachTheTutorial()
    {
        ReachTheMainMenu();
        ClickButton("helpButton");
        ASSERT_TRUE(RunUntilLevel("Help", 600)) << "the help button led to " << LevelName(*game);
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

    // The bullet the player waits for (compared, never followed, once it may be gone)
    // and where.
    const HelpBullet* chosen_ = nullptr;
    Math::Vector2D waitingPlace_ = kRestingPlace;
    std::vector<std::string> pages_;
};

TEST_F(TutorialEndToEnd, FromTheMenuThroughEveryPageBackToTheMenu)
{
    ReachTheTutorial();
    bool finished = false;
    while (frames < kFrameLimit && LevelName(*game) == "Help") {
        const auto* director = Zorvex::FindObjectByName<HelperMind>("mastermind");
        ASSERT_NE(director, nullptr);
        finished = finished || director->IsTutorialFinished();
        PlayPage(*director);
    }
    EXPECT_TRUE(finished) << "left the tutorial on page " << (pages_.empty() ? "" : pages_.back());
    EXPECT_EQ(LevelName(*game), "MainMenu") << "after " << frames << " frames";
    EXPECT_EQ(game->GetScreenMachine()->GetCurrent(), MyGame::kMainMenuState);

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

} // namespace TutorialEndToEndTests
