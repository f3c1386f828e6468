/*
 * Builds the game's levels from the level table and the content tables. CreateLevel rebuilds the
 * collision actors and then calls BuildLevel. BuildLevel makes the level object, its jukebox
 * (which reseeds the random numbers), the three layers, the camera and the viewport, runs each
 * layer's driver in order, and mounts the paired objects. The members point at what the current
 * build made. built_ records every content object under its row name so that FindBuilt can find
 * it, which is why each build clears it first.
 */
#include "game/levels/RVN_MyLevelFactory.h"

#include "core/Math_Random.h"
#include "game/RVN_CreditState.h"
#include "game/RVN_GameOverState.h"
#include "game/RVN_HighscoreState.h"
#include "game/RVN_MainMenuState.h"
#include "game/levels/RVN_ContentBuilders.h"
#include "game/levels/RVN_LevelTable.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Text.h"
#include "zorvex/Zorvex_Viewport.h"

#include <ctime>

namespace {

// Passed to Zorvex::Camera in BuildLayers.
constexpr float kCameraFieldOfView = 45.0f;
// Clear colour of the viewport: 64 of 255 in each channel, fully opaque.
constexpr float kBackgroundGrey = 64.0f / 255.0f;
constexpr std::size_t kHudLayer = 0;
constexpr std::size_t kBackLayer = 2;

// Empty means each level seeds from the clock; only SetRandomSeedForTests sets it.
std::optional<std::uint32_t> fixedRandomSeed;

// The level object of the screens that have a class of their own.
Zorvex::Level* MakeLevelObject(std::size_t index)
{
    // Cases 3, 5, 6 and 7 are MainMenu, GameOver, HighScore and Credits in kLevelTable; every
    // other index gets a plain Zorvex::Level.
    switch (index) {
    case 3:
        return QEL_NEW MainMenuState();
    case 5:
        return QEL_NEW GameOverState();
    case 6:
        return QEL_NEW HighscoreState();
    case 7:
        return QEL_NEW CreditState();
    default:
        return QEL_NEW Zorvex::Level();
    }
}

// The random sequences of the game restart at every level.
void ReseedRandom()
{
    // std::time counts seconds, so two levels built within the same second get the same seed.
    Math::SetRandomSeed(fixedRandomSeed.value_or(static_cast<std::uint32_t>(std::time(nullptr))));
}

} // namespace

std::int32_t MyLevelFactory::GetLevelCount() const
{
    return static_cast<std::int32_t>(kLevelCount);
}

Zorvex::Level* MyLevelFactory::CreateLevel(std::int32_t index)
{
    // This runs before the range check, so a rejected index still rebuilds the actors.
    CreateCollisionActors();
    if (index < 0 || static_cast<std::size_t>(index) >= kLevelCount) {
        return nullptr;
    }
    return BuildLevel(static_cast<std::size_t>(index));
}

void MyLevelFactory::Reset()
{
    actors_.fill(nullptr);
    layers_.fill(nullptr);
    camera_ = nullptr;
    viewport_ = nullptr;
    built_.clear();
}

bool MyLevelFactory::GetLevelIndex(const Core::String& name, std::int32_t& index)
{
    // Linear search that returns the first table entry with that name.
    for (std::size_t level = 0; level < kLevelTable.size(); ++level) {
        if (std::string_view(name) == kLevelTable[level].name) {
            index = static_cast<std::int32_t>(level);
            return true;
        }
    }
    return false;
}

void MyLevelFactory::CreateCollisionActors()
{
    // With no running game, nothing is built and actors_ keeps the pointers it already had.
    if (Zorvex::Game* game = Zorvex::GetGame()) {
        BuildCollisionActors(*game, actors_);
    }
}

Collision2D::CollisionActor* MyLevelFactory::GetCollisionActor(std::int32_t index) const
{
    // For example, -1 or any index at or past the array size gives null, and the sprite is built
    // with no actor.
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < actors_.size();
    return inRange ? actors_[static_cast<std::size_t>(index)] : nullptr;
}

void MyLevelFactory::SetRandomSeedForTests(std::optional<std::uint32_t> seed)
{
    fixedRandomSeed = seed;
}

Zorvex::Level* MyLevelFactory::BuildLevel(std::size_t index)
{
    // Cleared first so that MountObjects searches only this build's objects.
    built_.clear();
    Zorvex::Level* level = MakeLevelObject(index);
    level->SetName(Core::String(kLevelTable[index].name));
    level->SetClearBackBuffer(false);
    // The jukebox reseeds before any layer content exists, so any random draws made while building
    // content follow the new seed.
    level->SetJukeBox(CreateJukeBox(index));
    BuildLayers(index);
    // Added in the order HUD layer, "layer1", "layer2".
    for (Zorvex::Layer* layer : layers_) {
        level->AddLayer(layer);
    }
    level->AddViewport(viewport_);
    // The drivers run after BuildLayers has filled layers_, because BuildLayerContent dereferences
    // layers_[layer].
    for (std::size_t layer = 0; layer < kLayersPerLevel; ++layer) {
        RunLayerDriver(index, layer);
    }
    // Mounting waits until every driver has run, so both the parent and the child rows already
    // exist.
    MountObjects(index);
    OnLevelCreated(level);
    return level;
}

