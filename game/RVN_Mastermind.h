#pragma once

#include "game/RVN_LevelDirector.h"

#include <cstdint>

class Emitter;
class FeverSweeper;
class MorphingOne;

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
// frames (bullets) and the death timer (the screen flow). What it shares with the
// tutorial's director is LevelDirector's.
class Mastermind : public LevelDirector<MorphingOne, FeverSweeper> {
public:
    static constexpr std::int32_t kScoreCap = 1000000000;
    static constexpr std::int32_t kCountdownFrames = 300;
    static constexpr std::int32_t kSpawnedEmitterLife = 180;

    // The class registry's director (no animation); the members start as OnStart
    // leaves them.
    Mastermind() = default;
    explicit Mastermind(const Animations& animations) : LevelDirector(animations) {}
    // The sprite part; the members start anew.
    Mastermind(const Mastermind& source) : LevelDirector(source) {}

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

    // Frames left of the start countdown.
    std::int32_t GetCountdown() const { return countdown_; }
    // The countdown is over and play runs.
    bool IsStarted() const { return started_; }
    float GetFeverOpacity() const { return feverOpacity_; }

private:
    // "PauseText" shows while paused.
    void ShowPauseText(bool paused) override;
    void UpdateFever();
    void CountdownStep();
    void StartPlay();
    void RunningStep();
    void UpdateClock();
    void StartMusic();
    void SpawnEmitters();
    void SpawnEmitter();
    void SpawnCentreEmitters();
    void SpawnCornerEmitters();
    // The clone of "masteremitter", or null when there is none.
    static Emitter* CloneEmitterTemplate();
    void PrepareSpawnedEmitter(Emitter& emitter);

    std::int32_t countdown_ = kCountdownFrames;
    bool started_ = false;
    // Milliseconds of Core::GetTime when play started; only differences count.
    std::uint32_t startTime_ = 0;
    float feverOpacity_ = 0.0f;
};
