/*
 * Turns an image path or a texture, a grid size and a delay list into frame records and one engine
 * animation, all built by Build when a constructor runs. Name and loop frames are kept in the
 * definition's own fields and also passed to the engine animation when it exists. The getters
 * prefer the engine animation's values and fall back to those fields, or to 0, when there is none.
 */
#include "zorvex/Zorvex_SpriteAnimation.h"

#include "renderer/Renderer_TextureManager.h"

#include <algorithm>

namespace Zorvex {

namespace {

// The cached texture of the path, mipmapped; null while no renderer exists.
Core::SmartPointer<Renderer::ITexture> LoadTexture(const Core::String& imagePath)
{
    Renderer::TextureManager* textures = Renderer::GetTextureManager();
    return textures != nullptr ? textures->GetTexture(imagePath, true) : nullptr;
}

// Negative frame counts are clamped to 0 before the size_t cast, so frameCount -1 gives an empty
// list rather than a huge allocation; frameCount 3 with delay 0.1 gives {0.1, 0.1, 0.1}.
std::vector<float> SameDelays(std::int32_t frameCount, float delay)
{
    return std::vector<float>(static_cast<std::size_t>(std::max(frameCount, 0)), delay);
}

} // namespace

SpriteAnimation::SpriteAnimation(const Core::String& imagePath, std::int32_t columns, std::int32_t rows,
                                 const std::vector<float>& delays)
{
    BuildFromPath(imagePath, columns, rows, delays);
}

SpriteAnimation::SpriteAnimation(const Core::String& imagePath, std::int32_t columns, std::int32_t rows,
                                 std::int32_t frameCount, float delay)
    : SpriteAnimation(imagePath, columns, rows, SameDelays(frameCount, delay))
{
}

SpriteAnimation::SpriteAnimation(const Core::SmartPointer<Renderer::ITexture>& texture, std::int32_t columns,
                                 std::int32_t rows, std::int32_t frameCount, float delay)
{
    // Uses the given texture directly, with no cache lookup; a null texture still builds an engine
    // animation, with 0 x 0 frames and an empty file name.
    Build(texture, columns, rows, SameDelays(frameCount, delay));
}

void SpriteAnimation::BuildFromPath(const Core::String& imagePath, std::int32_t columns, std::int32_t rows,
                                    const std::vector<float>& delays)
{
    Build(LoadTexture(imagePath), columns, rows, delays);
}

void SpriteAnimation::Build(const Core::SmartPointer<Renderer::ITexture>& texture, std::int32_t columns,
                            std::int32_t rows, const std::vector<float>& delays)
{
    // A grid of no columns or rows would divide by zero: it counts as one cell wide or high.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // Integer division drops the remainder: a 256-pixel-wide texture in 3 columns gives 85-pixel
    // frames and leaves 1 pixel unused.
    frameWidth_ = texture ? texture->GetWidth() / columns : 0;
    frameHeight_ = texture ? texture->GetHeight() / rows : 0;
    imageFileName_ = texture ? texture->GetFileName() : Core::String();
    // Cleared so the frame list holds only this build's frames.
    frames_.clear();
    for (std::size_t k = 0; k < delays.size(); ++k) {
        const auto cell = static_cast<std::int32_t>(k);
        // Row-major walk over the grid: with 4 columns, k = 5 gives column 1, row 1. The frame
        // count comes from the delay list, not from columns x rows.
        frames_.push_back({cell % columns, cell / columns, delays[k]});
    }
    engineAnimation_ = QEL_NEW Engine::SpriteAnimation(texture, frameWidth_, frameHeight_, frames_);
}

void SpriteAnimation::SetName(const Core::String& name)
{
    name_ = name;
    if (engineAnimation_) {
        engineAnimation_->SetName(name);
    }
}

Core::String SpriteAnimation::GetName() const
{
    return engineAnimation_ ? engineAnimation_->GetName() : name_;
}

std::int32_t SpriteAnimation::GetFrameWidth() const
{
    return engineAnimation_ ? engineAnimation_->GetFrameWidth() : 0;
}

std::int32_t SpriteAnimation::GetFrameHeight() const
{
    return engineAnimation_ ? engineAnimation_->GetFrameHeight() : 0;
}

std::int32_t SpriteAnimation::GetFramesCount() const
{
    return engineAnimation_ ? static_cast<std::int32_t>(engineAnimation_->GetFramesCount()) : 0;
}

float SpriteAnimation::GetFrameDelay(std::int32_t index) const
{
    // A negative index is turned away before the unsigned cast, where -1 would wrap to 4294967295.
    if (!engineAnimation_ || index < 0) {
        return 0.0f;
    }
    return engineAnimation_->GetFrame(static_cast<std::uint32_t>(index)).delay;
}

void SpriteAnimation::SetLoopStartingFrame(std::int32_t index)
{
    // Stored as well, so the empty definition still reports the last value set.
    loopStartingFrame_ = index;
    if (engineAnimation_) {
        engineAnimation_->SetLoopStartingFrame(index);
    }
}

void SpriteAnimation::SetLoopEndingFrame(std::int32_t index)
{
    loopEndingFrame_ = index;
    if (engineAnimation_) {
        engineAnimation_->SetLoopEndingFrame(index);
    }
}

std::int32_t SpriteAnimation::GetLoopStartingFrame() const
{
    return engineAnimation_ ? engineAnimation_->GetLoopStartingFrame() : loopStartingFrame_;
}

std::int32_t SpriteAnimation::GetLoopEndingFrame() const
{
    return engineAnimation_ ? engineAnimation_->GetLoopEndingFrame() : loopEndingFrame_;
}

} // namespace Zorvex
