#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "game/RVN_LevelDirector.h"
#include "zorvex/Zorvex_StateMachine.h"

#include <cstdint>

class HelpEmitter;
class HelpFeverSweeper;
class HelpingOne;

// The referee of the tutorial, the hidden sprite "mastermind" of the Help level. It
// leads the player through the tutorial's 32 pages (its page machine "HelpSM", one
// step per unpaused frame), types the page in force into the text "helptext" one
// character per frame, keeps the tutorial's own score, combo, fever and bullet time,
// pauses and resumes, runs the player's death and respawn, and starts the level's
// music once the start jingle "loopstart" has ended.
//
// Unlike the game's director it has no countdown and spawns nothing: the pages place,
// switch and remove the tutorial's emitters. Fever comes at a combo of 20 (each collect
// within 200 frames of the one before), bullet time at 32 tutorial bullets in flight.
// Combo counting, task counting and bullet time start blocked; the pages lift the
// blocks.
//
// It holds no pointer to another object: everything it touches is looked up by name
// in the current level when needed, and a step whose object is missing is skipped
// without a word. Durations are counted in frames (one Update per frame; dt only
// reaches the page machine). Positions are world units.
//
// Others read the pause and dying flags (player, bullets, emitters, the pause button),
// the bullet-time frames (bullets) and the finished flag (the screen flow); tutorial
// bullets report their firing, removal and collects here. What it shares with the
// game's director is LevelDirector's.
class HelperMind : public LevelDirector<HelpingOne, HelpFeverSweeper> {
public:
    using PageMachine = Zorvex::StateMachine<HelperMind>;

    static constexpr std::int32_t kFeverCombo = 20;
    static constexpr std::int32_t kBulletTimeBullets = 32;
    static constexpr std::int32_t kCollectPoints = 100;

    // The class registry's director (no animation); the counters start as OnStart
    // leaves them. Both constructors build the page machine, not yet started.
    HelperMind();
    explicit HelperMind(const Animations& animations);
    // The sprite part and a copy of the source's page machine (its page in force
    // included) driving the copy; score, displayed score and pause start cleared and
    // the texts empty.
    HelperMind(const HelperMind& source);

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "HelperMind"; }
    std::uint32_t GetSize() const override { return sizeof(HelperMind); }
    // The sprite, then the page machine's record (the machine classes are not
    // registered, so the stream holds the machine's values). No counter is saved.
    void Save(Core::File& file) override;
    // A machine record that does not read whole or names no page leaves the machine
    // as it was.
    void Load(Core::File& file) override;
    // Every counter back to its start and the blocks set; "loopstart" plays, the
    // player's form is locked, "PauseText" gets its message and "pauseoverlay" turns
    // transparent. The page machine is left alone: it enters its first page at its
    // first update.
    void OnStart() override;
    // Not paused: score display, music start, combo window, bullet-time timers, pause
    // request, one page step, one typing step. Paused: the resume check only. Then,
    // unless paused, the death timer.
    void Update(float dt) override;

    // The player collected a tutorial bullet: a combo step (unless blocked; fever at
    // 20), 100 points and a task step (unless blocked).
    void AddScoreCombo();
    // Points added as they are (no combo, no cap): 20 for a sweeper's collect, 5 for a
    // bullet taken in by the dying player.
    void AddScore(std::int32_t points) { score_ += points; }
    // A tutorial bullet was fired (cloned): counted; at 32 or more in flight, bullet
    // time starts unless blocked or cooling down.
    void OnBulletFired();
    // The combo starts over; the sweepers run (both or neither) and the fever sounds play.
    void StartFever();

    // A new page text, typed from its start by the next typing steps. Text complete
    // stays as it is (the pages clear it).
    void SetHelpText(Core::String text);
    // One typing step: "helptext" shows one more character of the page text, until
    // the whole text would show; the text is then complete and "helptext" is left as
    // it is. So the last character never shows.
    void TypeHelpText();
    // The displayed score climbs towards the score, by 10 when within 100 of it, else
    // by 100; "HighScore" and "HighScore2" show it when both exist.
    void UpdateScoreDisplay() { ClimbScoreDisplay(kFineScoreStep); }
    // The page machine's condition: the page in force has met its goal.
    bool IsStepDone(float dt);

    // Set by the last page's click: the screen flow returns to the main menu.
    bool IsTutorialFinished() const { return tutorialFinished_; }
    bool IsPageDone() const { return pageDone_ != 0; }
    const Core::String& GetPageText() const { return pageText_; }
    const Core::String& GetShownText() const { return shownText_; }
    bool IsTextComplete() const { return textComplete_; }
    // Collects counted for the collecting tasks.
    std::int32_t GetTaskCount() const { return taskCount_; }
    bool IsTaskCountingBlocked() const { return taskCountingBlocked_; }
    bool IsComboCountingBlocked() const { return comboCountingBlocked_; }
    bool IsFeverReached() const { return feverReached_; }
    bool IsBulletTimeBlocked() const { return bulletTimeBlocked_; }
    bool HasBulletTimeHappened() const { return bulletTimeHappened_; }
    PageMachine* GetPageMachine() const { return pageMachine_.Get(); }

    // The tutorial's pages: the machine "HelpSM" over them, driving the owner.
    static Core::SmartPointer<PageMachine> BuildHelpSM(HelperMind* owner);

