#pragma once

#include "game/levels/RVN_CollisionActors.h"
#include "game/levels/RVN_LevelContent.h"
#include "zorvex/Zorvex_LevelFactory.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Zorvex {
class Camera;
class GameObject;
class JukeBox;
class Layer;
class Viewport;
} // namespace Zorvex

// Expands operation(level) for every level index, 0 to 9.
#define RVN_FOR_EACH_LEVEL(operation)                                                                                  \
    operation(0) operation(1) operation(2) operation(3) operation(4) operation(5) operation(6) operation(7)            \
        operation(8) operation(9)

// Declares the driver and the loader of one level layer (see MyLevelFactory).
#define RVN_LAYER_OPERATIONS(level, layer)                                                                             \
    void BuildLevel##level##Layer##layer();                                                                            \
    void LoadLevel##level##Layer##layer##Collisions();
#define RVN_LEVEL_OPERATIONS(level)                                                                                    \
    RVN_LAYER_OPERATIONS(level, 0) RVN_LAYER_OPERATIONS(level, 1) RVN_LAYER_OPERATIONS(level, 2)

// The game's level factory: the ten levels of the level table, each built on the
// common skeleton (the level object of its class, three layers with their collision
// grids, "camera0" in "layer2", one 800 x 600 viewport) and filled with its content.
// Before every level, whatever its index, the collision actors of the game's sprites
// are built anew and registered with the running game.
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

    // Every level build reseeds the engine's random numbers with the time in seconds;
    // tests fix the seed here instead (nullopt goes back to the time).
    static void SetRandomSeedForTests(std::optional<std::uint32_t> seed);

    // The drivers of the thirty level layers, BuildLevel0Layer0 to BuildLevel9Layer2,
    // each for the layer being built: the layer's content rows in order, then the
    // layer's loader. The loaders, LoadLevel0Layer0Collisions to
    // LoadLevel9Layer2Collisions, read "\Resources\Layers Collisions\level<N>_layer<M>.txt"
    // of the game's folder into the layer; a missing file adds no static shape.
    // Called by the level's build only, between its layers and its mounts.
    RVN_FOR_EACH_LEVEL(RVN_LEVEL_OPERATIONS)

private:
    Zorvex::Level* BuildLevel(std::size_t index);
    // The level's one-track jukebox, playing when its level starts the music at build.
    Zorvex::JukeBox* CreateJukeBox(std::size_t index) const;
    void BuildLayers(std::size_t index);
    // The named driver of that layer (game/levels/RVN_LayerDrivers.cpp).
    void RunLayerDriver(std::size_t index, std::size_t layer);
    void BuildLayerContent(std::size_t index, std::size_t layer);
    void LoadLayerCollisions(std::size_t index, std::size_t layer);
    void MountObjects(std::size_t index);
    Zorvex::GameObject* FindBuilt(std::string_view name) const;

    std::array<Collision2D::CollisionActor*, kCollisionActorCount> actors_{};
    // The level being built: its layers (HUD layer, "layer1", "layer2"), camera and viewport.
    std::array<Zorvex::Layer*, 3> layers_{};
    Zorvex::Camera* camera_ = nullptr;
    Zorvex::Viewport* viewport_ = nullptr;
    // Every object the content of the latest build made, with its row's name.
    std::vector<std::pair<std::string_view, Zorvex::GameObject*>> built_;
};

#undef RVN_LEVEL_OPERATIONS
#undef RVN_LAYER_OPERATIONS
