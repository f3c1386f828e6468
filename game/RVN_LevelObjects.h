#pragma once

#include "core/Core_String.h"
#include "core/Math_Vector2D.h"

namespace Zorvex {
class Text;
}

// The game's objects find each other by name in the current level every time they
// need one. These run the steps the game's rules take on named objects of the
// framework's classes; a step whose object is missing (or of another class) is
// skipped, and a question about it answers false.

// The sound "name" plays from its start (also when it is playing).
void PlayLevelSound(const char* name);
void StopLevelSound(const char* name);
// False when the sound is missing.
bool IsLevelSoundPlaying(const char* name);

// The text "name", or null when the level has no text of that name.
Zorvex::Text* FindLevelText(const char* name);
// The text "name" shows the string.
void SetLevelText(const char* name, const Core::String& text);
// The text or sprite "name" is shown or hidden.
void SetLevelObjectVisible(const char* name, bool visible);
// The sprite "name" takes the opacity.
void SetLevelSpriteOpacity(const char* name, float opacity);

// The particle system "name" emits `rate` particles per second (both ends of its
// range the same); 0 switches it off.
void SetLevelParticleRate(const char* name, float rate);
// The particle system "name" moves to the point, then emits as above.
void StartLevelParticles(const char* name, const Math::Vector2D& at, float rate);

// The pointer in world units: window pixels (y from the bottom) less half the
// resolution, halved by integer division. (0, 0) without a running game or mouse.
Math::Vector2D PointerWorldPosition();
