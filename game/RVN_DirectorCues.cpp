/*
 * Implements the directors' cues as thin steps over the current game and named level objects: each
 * looks up what it needs and skips what is absent. Showing and hiding the pause screen mirror each
 * other on cursor, volume, overlay and pointer; the bullet-time step relies on being called with
 * each cooldown value in turn.
 */
#include "game/RVN_DirectorCues.h"

#include "game/RVN_LevelObjects.h"
#include "game/RVN_MyGame.h"
#include "gui/Gui_HUD.h"
#include "input/Input_KeyCodes.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Text.h"

#include <cstdio>

namespace {

constexpr float kResumeDistance = 20.0f;
constexpr float kPausedVolume = 0.5f;
constexpr float kPausedOverlay = 0.5f;
constexpr std::int32_t kBulletTimeParticlesOffAt = 300;
constexpr std::int32_t kBulletTimeEndSoundAt = 240;
constexpr float kBulletTimeParticles = 100.0f;
constexpr float kVortexParticles = 4.0f;
constexpr float kExplosionParticles = 128.0f;

// A missing MyGame counts as not muted; with no game nothing is set.
void SetVolumeUnlessMuted(float volume)
{
    const MyGame* myGame = GetMyGame();
    Zorvex::Game* game = Zorvex::GetGame();
    if (game != nullptr && (myGame == nullptr || !myGame->IsMuted())) {
        game->SetMasterVolume(volume);
    }
}

void SetCursorVisible(bool visible)
{
    Zorvex::Game* game = Zorvex::GetGame();
    // The HUD is only asked for when the game exists.
    if (GUI::HUD* hud = game != nullptr ? game->GetHUD() : nullptr) {
        hud->SetCursorVisible(visible);
    }
}

} // namespace

// No game means no pause input; either device alone suffices.
bool IsPauseInput()
{
    Zorvex::Game* game = Zorvex::GetGame();
    if (game == nullptr) {
        return false;
    }
    Input::Mouse* mouse = game->GetMouse();
    Input::Keyboard* keyboard = game->GetKeyboard();
    return (mouse != nullptr && mouse->IsTriggered(Input::MOUSE_RIGHT)) ||
           (keyboard != nullptr && keyboard->IsTriggered(Input::KEY_ESCAPE));
}

bool IsPointerNearForResume(const Math::Vector2D& point)
{
    // Inclusive: a pointer exactly 20 units away resumes.
    return (PointerWorldPosition() - point).Length() <= kResumeDistance;
}

void ShowPauseScreen(const Math::Vector2D* playerPosition)
{
    SetCursorVisible(true);
    SetVolumeUnlessMuted(kPausedVolume);
    SetLevelSpriteOpacity("pauseoverlay", kPausedOverlay);
    auto* pointer = Zorvex::FindObjectByName<Zorvex::Sprite>("pointer");
    // The pointer sprite is moved and shown only with a player position; otherwise it keeps its
    // state.
    if (pointer != nullptr && playerPosition != nullptr) {
        pointer->SetPosition(*playerPosition);
        pointer->SetVisible(true);
    }
}

void HidePauseScreen()
{
    SetCursorVisible(false);
    SetVolumeUnlessMuted(1.0f);
    SetLevelSpriteOpacity("pauseoverlay", 0.0f);
    SetLevelObjectVisible("pointer", false);
}

void ShowScore(std::int32_t displayed)
{
    // Every running frame shows the score: the texts are searched once per change.
    static constinit Zorvex::ObjectByNameLink<Zorvex::Text> firstText("HighScore");
    static constinit Zorvex::ObjectByNameLink<Zorvex::Text> secondText("HighScore2");
    Zorvex::Text* first = firstText.Get();
    Zorvex::Text* second = secondText.Get();
    if (first == nullptr || second == nullptr) {
        return;
    }
    char text[32];
    // Precision 9 zero-pads: 1234 shows as 000001234; 32 bytes hold any 32-bit value with its
    // sign.
    std::snprintf(text, sizeof(text), "%-.9d", displayed);
    first->SetText(text);
    second->SetText(text);
}

void PlayFeverCues()
{
    PlayLevelSound("feverSpawn");
    StopLevelSound("almostFever");
}

void StartBulletTimeCues()
{
    SetLevelParticleRate("bulletTimePS", kBulletTimeParticles);
    PlayLevelSound("bullettimeStart");
}

void StepBulletTimeCues(std::int32_t cooldown)
{
    // Equality tests: each cue fires only on the call made with that exact cooldown, so a count
    // that skips 300 or 240 misses it.
    if (cooldown == kBulletTimeParticlesOffAt) {
        SetLevelParticleRate("bulletTimePS", 0.0f);
    }
    if (cooldown == kBulletTimeEndSoundAt) {
        PlayLevelSound("bullettimeEnd");
    }
}

void StartDeathCues(const Math::Vector2D& playerPosition)
{
    // Both systems start at the player's place; StopDeathCues later sets their rates to zero.
    StartLevelParticles("vortexPS", playerPosition, kVortexParticles);
    StartLevelParticles("explodePS", playerPosition, kExplosionParticles);
}

void StopDeathCues()
{
    SetLevelParticleRate("vortexPS", 0.0f);
    SetLevelParticleRate("explodePS", 0.0f);
}
