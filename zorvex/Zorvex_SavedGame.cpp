/*
 * Writes a game's saved state to a stream and reads it back, field by field in the order the
 * header lists. Write and Read walk the same sequence, so a change to one must be made in the
 * other or every later field is misread. The collision actors, the collision engine and the HUD
 * are reached through references taken at construction; everything else goes into the record's
 * public fields. Read checks pointers and ranges only once the whole stream has been consumed, and
 * Drop releases what a read left behind.
 */
#include "zorvex/Zorvex_SavedGame.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Level.h"

#include <cmath>

namespace Zorvex {

namespace {

// A flag is written as an int32 1 or 0, so that ReadMarker can fail the stream on any other value.
void WriteMarker(Core::File& file, bool set)
{
    file << std::int32_t{set ? 1 : 0};
}

// A marker is 1 or 0; anything else fails the stream.
bool ReadMarker(Core::File& file)
{
    std::int32_t marker = 0;
    file >> marker;
    // A bad marker still answers false, because only 1 is true, but the stream error then makes
    // Read fail.
    if (marker != 0 && marker != 1) {
        file.SetError();
    }
    return marker == 1;
}

} // namespace

SavedGame::SavedGame(std::vector<Collision2D::CollisionActor*>& collisionActors,
                     Collision2D::CollisionEngine& collision, GUI::HUD& hud)
    : collisionActors_(collisionActors), collision_(collision), hud_(hud)
{
}

void SavedGame::Write(Core::File& file) const
{
    // The collision part comes first on both sides: the actors, then the engine.
    WriteCollision(file);
    file.WriteObject(level);
    file << frameDuration << resolutionWidth << resolutionHeight << currentLevelIndex << startingLevelIndex
         << requestedLevelIndex << switchRequested << oneWayCollision << replayRecording;
    hud_.Write(file);
    file << title;
    Camera::WriteActiveListener(file);
    file << objectIdCounter;
    WriteMarker(file, usesGameContacts);
    WriteMarker(file, contactDataIsGame);
    file.WriteObject(physicsEngine);
    file << randomState;
}

bool SavedGame::Read(Core::File& file)
{
    // The collision engine is read only when the actor list was read, so a failed actor list stops
    // before the engine consumes any bytes.
    ReadCollision(file);
    file.ReadObject(level);
    file >> frameDuration >> resolutionWidth >> resolutionHeight >> currentLevelIndex >> startingLevelIndex >>
        requestedLevelIndex >> switchRequested >> oneWayCollision >> replayRecording;
    // If the fixed-size fields already failed, the read stops here and the HUD never reads from a
    // broken stream.
    if (file.HasError()) {
        return false;
    }
    hud_.Read(file);
    file >> title;
    Camera::ReadActiveListener(file);
    file >> objectIdCounter;
    usesGameContacts = ReadMarker(file);
    contactDataIsGame = ReadMarker(file);
    file.ReadObject(physicsEngine);
    file >> randomState;
    // A game saved before its first frame has no level yet; one it has is live. It
    // always has a physics engine.
    if ((level && level->IsUnloaded()) || !physicsEngine || !IsWithinRange()) {
        // Each of these fails the read even when every byte parsed: an unloaded level, a null
        // physics engine, or a value IsWithinRange rejects.
        file.SetError();
    }
    return !file.HasError();
}

void SavedGame::Drop()
{
    if (level) {
        // The level is unloaded before the reference to it is released.
        level->Unload();
        level = nullptr;
    }
    physicsEngine = nullptr;
    hud_.Clear();
    collision_.Clear();
    // The actor list ends up empty, so after a failed Read the parts are back in the state the
    // header asks a caller to leave them in.
    DeleteCollisionActors(collisionActors_);
}

void SavedGame::WriteCollision(Core::File& file) const
{
    Collision2D::WriteCollisionActors(file, collisionActors_);
    collision_.Write(file);
}

void SavedGame::ReadCollision(Core::File& file)
{
    if (Collision2D::ReadCollisionActors(file, collisionActors_)) {
        collision_.Read(file);
    }
}

bool SavedGame::IsWithinRange() const
{
    // isfinite rejects NaN and infinity. For example, a frameDuration of -0.5 or a
    // startingLevelIndex of -1 fails, while 0 in every field passes.
    return std::isfinite(frameDuration) && frameDuration >= 0.0 && currentLevelIndex >= 0 &&
           startingLevelIndex >= 0 && requestedLevelIndex >= 0 && objectIdCounter >= 0;
}

// Deletes each actor through DeleteCollisionActor, then clears the list so it holds no pointers to
// deleted actors.
void DeleteCollisionActors(std::vector<Collision2D::CollisionActor*>& actors)
{
    for (Collision2D::CollisionActor* actor : actors) {
        Collision2D::DeleteCollisionActor(actor);
    }
    actors.clear();
}

} // namespace Zorvex
