/*
 * Runs the tutorial's director. A copy clones the source's page machine and repoints it at itself;
 * Save writes the sprite and then the machine, and Load reads into a fresh machine. After OnStart
 * resets the counters and blocks, each unpaused Update steps the score, combo, bullet time, pause,
 * one page and one typed character.
 */
#include "game/RVN_HelperMind.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_HelpFeverSweeper.h"
#include "game/RVN_HelpingOne.h"
#include "game/RVN_SavedMachine.h"
#include "zorvex/Zorvex_Text.h"

QEL_REGISTER_CLASS(HelperMind, "HelperMind")

HelperMind::HelperMind() : pageMachine_(BuildHelpSM(this)) {}

HelperMind::HelperMind(const Animations& animations) : LevelDirector(animations), pageMachine_(BuildHelpSM(this)) {}

HelperMind::HelperMind(const HelperMind& source)
    : LevelDirector(source), pageMachine_(static_cast<PageMachine*>(source.pageMachine_->CloneState()))
{
    // The cloned machine is pointed at this copy so that its page callbacks act on it.
    pageMachine_->SetOwner(this);
}

Core::Object* HelperMind::Clone() const
{
    return QEL_NEW HelperMind(*this);
}

void HelperMind::Save(Core::File& file)
{
    Sprite::Save(file);
    pageMachine_->Save(file);
}

void HelperMind::Load(Core::File& file)
{
    Sprite::Load(file);
    // The record goes into a newly built machine, and only a non-null result replaces the live
    // one.
    if (Core::SmartPointer<PageMachine> loaded = ReadSavedMachine(BuildHelpSM(this), file)) {
        pageMachine_ = loaded;
    }
}

void HelperMind::OnStart()
{
    StartDirector();
    typingPosition_ = 0;
    taskCount_ = 0;
    pageDone_ = 0;
    tutorialFinished_ = false;
    textComplete_ = false;
    feverReached_ = false;
    bulletTimeHappened_ = false;
    // Until the pages lift these blocks, a collect still scores 100 but raises neither the combo
    // nor the task count, and bullet time cannot start.
    taskCountingBlocked_ = true;
    comboCountingBlocked_ = true;
    bulletTimeBlocked_ = true;
    PlayLevelSound("loopstart");
    if (HelpingOne* player = FindPlayer()) {
        player->SetFormLocked(true);
    }
}

void HelperMind::Update(float dt)
{
    if (paused_) {
        CheckResume();
    } else {
        UpdateScoreDisplay();
        StartMusicAfterLoopStart();
        // Once 200 frames have passed without a collect, the combo is 0 in every frame.
        StepComboWindow();
        StepBulletTime();
        CheckPause();
        // Also in the frame the pause was asked for: the page in force sees that click.
        pageMachine_->Update(dt);
        // This runs after the page step, so a page entered in this frame already gets its first
        // typing step.
        TypeHelpText();
    }
    UpdateDeath();
}

// The typed page text gives way to the pause message, or back.
void HelperMind::ShowPauseText(bool paused)
{
    auto* pauseText = Zorvex::FindObjectByName<Zorvex::Text>("PauseText");
    auto* helpText = Zorvex::FindObjectByName<Zorvex::Text>("helptext");
    if (pauseText != nullptr && helpText != nullptr) {
        helpText->SetVisible(!paused);
        pauseText->SetVisible(paused);
    }
}

void HelperMind::SetHelpText(Core::String text)
{
    pageText_ = std::move(text);
    shownText_.Clear();
    typingPosition_ = 0;
}

void HelperMind::TypeHelpText()
{
    // For a text "Hi " the steps show "", "H" and "Hi"; at position 3 the substring equals the
    // whole text, so it is marked complete without being displayed.
    shownText_ = typingPosition_ > 0 ? pageText_.Substring(0, typingPosition_) : Core::String();
    if (shownText_ != pageText_) {
        SetLevelText("helptext", shownText_);
        ++typingPosition_;
    } else {
        textComplete_ = true;
    }
}

bool HelperMind::IsStepDone(float)
{
    return pageDone_ != 0;
}

void HelperMind::AddScoreCombo()
{
    if (!comboCountingBlocked_) {
        ++combo_;
    }
    comboTimer_ = 0;
    // The test is equality, not a threshold: fever starts only in the collect that brings the
    // combo to exactly 20.
    if (combo_ == kFeverCombo) {
        StartFever();
    }
    score_ += kCollectPoints;
    if (!taskCountingBlocked_) {
        ++taskCount_;
    }
}

void HelperMind::StartFever()
{
    StartFeverSweep();
    feverReached_ = true;
}

void HelperMind::OnBulletFired()
{
    ++liveBullets_;
    // With 31 in flight, the next firing makes 32 and starts bullet time, unless a cooldown is
    // running or the block is still set.
    if (liveBullets_ < kBulletTimeBullets || bulletTimeCooldown_ != 0 || bulletTimeBlocked_) {
        return;
    }
    bulletTimeHappened_ = true;
    StartBulletTime();
}
