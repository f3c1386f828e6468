#include "game/RVN_HelperMind.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_DirectorCues.h"
#include "game/RVN_HelpFeverSweeper.h"
#include "game/RVN_HelpingOne.h"
#include "game/RVN_SavedMachine.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Text.h"

QEL_REGISTER_CLASS(HelperMind, "HelperMind")

namespace {

constexpr const char* kPlayerName = "morphingone";
constexpr const char* kPauseMessage = "RIGHT CLICK on the Dididado Vod\nto unpause the game!";
constexpr std::int32_t kFineScoreStep = 10;
constexpr std::int32_t kCoarseScoreStep = 100;

HelpingOne* FindPlayer()
{
    return Zorvex::FindObjectByName<HelpingOne>(kPlayerName);
}

// The typed page text gives way to the pause message, or back; only when both exist.
void ShowPauseText(bool paused)
{
    auto* pauseText = Zorvex::FindObjectByName<Zorvex::Text>("PauseText");
    auto* helpText = Zorvex::FindObjectByName<Zorvex::Text>("helptext");
    if (pauseText != nullptr && helpText != nullptr) {
        helpText->SetVisible(!paused);
        pauseText->SetVisible(paused);
    }
}

} // namespace

HelperMind::HelperMind() : pageMachine_(BuildHelpSM(this)) {}

HelperMind::HelperMind(const Animations& animations) : Sprite(animations), pageMachine_(BuildHelpSM(this)) {}

HelperMind::HelperMind(const HelperMind& source)
    : Sprite(source), pageMachine_(static_cast<PageMachine*>(source.pageMachine_->CloneState()))
{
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
    if (Core::SmartPointer<PageMachine> loaded = ReadSavedMachine(BuildHelpSM(this), file)) {
        pageMachine_ = loaded;
    }
}

void HelperMind::OnStart()
{
    score_ = 0;
    displayedScore_ = 0;
    deathTimer_ = 0;
    combo_ = 0;
    comboTimer_ = 0;
    typingPosition_ = 0;
    taskCount_ = 0;
    liveBullets_ = 0;
    bulletTime_ = 0;
    bulletTimeCooldown_ = 0;
    pageDone_ = 0;
    paused_ = false;
    playerDying_ = false;
    musicStarted_ = false;
    tutorialFinished_ = false;
    textComplete_ = false;
    feverReached_ = false;
    bulletTimeHappened_ = false;
    comboWindow_ = kComboWindow;
    taskCountingBlocked_ = true;
    comboCountingBlocked_ = true;
    bulletTimeBlocked_ = true;
    PlayLevelSound("loopstart");
    if (HelpingOne* player = FindPlayer()) {
        player->SetFormLocked(true);
    }
    SetLevelText("PauseText", kPauseMessage);
    SetLevelSpriteOpacity("pauseoverlay", 0.0f);
}

void HelperMind::Update(float dt)
{
    if (paused_) {
        CheckResume();
    } else {
        UpdateScoreDisplay();
        StartMusicAfterLoopStart();
        // Once 200 frames have passed without a collect, the combo is 0 in every frame.
        StepComboWindow(combo_, comboTimer_, comboWindow_);
        StepBulletTime(bulletTime_, bulletTimeCooldown_);
        CheckPause();
        // Also in the frame the pause was asked for: the page in force sees that click.
        pageMachine_->Update(dt);
        TypeHelpText();
    }
    UpdateDeath();
}

void HelperMind::UpdateScoreDisplay()
{
    if (displayedScore_ < score_) {
        displayedScore_ += score_ - displayedScore_ <= kCoarseScoreStep ? kFineScoreStep : kCoarseScoreStep;
    }
    ShowScore(displayedScore_);
}

// The level's music follows the end of "loopstart"; a level without that jingle
// starts its music at once.
void HelperMind::StartMusicAfterLoopStart()
{
    if (musicStarted_ || IsLevelSoundPlaying("loopstart")) {
        return;
    }
    Zorvex::Game* game = Zorvex::GetGame();
    Zorvex::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level != nullptr && level->GetJukeBox() != nullptr) {
        level->GetJukeBox()->PlayMusic(0);
        musicStarted_ = true;
    }
}

void HelperMind::CheckPause()
{
    if (!IsPauseInput()) {
        return;
    }
    paused_ = true;
    ShowPauseText(true);
    const HelpingOne* player = FindPlayer();
    ShowPauseScreen(player != nullptr ? &player->GetPosition() : nullptr);
}

// Only a right click (or Escape) with the pointer within 20 units of the player resumes.
void HelperMind::CheckResume()
{
    const HelpingOne* player = FindPlayer();
    if (!IsPauseInput() || player == nullptr || !IsPointerNearForResume(player->GetPosition())) {
        return;
    }
    paused_ = false;
    ShowPauseText(false);
    HidePauseScreen();
}

void HelperMind::SetHelpText(Core::String text)
{
    pageText_ = std::move(text);
    shownText_.Clear();
    typingPosition_ = 0;
}

void HelperMind::TypeHelpText()
{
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
    combo_ = 0;
    StartFeverSweepers<HelpFeverSweeper>();
    PlayFeverCues();
    feverReached_ = true;
}

void HelperMind::OnBulletFired()
{
    ++liveBullets_;
    if (liveBullets_ < kBulletTimeBullets || bulletTimeCooldown_ != 0 || bulletTimeBlocked_) {
        return;
    }
    bulletTimeHappened_ = true;
    bulletTime_ = kBulletTimeFrames;
    bulletTimeCooldown_ = kBulletTimeCooldown;
    StartBulletTimeCues();
}

void HelperMind::OnBulletDestroyed()
{
    --liveBullets_;
}

void HelperMind::StartDeath()
{
    playerDying_ = true;
    deathTimer_ = kDeathFrames;
    if (const HelpingOne* player = FindPlayer()) {
        StartDeathCues(player->GetPosition());
    }
}

void HelperMind::UpdateDeath()
{
    if (!playerDying_ || paused_) {
        return;
    }
    --deathTimer_;
    if (deathTimer_ > 0) {
        return;
    }
    playerDying_ = false;
    if (HelpingOne* player = FindPlayer()) {
        player->Respawn();
    }
    StopDeathCues();
}
