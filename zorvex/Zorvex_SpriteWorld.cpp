// The sprite's ties to the level: viewport culling and the collided objects of saved
// games.

#include "zorvex/Zorvex_Sprite.h"

#include "core/Core_File.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Viewport.h"

namespace Zorvex {

namespace {

constexpr std::int32_t kNoSprite = -1;

// dynamic_cast yields null when the object found is not a Sprite, or when nothing is found.
Sprite* FindSpriteInLayer(const Layer& layer, std::int32_t id)
{
    return dynamic_cast<Sprite*>(layer.FindObjectById(id));
}

std::int32_t IdOf(const GameObject* object)
{
    return object != nullptr ? object->GetID() : kNoSprite;
}

} // namespace

// Looks through the current level's layers in index order and returns the first Sprite with that
// id; null without a game or a level.
Sprite* FindSpriteById(std::int32_t id)
{
    const Game* game = GetGame();
    const Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < level->GetLayersCount(); ++i) {
        if (Sprite* sprite = FindSpriteInLayer(*level->GetLayer(i), id)) {
            return sprite;
        }
    }
    return nullptr;
}

bool Sprite::IsInViewport(const Viewport* viewport) const
{
    return viewport != nullptr && renderSprite_ && viewport->Sees(*renderSprite_);
}

bool Sprite::IsInViewport(std::int32_t viewportIndex) const
{
    return IsInViewport(GetCurrentLevelViewport(viewportIndex));
}

void Sprite::SaveCollidedObjects(Core::File& file) const
{
    const CollisionResults results = GetCollisionResults();
    // Rectangle hits first, then geometric ones, one int32 id each and no count;
    // LoadCollidedObjects reads them back in that order against the counts the current collision
    // results report.
    for (const bool geometric : {false, true}) {
        const std::int32_t count = results.GetNumberOfCollidedSprites(geometric);
        for (std::int32_t i = 0; i < count; ++i) {
            file << IdOf(results.GetCollidedSprite(i, geometric));
        }
    }
}

// Only owners are restored, into the existing result slots, so the collision results must hold the
// same hit counts as when saved. Rectangle owners are searched in every layer of the current
// level, geometric owners only in this sprite's own layer.
void Sprite::LoadCollidedObjects(Core::File& file) const
{
    const CollisionResults results = GetCollisionResults();
    const std::int32_t rectangleHits = results.GetNumberOfCollidedSprites(false);
    for (std::int32_t i = 0; i < rectangleHits; ++i) {
        std::int32_t id = kNoSprite;
        file >> id;
        results.GetCollidedSpriteData(i)->owner = FindSpriteById(id);
    }
    const std::int32_t geometricHits = results.GetNumberOfCollidedSprites(true);
    for (std::int32_t i = 0; i < geometricHits; ++i) {
        std::int32_t id = kNoSprite;
        file >> id;
        results.GetCollidedSpriteGeometricData(i)->owner =
            GetLayer() != nullptr ? FindSpriteInLayer(*GetLayer(), id) : nullptr;
    }
}

} // namespace Zorvex
