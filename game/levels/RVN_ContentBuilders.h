#pragma once

#include "core/Core_String.h"
#include "game/levels/RVN_LevelContent.h"
#include "zorvex/Zorvex_Sprite.h"

namespace Collision2D {
class CollisionActor;
}

namespace Zorvex {
class Layer;
class ParticleSystem;
class Sound;
class Text;
} // namespace Zorvex

// The builders of the level content, one per kind of row: each makes its object with
// the row's values, in the fixed order of calls every object of that kind gets, and
// adds it to the layer (not networked, no owner). Objects of the HUD layer are drawn
// in screen space. Image and font paths start at the running game's folder.

// The running game's folder (empty without a game): image, font and sound paths start there.
Core::String GameDirectory();

// A sprite of the row's class made from its sheets. On the host of a network game or
// offline it gets its collision body with the shapes of actor (the actor of the row's
// index; unless the row has no collision) and, when the row says so, a rigid body; a
// client builds neither. Null, adding nothing, for a class name no sprite class has.
Zorvex::Sprite* BuildSprite(const SpriteRow& row, Zorvex::Layer& layer, bool hud, Collision2D::CollisionActor* actor);

// A text in the game font.
Zorvex::Text* BuildText(const TextRow& row, Zorvex::Layer& layer, bool hud);

// A sound of the game's sound folder, loaded (or taken from the sound manager's
// cache) but not played: the screens play it by name. A file that does not load
// still gives the object, silent. Sounds are never HUD objects.
Zorvex::Sound* BuildSound(const SoundRow& row, Zorvex::Layer& layer);

// A particle system of the game's particle folder with its own point emitter and
// every value of the row, warmed up as the row says. Never a HUD object.
Zorvex::ParticleSystem* BuildParticleSystem(const ParticleRow& row, Zorvex::Layer& layer);

// The sprite of a registered class name made from animations, or null for a name that
// is no sprite class of the game.
Zorvex::Sprite* MakeSpriteOfClass(std::string_view className, const Zorvex::Sprite::Animations& animations);
