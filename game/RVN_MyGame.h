#pragma once

#include "zorvex/Zorvex_Game.h"

#include <cstddef>
#include <cstdint>

// The game application: fixes every setting of the game (there is no configuration),
// answers the framework's contact question per level, owns the high-score file and
// keeps the two values the screens share, the last final score and the mute flag.
// Game objects reach it through Zorvex::GetGame, downcast to MyGame.
class MyGame : public Zorvex::Game {
public:
    // 60 frames per second with the frame lock on, physics velocity scale 15 and
    // solver accuracy 150, the caption "RVN" and the game's icon.
    MyGame(Zorvex::LevelFactory* levelFactory, const Engine::ApplicationSettings& settings,
           std::uint32_t startingLevelIndex);

    // The contact filter of the level now shown (FilterContactMainMenu on the main
    // menu, level 3); elsewhere every contact is kept with the values given.
    bool GetContactProperties(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution,
                              float& friction) override;
    bool FilterContact(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution, float& friction);
    // The credits button bounces off the static walls without losing speed: against
    // static geometry (b null) it gets restitution 1 and friction 0. Keeps every contact.
    bool FilterContactMainMenu(Zorvex::GameObject* a, Zorvex::GameObject* b, float& restitution, float& friction);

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

private:
    std::int32_t lastScore_ = 0;
    bool muted_ = false;
};

// The running game as the game's own class; null while there is none (or it is
// another kind of game).
MyGame* GetMyGame();