private:
    static constexpr std::uint32_t kFineScoreStep = 10;

    using Action = void (HelperMind::*)(float);
    using Condition = bool (HelperMind::*)(float);
    struct PageRow;

    // The pages in the machine's index order.
    static const PageRow& PageTable(std::int32_t index);

    // Pages: entries. Every entry sets the page's text and clears its goal; the named
    // ones act on the player or the emitters besides.
    void OnEnterPage(float dt);
    void OnEnterCollectStart(float dt);
    void OnEnterCollectTask(float dt);
    void OnEnterTryClicking(float dt);
    void OnEnterCircleIntro(float dt);
    void OnEnterCircleEmitter(float dt);
    void OnEnterFever4(float dt);
    void OnEnterBulletTime3(float dt);
    void OnEnterBulletTime5(float dt);
    // Pages: per-frame goals.
    void WaitForClick(float dt);
    void UpdateRightClick(float dt);
    void UpdateTryClicking(float dt);
    void UpdateCollectDots(float dt);
    void UpdateCollectCircles(float dt);
    void UpdateFever4(float dt);
    void UpdateBulletTime5(float dt);
    void UpdateEnd(float dt);
    // Pages: exits.
    void OnExitTask(float dt);
    void OnExitTryClicking(float dt);
    void OnExitBulletTime5(float dt);
    // The condition of the two pages that last one frame.
    bool Always(float dt);

    // Once the text is typed out, "continuetext" fades in and a click of that button
    // meets the page's goal; true for that click.
    bool WaitForButton(std::int32_t button);
    // The collecting task: the count on "helptext" once typed, the goal at 10.
    void UpdateCollectTask(const char* format);
    // A page's new emitter joins the director's layer under that name.
    void AddEmitter(HelpEmitter& emitter, const char* name);

    // While paused "PauseText" shows instead of "helptext" (only when both exist).
    void ShowPauseText(bool paused) override;

    bool tutorialFinished_ = false;
    std::int32_t pageDone_ = 0;
    Core::String pageText_;
    Core::String shownText_;
    std::int32_t typingPosition_ = 0;
    bool textComplete_ = false;
    std::int32_t taskCount_ = 0;
    bool taskCountingBlocked_ = true;
    bool comboCountingBlocked_ = true;
    bool feverReached_ = false;
    bool bulletTimeBlocked_ = true;
    bool bulletTimeHappened_ = false;
    Core::SmartPointer<PageMachine> pageMachine_;
};
