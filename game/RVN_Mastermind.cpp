#include "game/RVN_Mastermind.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Time.h"
#include "core/Math_Random.h"
#include "game/RVN_Emitter.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_MorphingOne.h"
#include "game/RVN_DirectorCues.h"
#include "game/RVN_FeverSweeper.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Text.h"

#include <array>
#include <cstdio>

QEL_REGISTER_CLASS(Mastermind, "Mastermind")

namespace {

constexpr std::array<Math::Vector2D, 4> kCorners = {{{-200, -150}, {-200, 150}, {200, 150}, {200, -150}}};
constexpr float kCountdown1Fade = 0.02f;
constexpr float kCountdown2Fade = 0.01f;
constexpr std::int32_t kSecondImageAt = 100;
constexpr std::int32_t kScoreStep = 10000;
constexpr std::int32_t kBulletTimeThreshold = 150;
// The displayed score's step within 100 of the score.
constexpr std::uint32_t kFineScoreStep = 5;

template <class T>
using Link = Zorvex::ObjectByNameLink<T>;

// The objects the countdown and the running frames touch, searched again only when the
// level's name lists change (a spawned emitter joins or leaves, a bullet is fired or
// removed).
struct FrameObjects {
    Link<Zorvex::Sprite> countdown1{"countdown1"};
    Link<Zorvex::Sprite> countdown2{"countdown2"};
    std::array<Link<Zorvex::Sprite>, 4> feverFrame{Link<Zorvex::Sprite>("bottomFeverUI"),
                                                   Link<Zorvex::Sprite>("rightFeverUI"),
                                                   Link<Zorvex::Sprite>("leftFeverUI"),
                                                   Link<Zorvex::Sprite>("topFeverUI")};
    Link<Zorvex::Text> timer{"timer"};
    Link<Zorvex::Sound> loopStart{"loopstart"};
    Link<Emitter> emitterTemplate{"masteremitter"};
    Link<Emitter> spawnedEmitter{"slaveemitter"};
};
constinit FrameObjects frameObjects;

// The sprite shown or hidden with that opacity, when it exists.
void ShowSprite(Link<Zorvex::Sprite>& link, bool visible, float opacity)
{
    if (Zorvex::Sprite* sprite = link.Get()) {
        sprite->SetVisible(visible);
        sprite->SetOpacity(opacity);
    }
}

// A countdown image still fading: the fade's step is taken and true returned.
bool FadeCountdownImage(Link<Zorvex::Sprite>& link, float step)
{
    Zorvex::Sprite* sprite = link.Get();
    if (sprite == nullptr || !sprite->GetVisible() || sprite->GetOpacity() <= 0.0f) {
        return false;
    }
    sprite->SetOpacity(sprite->GetOpacity() - step);
    return true;
}

// The play time since the start, "MM:SS".
Core::String FormatPlayTime(std::uint32_t elapsedMilliseconds)
{
    const std::uint32_t seconds = elapsedMilliseconds / 1000;
    const std::uint32_t minutes = seconds / 60;
    char text[32];
    std::snprintf(text, sizeof(text), "%02u:%02u", minutes, seconds - minutes * 60);
    return Core::String(text);
}

// The millisecond clock, kept to 32 bits: only differences of it are used, and
// they survive the wrap.
std::uint32_t ClockMilliseconds()
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Core::GetTime()));
}

} // namespace

Core::Object* Mastermind::Clone() const
{
    return QEL_NEW Mastermind(*this);
}

void Mastermind::OnStart()
{
    StartDirector();
    countdown_ = kCountdownFrames;
    started_ = false;
    feverOpacity_ = 0.0f;
    if (auto* bottom = Zorvex::FindObjectByName<Zorvex::Sprite>("bottomFeverUI")) {
        bottom->SetFlipVertical(true);
    }
    if (auto* right = Zorvex::FindObjectByName<Zorvex::Sprite>("rightFeverUI")) {
        right->SetFlipHorizontal(true);
    }
}

void Mastermind::Update(float)
{
    if (paused_) {
        CheckResume();
    } else {
        UpdateFever();
        if (!started_) {
            CountdownStep();
        } else {
            RunningStep();
        }
    }
    UpdateDeath();
}

void Mastermind::RunningStep()
{
    ClimbScoreDisplay(kFineScoreStep);
    UpdateClock();
    StartMusic();
    SpawnEmitters();
    StepComboWindow();
    StepBulletTime();
    CheckPause();
}

// The frame pulses faster and brighter the higher the combo: each pulse starts at an
// opacity that grows with the combo and fades by a step that grows with it too.
void Mastermind::UpdateFever()
{
    const float combo = static_cast<float>(combo_);
    if (feverOpacity_ <= 0.0f) {
        if (combo_ != 0) {
            feverOpacity_ = combo / 150.0f * 0.8f + 0.2f;
        }
    } else {
        feverOpacity_ -= combo / 50.0f * 0.01f + 0.001f;
    }
    for (Link<Zorvex::Sprite>& link : frameObjects.feverFrame) {
        if (Zorvex::Sprite* sprite = link.Get()) {
            sprite->SetOpacity(feverOpacity_);
        }
    }
}

