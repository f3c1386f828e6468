// The sprite's ties to the level: viewport culling and the collided objects of saved
// games.

#include "zorvex/Zorvex_Sprite.h"

#include "core/Core_File.h"
#include "core/Math_Classification.h"
#include "core/Math_Frustum.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"

namespace Zorvex {

namespace {

constexpr std::int32_t kNoSprite = -1;

Sprite* FindSpriteInLayer(const Layer& layer, std::int32_t id)
{
    return dynamic_cast<Sprite*>(layer.FindObjectById(id));
}

std::int32_t IdOf(const GameObject* object)
{
    return object != nullptr ? object->GetID() : kNoSprite;
}

} // namespace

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
    const Camera* camera = viewport != nullptr ? viewport->GetCamera() : nullptr;
    if (camera == nullptr || !renderSprite_) {
        return false;
    }
    Math::BoundingBox box;
    renderSprite_->GetWorldBoundingBox(box);
    Math::Frustum frustum;
    camera->SetupProjection(frustum, viewport->GetWidth(), viewport->GetHeight());
    // A box across a side of the view still shows.
    return frustum.Classify(box) != Math::Code::Outside;
}

bool Sprite::IsInViewport(std::int32_t viewportIndex) const
{
    const Game* game = GetGame();
    const Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level == nullptr || viewportIndex < 0) {
        return false;
    }
    return IsInViewport(level->GetViewport(static_cast<std::uint32_t>(viewportIndex)));
}

void Sprite::SaveCollidedObjects(Core::File& file) const
{
    const CollisionResults results = GetCollisionResults();
    for (const bool geometric : {false, true}) {
        const std::int32_t count = results.GetNumberOfCollidedSprites(geometric);
        for (std::int32_t i = 0; i < count; ++i) {
            file << IdOf(results.GetCollidedSprite(i, geometric));
        }
    }
}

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
