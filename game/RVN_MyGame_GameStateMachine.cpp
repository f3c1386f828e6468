// The screen flow of MyGame: the states of its screen machine, their callbacks and
// the conditions of their transitions.

#include "game/RVN_GameButton.h"
#include "game/RVN_GameOverState.h"
#include "game/RVN_HelpIngame_MenuButton.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_Ingame_MenuButton.h"
#include "game/RVN_IntroLogo.h"
#include "game/RVN_MachineRows.h"
#include "game/RVN_Mastermind.h"
#include "game/RVN_MorphingOne.h"
#include "game/RVN_MyGame.h"
#include "game/RVN_TransitionLayer.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Level.h"

#include <array>
#include <initializer_list>

namespace {

// The row of one screen's state.
template <MyGame::Screen Screen>
struct Row {
    // Wrapping the row in a type tagged with its screen lets InScreenOrder read each row's screen
    // at compile time.
    MachineStateRow<MyGame> row;
};

// Whether the screens are 0, 1, 2 ... in turn.
constexpr bool IsCounting(std::initializer_list<MyGame::Screen> screens)
{
    std::int32_t expected = 0;
    for (const MyGame::Screen screen : screens) {
        // Compares before incrementing: {0, 1, 2} passes, while {0, 2} fails at its second entry,
        // so a missing or duplicated screen is caught as well.
        if (screen != expected++) {
            return false;
        }
    }
    return true;
}

// The rows as the machine takes them, by index; rows listed out of the enum's order
// do not compile.
template <MyGame::Screen... Screens>
MachineRows<MyGame> InScreenOrder(Row<Screens>... rows)
{
    static_assert(IsCounting({Screens...}), "one row per screen, in the order of MyGame::Screen");
    // The rows come out in the order given, which the assertion has proven equals the state index
    // order, so row i describes screen i.
    return {rows.row...};
}

// Every state and transition fires without delay (minimum time and hold time 0).
MachineRows<MyGame> ScreenTable()
{
    // The three intro logos lead in turn to the main menu. Its buttons lead to help, high scores,
    // credits, the tutorial prompt or exit. The prompt leads to the game, the menu or help. The
    // game leads to game over or the menu, and game over leads to the high scores.
    return InScreenOrder(
        Row<MyGame::kIntroZorvex>{{"IntroZorvex", &MyGame::OnEnterIntroZorvex, nullptr, nullptr,
             {{MyGame::kIntroState, &MyGame::IsIntroZorvexDone}}}},
        Row<MyGame::kCreditsState>{{"CreditsState", &MyGame::OnEnterCreditsState, &MyGame::OnUpdateMenuReturn, nullptr,
             {{MyGame::kMainMenuState, &MyGame::IsMenuPressed}}}},
        Row<MyGame::kTutPrompt>{{"TutPrompt", &MyGame::OnEnterTutPrompt, &MyGame::OnUpdateTutPrompt, nullptr,
             {{MyGame::kGameState, &MyGame::IsStartPressed},
              {MyGame::kMainMenuState, &MyGame::IsMenuPressed},
              {MyGame::kHelpState, &MyGame::IsHelpPressed}}}},
        Row<MyGame::kExitState>{{"ExitState", &MyGame::OnEnterExitState, nullptr, nullptr, {}}},
        Row<MyGame::kHighScoreState>{{"HighScoreState",
             &MyGame::OnEnterHighScoreState, &MyGame::OnUpdateMenuReturn, nullptr,
             {{MyGame::kMainMenuState, &MyGame::IsMenuPressed}}}},
        Row<MyGame::kGameState>{{"GameState",
             &MyGame::OnEnterGameState, &MyGame::OnUpdateGameState, &MyGame::OnExitGameState,
             {{MyGame::kGameOverState, &MyGame::IsGameOver}, {MyGame::kMainMenuState, &MyGame::IsIngameMenuPressed}}}},
        Row<MyGame::kGameOverState>{{"GameOverState",
             &MyGame::OnEnterGameOverState, &MyGame::OnUpdateGameOverState, nullptr,
             {{MyGame::kHighScoreState, &MyGame::IsGameOverDone}}}},
        Row<MyGame::kHelpState>{{"HelpState",
             &MyGame::OnEnterHelpState, &MyGame::OnUpdateHelpState, &MyGame::OnExitHelpState,
             {{MyGame::kMainMenuState, &MyGame::IsHelpMenuPressed},
              {MyGame::kMainMenuState, &MyGame::IsTutorialFinished}}}},
        Row<MyGame::kIntroState>{{"IntroState", &MyGame::OnEnterIntroState, nullptr, nullptr,
             {{MyGame::kMainMenuState, &MyGame::IsIntroTarnelDone}}}},
        Row<MyGame::kMainMenuState>{{"MainMenuState",
             &MyGame::OnEnterMainMenuState, &MyGame::OnUpdateMainMenuState, nullptr,
             {{MyGame::kHelpState, &MyGame::IsHelpPressed},
              {MyGame::kHighScoreState, &MyGame::IsHighscorePressed},
              {MyGame::kCreditsState, &MyGame::IsCreditsPressed},
              {MyGame::kTutPrompt, &MyGame::IsStartPressed},
              {MyGame::kExitState, &MyGame::IsEndPressed}}}},
        Row<MyGame::kIntroMarnovi>{{"IntroMarnovi", &MyGame::OnEnterIntroMarnovi, nullptr, nullptr,
             {{MyGame::kIntroZorvex, &MyGame::IsIntroMarnoviDone}}}});
}

// The pause menu button of that class, "ingame_menubutton", was clicked.
template <class Button>
bool IsPauseMenuClicked()
{
    // Taking the class as a parameter lets the game and the tutorial look up their own pause
    // button class under the same object name. A missing button reads as not clicked.
    const auto* button = Zorvex::FindObjectByName<Button>("ingame_menubutton");
    return button != nullptr && button->IsClicked();
}

} // namespace

