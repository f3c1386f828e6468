#pragma once

#include "core/Math_Vector2D.h"
#include "game/RVN_LevelObjects.h"
#include "zorvex/Zorvex_Level.h"

#include <cstdint>

// What the directors of the game and of the tutorial share: the input that pauses and
// resumes, and the steps that show and sound their events on named objects of the
// current level. Objects that are missing are skipped. Durations are frames.

// The right button (2) or Escape went down in this frame.
bool IsPauseInput();
// The pointer lies within 20 units of the point (world units): a resume counts.
bool IsPointerNearForResume(const Math::Vector2D& point);
// Paused: the HUD's cursor shows, the master volume halves (left alone when muted),
// "pauseoverlay" turns half opaque and "pointer" marks the player's place, when a
// player is given.
void ShowPauseScreen(const Math::Vector2D* playerPosition);
// Running again: the cursor hides, full volume (unless muted), the overlay turns
// transparent and "pointer" hides.
void HidePauseScreen();

// "HighScore" and "HighScore2" show the number with at least nine digits, when both exist.
void ShowScore(std::int32_t displayed);
// One frame of the combo window: the timer climbs to the window; once there, the
// combo is lost (0) in every frame and "almostFever" stops.
void StepComboWindow(std::int32_t& combo, std::int32_t& timer, std::int32_t window);
// Fever's sweep: both bars of class Sweeper start, "feversweeperup" upwards and
// "feversweeperdown" downwards, with "whoosher"; neither unless both exist.
template <class Sweeper>
void StartFeverSweepers()
{
    auto* up = Zorvex::FindObjectByName<Sweeper>("feversweeperup");
    auto* down = Zorvex::FindObjectByName<Sweeper>("feversweeperdown");
    if (up != nullptr && down != nullptr) {
        PlayLevelSound("whoosher");
        up->Start(true);
        down->Start(false);
    }
}
// Fever's sounds: "feverSpawn" plays and "almostFever" stops.
void PlayFeverCues();
// Bullet time's cues as it starts: the ring of "bulletTimePS" and "bullettimeStart".
void StartBulletTimeCues();
// One frame of bullet time, counted from its start: the time left and the cooldown
// fall to 0; the particles stop after 60 frames and "bullettimeEnd" sounds after 120.
void StepBulletTime(std::int32_t& frames, std::int32_t& cooldown);
// The player's death: the vortex and the explosion at its place.
void StartDeathCues(const Math::Vector2D& playerPosition);
void StopDeathCues();
