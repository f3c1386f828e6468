#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

#include <cstdint>
#include <vector>

namespace Collision2D {
class CollisionActor;
class CollisionEngine;
} // namespace Collision2D

namespace Core {
class File;
}

namespace GUI {
class HUD;
}

namespace Physics2D {
class PhysicsEngine;
}

namespace Zorvex {

class Level;

// A game's whole state as its saved-game stream holds it, in stream order:
//    1-3  the collision part: the actor count (int32), every collision actor, then
//         the collision engine (Collision2D::WriteCollisionActors, CollisionEngine::Write)
//    4    the current level (object reference; null before the game's first frame)
//    5    frame duration, milliseconds (double)
//    6    resolution width, height (int32 x 2)
//    7    current, starting and requested level index (int32 x 3)
//    8-10 switch requested, one-way collision, replay recording (bool x 3)
//    11   the HUD
//    12   window title (string)
//    13   the active listener camera (object reference)
//    14   object-id counter (int32)
//    15   1 when the physics engine makes its contacts with the game's contact
//         callback, else 0 (int32)
//    16   1 when the callback's data is the game, else 0 (int32)
//    17   the physics engine (object reference)
//    18   the random generator's state (uint32)
// Everything is read into the record but the parts named at construction, which are
// read in place: the collision actors are appended to the actor list, the collision
// engine and the HUD read themselves (the caller empties all three first), and the
// active listener is taken as it is read. The game fills the record from itself
// before writing and takes the record over after a good read; the reader needs no
// game, so it also runs on standalone parts.
class SavedGame {
public:
    SavedGame(std::vector<Collision2D::CollisionActor*>& collisionActors, Collision2D::CollisionEngine& collision,
              GUI::HUD& hud);

    void Write(Core::File& file) const;
    // False when the stream failed or held something out of range (the stream's error
    // is then set). What was read stays where it went for the caller to drop: the
    // level and the physics engine in the record, the actors, the engine's layers and
    // the HUD's forms in the parts.
    bool Read(Core::File& file);
    // Lets go of everything read: the level is unloaded and released, the physics
    // engine released, the HUD and the collision engine cleared and the actors deleted.
    void Drop();

    Core::SmartPointer<Level> level;
    double frameDuration = 0.0;
    std::int32_t resolutionWidth = 0;
    std::int32_t resolutionHeight = 0;
    std::int32_t currentLevelIndex = 0;
    std::int32_t startingLevelIndex = 0;
    std::int32_t requestedLevelIndex = 0;
    bool switchRequested = false;
    bool oneWayCollision = false;
    bool replayRecording = false;
    Core::String title;
    std::int32_t objectIdCounter = 0;
    bool usesGameContacts = false;
    bool contactDataIsGame = false;
    Core::SmartPointer<Physics2D::PhysicsEngine> physicsEngine;
    std::uint32_t randomState = 0;

private:
    void WriteCollision(Core::File& file) const;
    void ReadCollision(Core::File& file);
    bool IsWithinRange() const;

    std::vector<Collision2D::CollisionActor*>& collisionActors_;
    Collision2D::CollisionEngine& collision_;
    GUI::HUD& hud_;
};

// Deletes every actor with its collision animations and their frames, and empties
// the list.
void DeleteCollisionActors(std::vector<Collision2D::CollisionActor*>& actors);

} // namespace Zorvex
