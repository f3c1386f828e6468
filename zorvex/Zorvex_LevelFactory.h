#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>

namespace Zorvex {

class Level;

// Makes a game's levels by index; a game supplies one implementation and hands it
// to the game, which keeps it alive.
class LevelFactory : public Core::Object {
public:
    // Valid level indices are 0 to count - 1.
    virtual std::int32_t GetLevelsCount() = 0;
    // A new, filled level for the index, or null for an index the factory does not know.
    virtual Level* CreateLevel(std::int32_t index) = 0;
    // A hook the game does not call.
    virtual void OnLevelCreated(Level* level) = 0;
    // Forgets what the factory remembers of the level it built last.
    virtual void Reset() = 0;
    // The index of the level of that name; false (index untouched) when none has it.
    virtual bool GetLevelIndex(const Core::String& name, std::int32_t& index) = 0;
};

} // namespace Zorvex
