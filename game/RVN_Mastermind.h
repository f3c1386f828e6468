#pragma once

#include "zorvex/Zorvex_Sprite.h"

#include <cstdint>

class Emitter;

// The referee of a game, the hidden sprite "mastermind" of the Game level: it keeps
// the score and the combo, counts the bullets in flight, runs the start countdown,
// the play-time clock, the fever frame, bullet time, the spawning of emitters, pause
// and resume, and the player's death and respawn, and plays the sounds of these
// events.
//
// It holds no pointer to another object: everything it touches is looked up by name
// in the current level when needed, and a step whose object is missing is skipped.
// Every duration is counted in frames (one Update per frame; dt is ignored). Random
// draws come from Math::RandomRaw, in a fixed order. Positions are world units.
//
// Others read the score (the screen flow, when the game screen is left), the pause
// and dying flags (player, bullets, emitters, the pause button), the bullet-time
// frames (bullets) and the death timer (the screen flow).
class Mastermind : public Zorvex::Sprite {
public:
    static constexpr std::int32_t kScoreCap = 1000000000;
    static constexpr std::int32_t kComboWindow = 200;
    static constexpr std::int32_t kCountdownFrames = 300;
    static constexpr std::int32_t kDeathFrames = 240;
    static constexpr std::int32_t kBulletTimeFrames = 180;
    static constexpr std::int32_t kBulletTimeCooldown = 360;
    static constexpr std::int32_t kSpawnedEmitterLife = 180;

    // The class registry's director (no animation); the members start as OnStart
    // leaves them.
    Mastermind() = default;
    explicit Mastermind(const Animations& animations) : Sprite(animations) {}
    // The sprite part; score, displayed score, pause and the bullet counters start at 0.
    Mastermind(const Mastermind& source);

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Mastermind"; }
    std::uint32_t GetSize() const override { return sizeof(Mastermind); }
    // Every member back to its starting value; the fever frame's right and bottom
    // gauges are mirrored, the pause overlay made transparent and the pause text set.
    void OnStart() override;
    // Paused: the resume check. Otherwise the fever frame, then the countdown until
    // play starts, else the running frame (score display, clock, music, spawning,
    // combo window, bullet-time timers, pause check). Last, the death timer.
    void Update(float dt) override;

    // Points; a sum of 999,999,999 or more sets the score and the display to
    // 1,000,000,000.
    void AddScore(std::int32_t points);
    // One more collect in the combo: at 50 one emitter, at 100 three at the centre, at
    // 150 four at the corners, at 175 fever (the combo starts again at 0). Then the points.
    void AddScoreCombo(std::int32_t points);
    // A bullet was cloned: counted; may start bullet time.
    void OnBulletFired();
    // A bullet left the level.
    void OnBulletDestroyed();
    // The player lost a life: the death sequence of 240 unpaused frames begins.
    void StartDeath();

    std::int32_t GetScore() const { return score_; }
    // The number the score texts show; it climbs towards the score (compared unsigned).
    std::int32_t GetDisplayedScore() const { return displayedScore_; }
    bool IsPaused() const { return paused_; }
    bool IsPlayerDying() const { return playerDying_; }
    // Frames left of the death sequence.
    std::int32_t GetDeathTimer() const { return deathTimer_; }
    std::int32_t GetCombo() const { return combo_; }
    // Frames since the last collect.
    std::int32_t GetComboTimer() const { return comboTimer_; }
    // Frames left of the start countdown.
    std::int32_t GetCountdown() const { return countdown_; }
    // The countdown is over and play runs.
    bool IsStarted() const { return started_; }
    bool IsMusicStarted() const { return musicStarted_; }
    float GetFeverOpacity() const { return feverOpacity_; }
    // Bullets cloned and not yet removed.
    std::int32_t GetLiveBullets() const { return liveBullets_; }
    // Frames of bullet time left.
    std::int32_t GetBulletTime() const { return bulletTime_; }
    // Frames before bullet time may start again.
    std::int32_t GetBulletTimeCooldown() const { return bulletTimeCooldown_; }

private:
    void UpdateFever();
    void CountdownStep();
    void StartPlay();
    void RunningStep();
    void UpdateScoreDisplay();
    void UpdateClock();
    void StartMusicAfterLoopStart();
    void SpawnEmitters();
    void SpawnEmitter();
    void SpawnCentreEmitters();
    void SpawnCornerEmitters();
    void StartFever();
    // The clone of "masteremitter", or null when there is none.
    static Emitter* CloneEmitterTemplate();
    void PrepareSpawnedEmitter(Emitter& emitter);
    void CheckPause();
    void CheckResume();
    void UpdateDeath();

    std::int32_t score_ = 0;
    bool paused_ = false;
    std::int32_t displayedScore_ = 0;
    bool playerDying_ = false;
    std::int32_t deathTimer_ = 0;
    std::int32_t combo_ = 0;
    std::int32_t comboWindow_ = kComboWindow;
    std::int32_t comboTimer_ = 0;
    std::int32_t countdown_ = kCountdownFrames;
    bool started_ = false;
    // Milliseconds of Core::GetTime when play started; only differences count.
    std::uint32_t startTime_ = 0;
    bool musicStarted_ = false;
    float feverOpacity_ = 0.0f;
    std::int32_t liveBullets_ = 0;
    std::int32_t bulletTime_ = 0;
    std::int32_t bulletTimeCooldown_ = 0;
};
