#pragma once

#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_StateMachine.h"

#include <cstddef>
#include <cstdint>

class GameButton;
class TransitionLayer;

// The game application: fixes every setting of the game (there is no configuration),
// runs the screen flow, answers the framework's contact question per level, owns the
// high-score file and keeps the two values the screens share, the last final score
// and the mute flag. Game objects reach it through Zorvex::GetGame, downcast to MyGame.
//
// The screen flow is one state machine, stepped once per frame before the level:
// each state stands for a screen and requests that screen's level when entered; its
// transitions read flags of objects found by name in the current level every time
// (a button's clicked flag, the fade's finished flag, a logo's finished flag).
class MyGame : public Zorvex::Game {
public:
    using ScreenMachine = Zorvex::StateMachine<MyGame>;

    // 60 frames per second with the frame lock on, master volume 1, physics velocity
    // scale 15 and solver accuracy 150, the caption "RVN", the game's icon and the
    // screen machine, which starts in the first intro screen at the first frame.
    MyGame(Zorvex::LevelFactory* levelFactory, const Engine::ApplicationSettings& settings,
           std::uint32_t startingLevelIndex);
    ~MyGame() override;

    // Last score 0, not muted, caption "Quivala": once, for the engine's first level.
    void OnFirstLevelCreated() override;
    // One step of the screen machine.
    void PreLevelUpdate(float dt) override;
    // The game's record, then the screen machine's (its times, current, pending and
    // initial state and its transitions' hold times; not its states, which are code).
    void Save(Core::File& file) override;
    // Reads what Save wrote. A screen machine record that is cut short or names a
    // state the machine does not have is dropped: the machine goes on as it was.
    void Load(Core::File& file) override;
    ScreenMachine* GetScreenMachine() const { return screenMachine_.Get(); }

    // The screens, by state index.
    enum Screen : std::int32_t {
        kIntroZorvex = 0,
        kCreditsState = 1,
        kTutPrompt = 2,
        kExitState = 3,
        kHighScoreState = 4,
        kGameState = 5,
        kGameOverState = 6,
        kHelpState = 7,
        kIntroState = 8,
        kMainMenuState = 9,
        kIntroMarnovi = 10,
    };

    // The contact filter of the level now shown: FilterContactMainMenu on the main
    // menu (level 3), FilterContactGame on the Game level (4), FilterContactHelp on the
    // tutorial (8); elsewhere every contact is kept with the values given.
    bool GetContactProperties(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution,
                              float& friction) override;
    bool FilterContact(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution, float& friction);
    // The credits button bounces off the static walls without losing speed: against
    // static geometry (b null) it gets restitution 1 and friction 0. Keeps every contact.
    bool FilterContactMainMenu(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution, float& friction);
    // The fever bars never push the template bullet "masterdot": the bullet gets no
    // contact with a bar, and a bar meets the bullet as immovable geometry (one-way
    // contact). Every other pair, fired bullets included, keeps its contact as given.
    bool FilterContactGame(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution, float& friction);
    // The tutorial's filter: as the Game level's for "feversweeperup" only; the
    // template bullet and "feversweeperdown" meet as any other pair.
    bool FilterContactHelp(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution, float& friction);

    // The table "./Resources/highscore.txt" relative to the working directory
    // (game/RVN_HighScoreTable.h): false, touching nothing, when it cannot be opened.
    static bool ReadHighScores(std::uint32_t* scores, Core::String* names, std::size_t count);
    // Places the score in that table and rewrites it; nothing when there is no table.
    static void InsertHighScore(std::uint32_t score, const char* name, bool shift);

    // The final score of the most recent game.
    std::int32_t GetLastScore() const { return lastScore_; }
    void SetLastScore(std::int32_t score) { lastScore_ = score; }
    // Sound switched off with the mute button.
    bool IsMuted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }

    // The screen machine's callbacks and conditions (dt is ignored by every one).
    void OnEnterIntroMarnovi(float dt);
    void OnEnterIntroZorvex(float dt);
    void OnEnterIntroState(float dt);
    void OnEnterMainMenuState(float dt);
    void OnEnterCreditsState(float dt);
    void OnEnterHighScoreState(float dt);
    void OnEnterTutPrompt(float dt);
    void OnEnterGameState(float dt);
    void OnEnterGameOverState(float dt);
    void OnEnterHelpState(float dt);
    void OnExitHelpState(float dt);
    void OnEnterExitState(float dt);
    // Turn a click on the screen's buttons into a request to fade out.
    void OnUpdateMainMenuState(float dt);
    void OnUpdateTutPrompt(float dt);
    void OnUpdateMenuReturn(float dt);
    // The name entry of the game-over screen is done: fade out.
    void OnUpdateGameOverState(float dt);
    // The pause menu button clicked, or the game lost (no life left, death sequence
    // over): fade out.
    void OnUpdateGameState(float dt);
    // Every way out of the game: the cursor shows, the director's score becomes the
    // last score (0 without a director) and is offered to the table as "AAA".
    void OnExitGameState(float dt);
    // The tutorial's pause menu button clicked: fade out.
    void OnUpdateHelpState(float dt);
    // An intro logo finished, or a left click in this frame.
    bool IsIntroMarnoviDone(float dt);
    bool IsIntroZorvexDone(float dt);
    bool IsIntroTarnelDone(float dt);
    // That button clicked and the fade finished.
    bool IsHelpPressed(float dt);
    bool IsHighscorePressed(float dt);
    bool IsCreditsPressed(float dt);
    bool IsStartPressed(float dt);
    bool IsEndPressed(float dt);
    bool IsMenuPressed(float dt);
    // The current level is the game-over screen, its name entry is done and the fade finished.
    bool IsGameOverDone(float dt);
    // No life left, the death sequence over and the fade finished.
    bool IsGameOver(float dt);
    // The pause menu button "ingame_menubutton" clicked and the fade finished.
    bool IsIngameMenuPressed(float dt);
    // The tutorial's pause menu button clicked and the fade finished.
    bool IsHelpMenuPressed(float dt);
    // The tutorial director "mastermind" has seen the last page's click.
    bool IsTutorialFinished(float dt);

private:
    Core::SmartPointer<ScreenMachine> BuildGameStateMachine();
    void GoToScreen(const char* levelName, bool cursorVisible);
    void SetCursorVisible(bool visible);
    bool IsIntroDone(const char* logoName);
    bool IsButtonPressed(const char* buttonName);
    bool IsFadeFinished();
    // The game-over screen's name entry is done (false while another level is current).
    bool IsNameEntryDone();
    // The player "morphingone" has no life left and the director's death timer has run out.
    bool IsGameLost();
    // Asks the current level's fade to cover the screen when one of the buttons was clicked.
    void FadeOutOnClick(std::initializer_list<const char*> buttonNames);

    std::int32_t lastScore_ = 0;
    bool muted_ = false;
    Core::SmartPointer<ScreenMachine> screenMachine_;
};

// The running game as the game's own class; null while there is none (or it is
// another kind of game).
MyGame* GetMyGame();
