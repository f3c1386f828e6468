#pragma once

#include "core/Core_Base.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Core {
class File;
}

namespace Lua {
struct PropertyEntry;
}

namespace Collision2D {

// An animated tile of a tile map: frames with an image number, a duration and the id that
// cells showing the tile report while the frame shows.
class Tile : public Core::Base {
public:
    Tile() = default;
    Tile(const Tile&) = default;
    Tile(Tile&&) = default;
    Tile& operator=(const Tile&) = default;
    Tile& operator=(Tile&&) = default;
    // Empties the userdata of scripts still holding the tile.
    ~Tile() override;

    // Takes count frames from the three sequences and starts the animation at frame 0.
    void Initialize(std::int32_t count, const std::int32_t* images, const float* durations, const std::uint8_t* ids);
    // Advances at most one frame per call; time beyond the duration is dropped.
    void Update(float dt);
    // The id and image of the frame that shows; 255 and 0 for a tile without frames.
    std::uint8_t CurrentId() const;
    std::int32_t CurrentImage() const;

    // Snapshot record: the frame count, each frame's image, duration and id, then the
    // current frame, the time in it and the activation flag. A frame count beyond
    // kMaxFrames or the bytes left, or a current frame that names no frame, fails the read.
    static constexpr std::int32_t kMaxFrames = 65536;
    static constexpr std::uint32_t kMinimumSnapshotBytes = 13;
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "Tile"; }
    static const luaL_Reg* ScriptMethods();
    static const Lua::PropertyEntry* ScriptProperties();

    std::vector<std::int32_t> frameImages;
    std::vector<float> frameDurations;
    std::vector<std::uint8_t> frameIds;
    std::int32_t frameCount = 0;
    std::int32_t currentFrame = 0;
    float elapsed = 0.0f;
    bool isActivated = false;
};

} // namespace Collision2D
