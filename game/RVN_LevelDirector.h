#pragma once

#include "game/RVN_DirectorCues.h"
#include "game/RVN_LevelObjects.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Sprite.h"

#include <cstdint>

// What the directors of the game and of the tutorial share, the hidden sprite
// "mastermind" of their level: the score and its display, the combo window, the
// count of bullets in flight and bullet time, fever's sweep, pause and resume, and
// the player's death and respawn. The player is the object "morphingone" of class
// Player, the fever bars "feversweeperup" and "feversweeperdown" of class Sweeper.
// A step whose object is missing is skipped. Durations are frames (one Update per
// frame); positions are world units.
//
// Each director runs these steps from its own Update, in the order its rules give,
// and says how the pause message shows (ShowPauseText). Player must be complete
// where the steps that touch it (StartDeath, CheckPause, CheckResume, UpdateDeath)
// are used.
template <class Player, class Sweeper>
class LevelDirector : public Zorvex::Sprite {
public:
    static constexpr std::int32_t kComboWindow = 200;
    static constexpr std::int32_t kDeathFrames = 240;
    static constexpr std::int32_t kBulletTimeFrames = 180;
    static constexpr std::int32_t kBulletTimeCooldown = 360;

    // Every counter starts as StartDirector leaves it.
    LevelDirector() = default;
    explicit LevelDirector(const Animations& animations) : Sprite(animations) {}
    // The sprite part only: the copy's counters start anew.
    LevelDirector(const LevelDirector& source) : Sprite(source) {}

    // A bullet left the level. Call once per bullet.
    void OnBulletDestroyed() { --liveBullets_; }
    // The player lost a life: the death sequence of 240 unpaused frames begins, with
    // the vortex and the explosion at the player.
    void StartDeath()
    {
        playerDying_ = true;
        deathTimer_ = kDeathFrames;
        if (const Player* player = FindPlayer()) {
            StartDeathCues(player->GetPosition());
        }
    }

    std::int32_t GetScore() const { return score_; }
    // The number the score texts show; it climbs towards the score.
    std::int32_t GetDisplayedScore() const { return displayedScore_; }
    bool IsPaused() const { return paused_; }
    bool IsPlayerDying() const { return playerDying_; }
    // Frames left of the death sequence.
    std::int32_t GetDeathTimer() const { return deathTimer_; }
    std::int32_t GetCombo() const { return combo_; }
    // Frames since the last collect.
    std::int32_t GetComboTimer() const { return comboTimer_; }
    bool IsMusicStarted() const { return musicStarted_; }
    // Bullets fired (cloned) and not yet removed.
    std::int32_t GetLiveBullets() const { return liveBullets_; }
    // Frames of bullet time left; the bullets slow down while it is not 0.
    std::int32_t GetBulletTime() const { return bulletTime_; }
    // Frames before bullet time may start again.
    std::int32_t GetBulletTimeCooldown() const { return bulletTimeCooldown_; }

protected:
    // The pause message shows (paused) or hides.
    virtual void ShowPauseText(bool paused) = 0;

    // Every shared counter back to its start; "PauseText" gets the pause message and
    // "pauseoverlay" turns transparent.
    void StartDirector()
    {
        score_ = 0;
        paused_ = false;
        displayedScore_ = 0;
        playerDying_ = false;
        deathTimer_ = 0;
        combo_ = 0;
        comboWindow_ = kComboWindow;
        comboTimer_ = 0;
        musicStarted_ = false;
        liveBullets_ = 0;
        bulletTime_ = 0;
        bulletTimeCooldown_ = 0;
        SetLevelText("PauseText", "RIGHT CLICK on the Dididado Vod\nto unpause the game!");
        SetLevelSpriteOpacity("pauseoverlay", 0.0f);
    }

    // The displayed score climbs by fineStep while within 100 of the score, else by
    // 100, and is not clamped (compared unsigned); "HighScore" and "HighScore2" show it.
    void ClimbScoreDisplay(std::uint32_t fineStep)
    {
        const auto shown = static_cast<std::uint32_t>(displayedScore_);
        const auto target = static_cast<std::uint32_t>(score_);
        if (shown < target) {
            displayedScore_ = static_cast<std::int32_t>(shown + (target - shown <= 100 ? fineStep : 100u));
        }
        ShowScore(displayedScore_);
    }