// The level's random sequences restart with its music, before anything of the
// level draws a number. The volume call is the one the music of every level gets;
// it changes nothing while no entry plays.
Zorvex::JukeBox* MyLevelFactory::CreateJukeBox(std::size_t index) const
{
    const LevelSkeleton& skeleton = kLevelTable[index];
    auto* jukeBox =
        QEL_NEW Zorvex::JukeBox({GameDirectory() + "\\Resources\\JukeBoxes\\" + Core::String(skeleton.music)});
    jukeBox->SetFadeTime(0.0f);
    ReseedRandom();
    jukeBox->SetShuffle(false);
    jukeBox->SetRepeat(skeleton.repeat);
    if (skeleton.musicAtBuild) {
        jukeBox->PlayMusic(-1);
    }
    jukeBox->SetMusicVolume(1.0f, 0.0f);
    return jukeBox;
}

void MyLevelFactory::BuildLayers(std::size_t index)
{
    const LevelSkeleton& skeleton = kLevelTable[index];
    for (std::size_t layer = 0; layer < kLayersPerLevel; ++layer) {
        // Only "layer2" sits at kBackLayerDepth; the other two layers sit at depth 0.
        auto* made = QEL_NEW Zorvex::Layer(layer == kBackLayer ? kBackLayerDepth : 0.0f);
        // For example, level 3 gives "MainMenu_HUD", "layer1" and "layer2".
        made->SetName(layer == kHudLayer ? Core::String(skeleton.name) + "_HUD" : "layer" + Core::String::FromInt(
                                                                                               static_cast<std::int32_t>(layer)));
        // The HUD layer keeps whatever scale and rotation it was constructed with.
        if (layer != kHudLayer) {
            made->SetScale(1.0f, 1.0f);
            made->SetRotation(0.0f);
        }
        const LayerGrid& grid = skeleton.grids[layer];
        // A level without a grid of its own uses the default grid: origin (-400, -300), 800 by
        // 600, which with cells of 100 gives 8 by 6 cells.
        made->SetCollisionProperties(Math::Vector2D(grid.originX, grid.originY), static_cast<std::int32_t>(grid.width),
                                     static_cast<std::int32_t>(grid.height), static_cast<std::int32_t>(kGridCellSize));
        layers_[layer] = made;
    }
    camera_ = QEL_NEW Zorvex::Camera(kCameraFieldOfView);
    camera_->SetName("camera0");
    camera_->SetPosition(0.0f, 0.0f);
    // The camera sits at the origin of "layer2", and the viewport below renders through it.
    layers_[kBackLayer]->AddGameObject(camera_, false, nullptr);
    viewport_ = QEL_NEW Zorvex::Viewport(0, 0, 800, 600);
    viewport_->SetClearColor(Math::Color(kBackgroundGrey, kBackgroundGrey, kBackgroundGrey, 1.0f));
    viewport_->SetCamera(camera_);
}

void MyLevelFactory::BuildLayerContent(std::size_t index, std::size_t layer)
{
    Zorvex::Layer& target = *layers_[layer];
    const bool hud = layer == kHudLayer;
    // An empty span, for a layer without content, leaves the loop with nothing to do.
    for (const ContentRow& row : GetLayerContent(index, layer)) {
        Zorvex::GameObject* object = nullptr;
        if (const auto* sprite = std::get_if<SpriteRow>(&row)) {
            // The actor is looked up from the row's index even when collisionType is kNoCollision.
            object = BuildSprite(*sprite, target, hud, GetCollisionActor(sprite->actor));
        } else if (const auto* text = std::get_if<TextRow>(&row)) {
            object = BuildText(*text, target, hud);
        } else if (const auto* sound = std::get_if<SoundRow>(&row)) {
            object = BuildSound(*sound, target);
        } else if (const auto* particles = std::get_if<ParticleRow>(&row)) {
            object = BuildParticleSystem(*particles, target);
        }
        // A builder that returns null leaves no entry, so mounting cannot find that object.
        if (object != nullptr) {
            // Every row type has a name; the names view the static row tables, which outlive
            // built_. Duplicate names such as "thumper" are all recorded.
            built_.emplace_back(std::visit([](const auto& content) { return content.name; }, row), object);
        }
    }
}

// The network question every layer asks is answered offline here: the game plays no
// network session.
void MyLevelFactory::LoadLayerCollisions(std::size_t index, std::size_t layer)
{
    // For example, level 3, layer 1 gives "...\Resources\Layers Collisions\level3_layer1.txt".
    const Core::String path = GameDirectory() + "\\Resources\\Layers Collisions\\level" +
                              Core::String::FromInt(static_cast<std::int32_t>(index)) + "_layer" +
                              Core::String::FromInt(static_cast<std::int32_t>(layer)) + ".txt";
    layers_[layer]->ReadInformation_StaticCollision(path);
}

void MyLevelFactory::MountObjects(std::size_t index)
{
    for (const Mounting& mounting : kMountings) {
        Zorvex::GameObject* parent = FindBuilt(mounting.parent);
        Zorvex::GameObject* child = FindBuilt(mounting.child);
        // Both names are searched for every entry, but only an entry for this level mounts; in
        // level 4, "creditsButton" is not found.
        if (mounting.level == index && parent != nullptr && child != nullptr) {
            parent->Mount(child);
        }
    }
}

Zorvex::GameObject* MyLevelFactory::FindBuilt(std::string_view name) const
{
    // Returns the first match, so among the duplicate names only the earliest row's object is
    // found.
    for (const auto& [builtName, object] : built_) {
        if (builtName == name) {
            return object;
        }
    }
    return nullptr;
}
