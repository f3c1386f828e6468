/*
 * Stores one animated tile as three parallel frame lists (image, duration, id), advances the
 * current frame by time, and writes or reads it as a snapshot record. Initialize and Read fill the
 * lists and set frameCount to their length. Update, CurrentId and CurrentImage then index the
 * lists by currentFrame, which Update wraps and Read checks. The destructor and PushToScript link
 * the tile to scripts, so that a script handle can outlive it.
 */
#include "collision/Collision_Tile.h"

#include "collision/Collision_Snapshot.h"
#include "core/Core_ScriptObject.h"

#include <algorithm>

namespace Collision2D {

void Tile::Initialize(std::int32_t count, const std::int32_t* images, const float* durations, const std::uint8_t* ids)
{
    // A zero or negative count gives a tile with no frames; otherwise each pointer must supply
    // count values.
    const std::size_t frames = count > 0 ? static_cast<std::size_t>(count) : 0;
    frameImages.assign(images, images + frames);
    frameDurations.assign(durations, durations + frames);
    frameIds.assign(ids, ids + frames);
    frameCount = static_cast<std::int32_t>(frames);
    currentFrame = 0;
    elapsed = 0.0f;
    isActivated = true;
}

void Tile::Update(float dt)
{
    // With fewer than two frames there is nothing to switch to, and an inactive tile keeps its
    // frame.
    if (!isActivated || frameCount < 2) {
        return;
    }
    elapsed += dt;
    // Leftover time is dropped. With a duration of 0.1, an elapsed time of 0.08 and a dt of 0.05,
    // the sum 0.13 reaches the duration, so the frame advances and elapsed restarts at 0, not at
    // 0.03.
    if (frameDurations[static_cast<std::size_t>(currentFrame)] <= elapsed) {
        // The modulo wraps the last frame back to frame 0.
        currentFrame = (currentFrame + 1) % frameCount;
        elapsed = 0.0f;
    }
}

std::uint8_t Tile::CurrentId() const
{
    return frameCount > 0 ? frameIds[static_cast<std::size_t>(currentFrame)] : 255;
}

std::int32_t Tile::CurrentImage() const
{
    return frameCount > 0 ? frameImages[static_cast<std::size_t>(currentFrame)] : 0;
}

void Tile::Write(Core::File& file) const
{
    file << frameCount;
    for (std::size_t k = 0; k < static_cast<std::size_t>(frameCount); ++k) {
        file << frameImages[k] << frameDurations[k] << frameIds[k];
    }
    file << currentFrame << elapsed << isActivated;
}

bool Tile::Read(Core::File& file)
{
    // An int32 image, a float duration and a uint8 id per frame make 9 bytes. ReadCount uses this
    // figure to weigh the count against the bytes left.
    constexpr std::uint32_t kFrameBytes = 9;
    std::int32_t count = 0;
    if (!file.ReadCount(count, kFrameBytes) || !Snapshot::Require(file, count <= kMaxFrames)) {
        return false;
    }
    const std::size_t frames = static_cast<std::size_t>(count);
    frameImages.assign(frames, 0);
    frameDurations.assign(frames, 0.0f);
    frameIds.assign(frames, 0);
    for (std::size_t k = 0; k < frames; ++k) {
        file >> frameImages[k] >> frameDurations[k] >> frameIds[k];
    }
    frameCount = count;
    file >> currentFrame >> elapsed >> isActivated;
    // The current frame indexes the frame lists; a tile without frames never reads it.
    return Snapshot::Require(file, currentFrame >= 0 && currentFrame < std::max(frameCount, 1));
}

Tile::~Tile()
{
    Core::ForgetScriptObject(*this);
}

// A script may keep a tile of a map (through a cell) after the map is resized or
// deleted.
int Tile::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