Core::SmartPointer<MyGame::ScreenMachine> MyGame::BuildGameStateMachine()
{
    // Starts in kIntroMarnovi, the last row of the table, and binds this game as the owner whose
    // member callbacks the rows name.
    return BuildMachine<MyGame>("GameStateMachine", ScreenTable(), kIntroMarnovi, this);
}

void MyGame::GoToScreen(const char* levelName, bool cursorVisible)
{
    GoToLevelByName(levelName);
    SetCursorVisible(cursorVisible);
}

void MyGame::SetCursorVisible(bool visible)
{
    // Without a HUD the cursor setting is skipped, and the level change still happens.
    if (GUI::HUD* hud = GetHUD()) {
        hud->SetCursorVisible(visible);
    }
}

// The window is made windowed; the first screen turns it to full screen, once.
void MyGame::OnEnterIntroMarnovi(float)
{
    GoToScreen("IntroMarnovi", false);
    // No row transitions back into IntroMarnovi, so this toggle runs once per session. A
    // transition into it would toggle the window again.
    ToggleFullScreen();
}

void MyGame::OnEnterIntroZorvex(float)
{
    // The cursor is not touched here, so it stays as the previous screen left it.
    GoToLevelByName("IntroZorvex");
}

void MyGame::OnEnterIntroState(float)
{
    // The state is IntroState, but the level it loads is IntroTarnel, whose logo3
    // IsIntroTarnelDone watches.
    GoToLevelByName("IntroTarnel");
}

void MyGame::OnEnterMainMenuState(float)
{
    GoToScreen("MainMenu", true);
}

void MyGame::OnEnterCreditsState(float)
{
    GoToScreen("Credits", true);
}

void MyGame::OnEnterHighScoreState(float)
{
    GoToScreen("HighScore", true);
}