    // The level's music (jukebox entry 0) follows the end of "loopstart", once; a
    // level without that jingle starts it at once.
    void StartMusicAfterLoopStart()
    {
        if (musicStarted_) {
            return;
        }
        // Asked every frame until the jingle ends: searched once per change of the names.
        static constinit Zorvex::ObjectByNameLink<Zorvex::Sound> loopStart("loopstart");
        const Zorvex::Sound* jingle = loopStart.Get();
        if (jingle != nullptr && jingle->IsPlaying()) {
            return;
        }
        Zorvex::Game* game = Zorvex::GetGame();
        Zorvex::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
        if (level != nullptr && level->GetJukeBox() != nullptr) {
            level->GetJukeBox()->PlayMusic(0);
            musicStarted_ = true;
        }
    }

    // One frame of the combo window: the timer climbs to the window; once there, the
    // combo is lost (0) in every frame and "almostFever" stops.
    void StepComboWindow()
    {
        if (comboTimer_ < comboWindow_) {
            ++comboTimer_;
            return;
        }
        combo_ = 0;
        static constinit Zorvex::ObjectByNameLink<Zorvex::Sound> almostFever("almostFever");
        if (Zorvex::Sound* sound = almostFever.Get()) {
            sound->Stop();
        }
    }

    // Bullet time and its cooldown begin, with their cues.
    void StartBulletTime()
    {
        bulletTime_ = kBulletTimeFrames;
        bulletTimeCooldown_ = kBulletTimeCooldown;
        StartBulletTimeCues();
    }
    // One frame of bullet time, counted from its start: the time left and the cooldown
    // fall to 0; the particles stop after 60 frames and "bullettimeEnd" sounds after 120.
    void StepBulletTime()
    {
        if (bulletTime_ != 0) {
            --bulletTime_;
        }
        if (bulletTimeCooldown_ == 0) {
            return;
        }
        --bulletTimeCooldown_;
        StepBulletTimeCues(bulletTimeCooldown_);
    }

    // Fever: the combo starts over; both bars start (neither unless both exist), with
    // "whoosher", and the fever sounds play.
    void StartFeverSweep()
    {
        combo_ = 0;
        auto* up = Zorvex::FindObjectByName<Sweeper>("feversweeperup");
        auto* down = Zorvex::FindObjectByName<Sweeper>("feversweeperdown");
        if (up != nullptr && down != nullptr) {
            PlayLevelSound("whoosher");
            up->Start(true);
            down->Start(false);
        }
        PlayFeverCues();
    }

    // A running frame's pause check: the pause input pauses, with the pause screen and
    // "pointer" on the player.
    void CheckPause()
    {
        if (!IsPauseInput()) {
            return;
        }
        paused_ = true;
        ShowPauseText(true);
        const Player* player = FindPlayer();
        ShowPauseScreen(player != nullptr ? &player->GetPosition() : nullptr);
    }
    // A paused frame's check: only the pause input with the pointer within 20 units of
    // the player resumes.
    void CheckResume()
    {
        const Player* player = FindPlayer();
        if (!IsPauseInput() || player == nullptr || !IsPointerNearForResume(player->GetPosition())) {
            return;
        }
        paused_ = false;
        ShowPauseText(false);
        HidePauseScreen();
    }

    // The death timer runs in unpaused frames; at its end the player respawns and the
    // death effects stop.
    void UpdateDeath()
    {
        if (!playerDying_ || paused_) {
            return;
        }
        --deathTimer_;
        if (deathTimer_ > 0) {
            return;
        }
        playerDying_ = false;
        if (Player* player = FindPlayer()) {
            player->Respawn();
        }
        StopDeathCues();
    }

    static Player* FindPlayer()
    {
        static constinit Zorvex::ObjectByNameLink<Player> player("morphingone");
        return player.Get();
    }

    std::int32_t score_ = 0;
    bool paused_ = false;
    std::int32_t displayedScore_ = 0;
    bool playerDying_ = false;
    std::int32_t deathTimer_ = 0;
    std::int32_t combo_ = 0;
    std::int32_t comboWindow_ = kComboWindow;
    std::int32_t comboTimer_ = 0;
    bool musicStarted_ = false;
    std::int32_t liveBullets_ = 0;
    std::int32_t bulletTime_ = 0;
    std::int32_t bulletTimeCooldown_ = 0;
};
