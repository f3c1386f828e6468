#include "game/levels/RVN_MyLevelFactory.h"

#include "game/levels/RVN_LevelTable.h"
#include "zorvex/Zorvex_Game.h"

std::int32_t MyLevelFactory::GetLevelCount() const
{
    return static_cast<std::int32_t>(kLevelCount);
}

Zorvex::Level* MyLevelFactory::CreateLevel(std::int32_t index)
{
    CreateCollisionActors();
    return nullptr;
}

void MyLevelFactory::Reset()
{
    actors_.fill(nullptr);
}

bool MyLevelFactory::GetLevelIndex(const Core::String& name, std::int32_t& index)
{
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
    if (Zorvex::Game* game = Zorvex::GetGame()) {
        BuildCollisionActors(*game, actors_);
    }
}

Collision2D::CollisionActor* MyLevelFactory::GetCollisionActor(std::int32_t index) const
{
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < actors_.size();
    return inRange ? actors_[static_cast<std::size_t>(index)] : nullptr;
}
