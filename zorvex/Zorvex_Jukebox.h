#pragma once

#include "core/Core_Object.h"

#include <cstdint>

namespace Zorvex {

// The music of a level: the level steps it every frame and stops it when the level
// is unloaded. For now it holds no playlists and plays nothing, so both do nothing.
class JukeBox : public Core::Object {
public:
    const char* GetClassName() const override { return "Zorvex::JukeBox"; }
    std::uint32_t GetSize() const override { return sizeof(JukeBox); }

    // dt in seconds.
    virtual void Update(float dt);
    virtual void StopMusic();
};

} // namespace Zorvex