void MyGame::OnEnterTutPrompt(float)
{
    GoToScreen("TutPrompt", true);
}

void MyGame::OnEnterGameState(float)
{
    // Hidden for play. OnExitGameState shows it again on either way out.
    GoToScreen("Game", false);
}

void MyGame::OnEnterGameOverState(float)
{
    GoToScreen("GameOver", true);
}

void MyGame::OnEnterHelpState(float)
{
    // Hidden during the tutorial and shown again by OnExitHelpState, whichever transition leaves
    // it.
    GoToScreen("Help", false);
}

void MyGame::OnExitHelpState(float)
{
    SetCursorVisible(true);
}

void MyGame::OnEnterExitState(float)
{
    // ExitState has no transitions, so the machine stays here after Quit is called.
    Quit();
}

void MyGame::FadeOutOnClick(std::initializer_list<const char*> buttonNames)
{
    auto* fade = Zorvex::FindObjectByName<TransitionLayer>("transitionlayer");
    // Without a fade layer no click requests anything. Because the button conditions also need
    // IsFadeFinished, which is false without a fade, the screen is not left either.
    if (fade == nullptr) {
        return;
    }
    for (const char* name : buttonNames) {
        const auto* button = Zorvex::FindObjectByName<GameButton>(name);
        // The first clicked button in the list requests the fade-out and ends the search, so each
        // call makes at most one request however many flags are set.
        if (button != nullptr && button->IsClicked()) {
            fade->RequestFadeOut();
            return;
        }
    }
}

void MyGame::OnUpdateMainMenuState(float)
{
    // Each name here matches a transition condition of MainMenuState. The state change itself
    // waits in IsButtonPressed until this fade has finished.
    FadeOutOnClick({"endButton", "highscoreButton", "startButton", "helpButton", "creditsButton"});
}

void MyGame::OnUpdateTutPrompt(float)
{
    FadeOutOnClick({"menuButton", "startButton", "helpButton"});
}

void MyGame::OnUpdateMenuReturn(float)
{
    FadeOutOnClick({"menuButton"});
}

// A missing logo leaves the click alone.
bool MyGame::IsIntroDone(const char* logoName)
{
    const auto* logo = Zorvex::FindObjectByName<IntroLogo>(logoName);
    Input::Mouse* mouse = GetMouse();
    return (logo != nullptr && logo->IsFinished()) || (mouse != nullptr && mouse->IsTriggered(Input::MOUSE_LEFT));
}

bool MyGame::IsIntroMarnoviDone(float)
{
    return IsIntroDone("logo1");
}

bool MyGame::IsIntroZorvexDone(float)
{
    return IsIntroDone("logo2");
}

bool MyGame::IsIntroTarnelDone(float)
{
    return IsIntroDone("logo3");
}

bool MyGame::IsFadeFinished()
{
    const auto* fade = Zorvex::FindObjectByName<TransitionLayer>("transitionlayer");
    return fade != nullptr && fade->IsFinished();
}

bool MyGame::IsButtonPressed(const char* buttonName)
{
    const auto* button = Zorvex::FindObjectByName<GameButton>(buttonName);
    // The fade check holds the transition back. A click on startButton in the main menu first
    // requests the fade in OnUpdateMainMenuState, and only in the step where the fade reports
    // finished does IsStartPressed move the machine to TutPrompt.
    return button != nullptr && button->IsClicked() && IsFadeFinished();
}

// Right after the game-over screen is entered, its level is not built yet: the flag
// is read only from the screen's own level.
bool MyGame::IsNameEntryDone()
{
    const auto* screen = dynamic_cast<const GameOverState*>(GetCurrentLevel());
    return screen != nullptr && screen->IsDone();
}

void MyGame::OnUpdateGameOverState(float)
{
    auto* fade = Zorvex::FindObjectByName<TransitionLayer>("transitionlayer");
    // Requests the fade in every step once the name entry is done. IsGameOverDone then waits for
    // it to finish before moving to HighScore.
    if (fade != nullptr && IsNameEntryDone()) {
        fade->RequestFadeOut();
    }
}

