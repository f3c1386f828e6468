#pragma once

#include "core/Math_Vector2D.h"

#include <cstdint>

// The directors' cues (see LevelDirector): the input that pauses and resumes, and the
// steps that show and sound their events on named objects of the current level.
// Objects that are missing are skipped. Durations are frames.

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
// Fever's sounds: "feverSpawn" plays and "almostFever" stops.
void PlayFeverCues();
// Bullet time's cues as it starts: the ring of "bulletTimePS" and "bullettimeStart".
void StartBulletTimeCues();
// Bullet time's cues at the cooldown's new value, counted down from 360: the
// particles stop at 300 and "bullettimeEnd" sounds at 240.
void StepBulletTimeCues(std::int32_t cooldown);
// The player's death: the vortex and the explosion at its place.
void StartDeathCues(const Math::Vector2D& playerPosition);
void StopDeathCues();
