#pragma once

#include "game/levels/RVN_CollisionActors.h"
#include "zorvex/Zorvex_LevelFactory.h"

#include <array>
#include <cstdint>

// The game's level factory: the ten levels of the level table, each built on the
// common skeleton and filled with its content. Before every level, whatever its
// index, the collision actors of the game's sprites are built anew and registered
// with the running game.
//
// The factory owns nothing: its pointers name what the last build made, which the
// game and the level own. Reset forgets them.
class MyLevelFactory : public Zorvex::LevelFactory {
public:
    std::int32_t GetLevelsCount() override { return GetLevelCount(); }
    // 10.
    std::int32_t GetLevelCount() const;
    // The actors, then the level of the index; null (the actors built all the same)
    // for an index outside 0 to 9.
    Zorvex::Level* CreateLevel(std::int32_t index) override;
    void OnLevelCreated(Zorvex::Level*) override {}
    void Reset() override;
    // Exact comparison with the level names: case and every character count. False,
    // with the index untouched, for a name no level has.
    bool GetLevelIndex(const Core::String& name, std::int32_t& index) override;

    // Builds actors 0 to 33 and registers them with the running game (nothing without one).
    void CreateCollisionActors();
    // Actor i of the latest build; null for an index outside 0 to 33 or before a build.
    Collision2D::CollisionActor* GetCollisionActor(std::int32_t index) const;


private:
    std::array<Collision2D::CollisionActor*, kCollisionActorCount> actors_{};
};