// The first image fades from the first update, the second shows at countdown 100 and
// fades more slowly; play starts once the second has faded out and the countdown has
// run out (the 302nd update, with 32-bit opacities).
void Mastermind::CountdownStep()
{
    if (countdown_ == kCountdownFrames) {
        PlayLevelSound("countdown");
        ShowSprite(frameObjects.countdown1, true, 1.0f);
    }
    if (countdown_ == kSecondImageAt) {
        ShowSprite(frameObjects.countdown2, true, 1.0f);
    }
    FadeCountdownImage(frameObjects.countdown1, kCountdown1Fade);
    if (!FadeCountdownImage(frameObjects.countdown2, kCountdown2Fade) && countdown_ <= 0) {
        StartPlay();
    }
    --countdown_;
}

void Mastermind::StartPlay()
{
    countdown_ = 0;
    ShowSprite(frameObjects.countdown1, false, 1.0f);
    ShowSprite(frameObjects.countdown2, false, 1.0f);
    started_ = true;
    startTime_ = ClockMilliseconds();
    PlayLevelSound("loopstart");
}

// Read from the clock, so it keeps counting through a pause.
void Mastermind::UpdateClock()
{
    if (Zorvex::Text* timer = frameObjects.timer.Get()) {
        timer->SetText(FormatPlayTime(ClockMilliseconds() - startTime_));
    }
}

// The music waits for "loopstart" to end; a level without the jingle has none.
void Mastermind::StartMusic()
{
    if (!musicStarted_ && frameObjects.loopStart.Get() != nullptr) {
        StartMusicAfterLoopStart();
    }
}

// None while bullet time runs; at once while no spawned emitter exists; otherwise
// (score + 10000) / 10000 chances of 1 in 1000 (none below a score of 0), and one more.
void Mastermind::SpawnEmitters()
{
    if (bulletTime_ != 0) {
        return;
    }
    if (frameObjects.spawnedEmitter.Get() == nullptr) {
        SpawnEmitter();
        return;
    }
    const std::int32_t draws = score_ >= 0 ? (score_ + kScoreStep) / kScoreStep + 1 : 1;
    for (std::int32_t draw = 0; draw < draws; ++draw) {
        if (Math::RandomRaw() % 1000 == 0) {
            SpawnEmitter();
        }
    }
}

// Somewhere on the field: y is drawn first, then x.
void Mastermind::SpawnEmitter()
{
    Core::SmartPointer<Emitter> emitter(CloneEmitterTemplate());
    if (!emitter) {
        return;
    }
    const std::int32_t y = Math::RandomRaw() % 550 - 275;
    const std::int32_t x = Math::RandomRaw() % 700 - 350;
    emitter->SetPosition(static_cast<float>(x), static_cast<float>(y));
    PrepareSpawnedEmitter(*emitter);
}

void Mastermind::SpawnCentreEmitters()
{
    for (int count = 0; count < 3; ++count) {
        Core::SmartPointer<Emitter> emitter(CloneEmitterTemplate());
        if (emitter) {
            emitter->SetPosition(0.0f, 0.0f);
            PrepareSpawnedEmitter(*emitter);
        }
    }
}

// All four or none.
void Mastermind::SpawnCornerEmitters()
{
    std::array<Core::SmartPointer<Emitter>, kCorners.size()> emitters;
    for (auto& emitter : emitters) {
        emitter = CloneEmitterTemplate();
        if (!emitter) {
            return;
        }
    }
    for (std::size_t corner = 0; corner < kCorners.size(); ++corner) {
        emitters[corner]->SetPosition(kCorners[corner]);
        PrepareSpawnedEmitter(*emitters[corner]);
    }
}

Emitter* Mastermind::CloneEmitterTemplate()
{
    const Emitter* source = frameObjects.emitterTemplate.Get();
    return source != nullptr ? dynamic_cast<Emitter*>(source->Clone()) : nullptr;
}

void Mastermind::PrepareSpawnedEmitter(Emitter& emitter)
{
    emitter.SetName("slaveemitter");
    emitter.SetActive(true);
    emitter.SetRemainingLife(kSpawnedEmitterLife);
    emitter.SetDifficulty(score_);
    if (Zorvex::Layer* layer = GetLayer()) {
        layer->AddGameObject(&emitter, false, nullptr);
    }
}

void Mastermind::AddScore(std::int32_t points)
{
    const std::int64_t sum = static_cast<std::int64_t>(score_) + points;
    if (sum >= kScoreCap - 1) {
        score_ = kScoreCap;
        displayedScore_ = kScoreCap;
    } else {
        score_ = static_cast<std::int32_t>(sum);
    }
}

void Mastermind::AddScoreCombo(std::int32_t points)
{
    ++combo_;
    comboTimer_ = 0;
    switch (combo_) {
    case 50:
        SpawnEmitter();
        PlayLevelSound("feverSpawn");
        break;
    case 100:
        SpawnCentreEmitters();
        PlayLevelSound("feverSpawn");
        break;
    case 150:
        SpawnCornerEmitters();
        PlayLevelSound("feverSpawn");
        PlayLevelSound("almostFever");
        break;
    case 175:
        // The combo starts over, so 50, 100 and 150 can come again in the same game.
        StartFeverSweep();
        break;
    default:
        break;
    }
    AddScore(points);
}

// The threshold grows by one per 10,000 points (the score read unsigned).
void Mastermind::OnBulletFired()
{
    ++liveBullets_;
    const std::int64_t threshold = kBulletTimeThreshold + static_cast<std::uint32_t>(score_) / kScoreStep;
    if (liveBullets_ >= threshold && bulletTimeCooldown_ == 0) {
        StartBulletTime();
    }
}

void Mastermind::ShowPauseText(bool paused)
{
    SetLevelObjectVisible("PauseText", paused);
}
