#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <vector>

namespace Engine {

// One animation of a sprite: an image cut into a grid of equal cells, the frames to
// show in order (cell and delay) and the range that repeats. Shared by every sprite
// that plays it and not changed while in use.
class SpriteAnimation : public Core::Object {
public:
    // One frame: a cell of the image grid and how long it stays.
    struct Frame {
        std::int32_t column = 0; // from the left; only the low 8 bits select the cell
        std::int32_t row = 0;    // from the bottom of the image; low 8 bits
        float delay = 0.0f;      // seconds before the next frame is due
    };

    // No frames, no texture, loop range 0..0, cell 0 x 0; for the class registry and Load.
    SpriteAnimation() = default;
    // The loop range covers every frame. Cell size in texels.
    SpriteAnimation(const Core::SmartPointer<Renderer::ITexture>& texture, std::int32_t frameWidth,
                    std::int32_t frameHeight, const std::vector<Frame>& frames);

    // Frame count, the frames, name, the texture's file name without its folder (empty
    // without a texture), loop start and end, cell width and height.
    void Save(Core::File& file) override;
    // Appends the frames read. The texture comes from the texture cache, mipmapped:
    // the rendering application's current directory, a backslash and the stored file
    // name cut after its last '\' or '/'. An empty file name, or one that is then "." or
    // "..", leaves the animation without texture.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::SpriteAnimation"; }
    std::uint32_t GetSize() const override { return sizeof(SpriteAnimation); }

    void SetName(const Core::String& name) { name_ = name; }
    const Core::String& GetName() const { return name_; }
    std::int32_t GetFrameWidth() const { return frameWidth_; }
    std::int32_t GetFrameHeight() const { return frameHeight_; }
    std::uint32_t GetFramesCount() const { return static_cast<std::uint32_t>(frames_.size()); }
    // Frame i; an index past the frames gives an empty frame (cell 0, 0, no delay).
    Frame GetFrame(std::uint32_t index) const;

    // The loop range is kept as set (and saved so); playback clamps it to the frames.
    void SetLoopStartingFrame(std::int32_t index) { loopStartingFrame_ = index; }
    std::int32_t GetLoopStartingFrame() const { return loopStartingFrame_; }
    void SetLoopEndingFrame(std::int32_t index) { loopEndingFrame_ = index; }
    std::int32_t GetLoopEndingFrame() const { return loopEndingFrame_; }
    // The loop range as playback uses it: both ends moved into 0 .. frame count - 1.
    std::uint32_t GetPlayedLoopStart() const;
    std::uint32_t GetPlayedLoopEnd() const;

    const Core::SmartPointer<Renderer::ITexture>& GetTexture() const { return texture_; }

private:
    std::uint32_t ClampToFrames(std::int32_t index) const;

    std::vector<Frame> frames_;
    Core::String name_;
    Core::SmartPointer<Renderer::ITexture> texture_;
    std::int32_t loopStartingFrame_ = 0;
    std::int32_t loopEndingFrame_ = 0;
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
};

} // namespace Engine
