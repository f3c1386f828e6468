#pragma once

#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_LevelFactory.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ZorvexTests {

// A factory of named levels that a test builds itself: the builder makes and fills
// each new level, the factory names it and counts what the game asks of it.
class BuilderLevelFactory : public Zorvex::LevelFactory {
public:
    using Builder = std::function<Zorvex::Level*(std::int32_t index)>;

    BuilderLevelFactory(std::vector<Core::String> names, Builder builder)
        : names_(std::move(names)), builder_(std::move(builder))
    {
    }

    std::int32_t GetLevelsCount() override { return static_cast<std::int32_t>(names_.size()); }
    Zorvex::Level* CreateLevel(std::int32_t index) override
    {
        createdIndices.push_back(index);
        Zorvex::Level* level = builder_(index);
        level->SetName(names_[static_cast<std::size_t>(index)]);
        return level;
    }
    void OnLevelCreated(Zorvex::Level*) override {}
    void Reset() override { ++resets; }
    bool GetLevelIndex(const Core::String& name, std::int32_t& index) override
    {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name) {
                index = static_cast<std::int32_t>(i);
                return true;
            }
        }
        return false;
    }

    std::vector<std::int32_t> createdIndices;
    int resets = 0;

private:
    std::vector<Core::String> names_;
    Builder builder_;
};

} // namespace ZorvexTests