bool MyGame::IsGameLost()
{
    const auto* player = Zorvex::FindObjectByName<MorphingOne>("morphingone");
    const auto* director = Zorvex::FindObjectByName<Mastermind>("mastermind");
    // Both objects must exist. With 0 lives but a death timer still above 0 the game is not yet
    // lost, so the death sequence plays out before the fade starts.
    return player != nullptr && director != nullptr && player->GetLives() <= 0 && director->GetDeathTimer() <= 0;
}

void MyGame::OnUpdateGameState(float)
{
    auto* fade = Zorvex::FindObjectByName<TransitionLayer>("transitionlayer");
    // A pause menu click and a lost game start the same fade. The two conditions of GameState tell
    // the exits apart by checking their cause again together with the finished fade.
    if (fade != nullptr && (IsPauseMenuClicked<Ingame_MenuButton>() || IsGameLost())) {
        fade->RequestFadeOut();
    }
}

bool MyGame::IsIngameMenuPressed(float)
{
    return IsPauseMenuClicked<Ingame_MenuButton>() && IsFadeFinished();
}

void MyGame::OnUpdateHelpState(float)
{
    auto* fade = Zorvex::FindObjectByName<TransitionLayer>("transitionlayer");
    // The tutorial's pause button is a HelpIngame_MenuButton under the same name as the game's.
    if (fade != nullptr && IsPauseMenuClicked<HelpIngame_MenuButton>()) {
        fade->RequestFadeOut();
    }
}

bool MyGame::IsHelpMenuPressed(float)
{
    return IsPauseMenuClicked<HelpIngame_MenuButton>() && IsFadeFinished();
}

// The tutorial's end skips the fade.
bool MyGame::IsTutorialFinished(float)
{
    const auto* director = Zorvex::FindObjectByName<HelperMind>("mastermind");
    // The tutorial's director is a HelperMind under the same name as the game's Mastermind.
    // Without it the tutorial never counts as finished.
    return director != nullptr && director->IsTutorialFinished();
}

void MyGame::OnExitGameState(float)
{
    SetCursorVisible(true);
    const auto* director = Zorvex::FindObjectByName<Mastermind>("mastermind");
    // Runs on both exits, to GameOverState and to MainMenuState, so leaving through the pause menu
    // also records the score.
    lastScore_ = director != nullptr ? director->GetScore() : 0;
    if (director != nullptr) {
        // Without a director no score is offered, while the last score is still reset to 0.
        InsertHighScore(static_cast<std::uint32_t>(lastScore_), "AAA", true);
    }
}

bool MyGame::IsGameOver(float)
{
    // Checked in the same step as IsIngameMenuPressed. Both depend on the one fade that
    // OnUpdateGameState requested.
    return IsFadeFinished() && IsGameLost();
}

bool MyGame::IsGameOverDone(float)
{
    return IsNameEntryDone() && IsFadeFinished();
}

bool MyGame::IsHelpPressed(float)
{
    return IsButtonPressed("helpButton");
}

bool MyGame::IsHighscorePressed(float)
{
    return IsButtonPressed("highscoreButton");
}

bool MyGame::IsCreditsPressed(float)
{
    return IsButtonPressed("creditsButton");
}

bool MyGame::IsStartPressed(float)
{
    // startButton exists on both the main menu and the tutorial prompt. The lookup finds whichever
    // belongs to the current level.
    return IsButtonPressed("startButton");
}

bool MyGame::IsEndPressed(float)
{
    return IsButtonPressed("endButton");
}

bool MyGame::IsMenuPressed(float)
{
    // menuButton leads back to the main menu from the credits, high score and tutorial prompt
    // screens.
    return IsButtonPressed("menuButton");
}
