/*
 * Holds one sprite animation's frames, loop range, cell size and texture, and streams them through
 * Core::File. Save writes the texture only as a bare file name. Load reads the fields back in the
 * same order and then looks the image up again in the rendering application's current directory,
 * but only when the stream reported no error. Playback reads the loop ends through a clamp, so
 * stored values outside the frames stay as they were.
 */
#include "engine/Engine_SpriteAnimation.h"

#include "app/Engine_RenderingApplication.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "pal/PAL_Path.h"
#include "renderer/Renderer_TextureManager.h"

#include <algorithm>

namespace Engine {

QEL_REGISTER_CLASS(SpriteAnimation, "Engine::SpriteAnimation")

namespace {

// One saved frame is the column and row as 4-byte integers and the delay as a 4-byte float; this
// size is passed to ReadCount with the count.
constexpr std::uint32_t kFrameBytes = 12;

Core::String TextureFileName(const Core::SmartPointer<Renderer::ITexture>& texture)
{
    // Only the name after the folder is saved, because Load rebuilds the folder from the current
    // directory.
    return texture ? Core::String(PAL::GetFileNamePart(texture->GetFileName().ToStd())) : Core::String();
}

// A stream names the image by its bare file name; whatever folder a damaged or hostile
// stream puts before it is cut off, and "." or ".." name no image, so the name cannot
// reach outside the current directory.
Core::String ContainedFileName(const Core::String& storedName)
{
    const std::string name = PAL::GetFileNamePart(storedName.ToStd());
    return name == "." || name == ".." ? Core::String() : Core::String(name);
}

Core::SmartPointer<Renderer::ITexture> TextureFromCurrentDirectory(const Core::String& storedName)
{
    Renderer::TextureManager* textures = Renderer::GetTextureManager();
    const Core::String fileName = ContainedFileName(storedName);
    if (fileName.empty() || textures == nullptr) {
        return nullptr;
    }
    const RenderingApplication* application = GetRenderingApplication();
    const Core::String folder = application != nullptr ? application->GetCurrentDirectory() : std::string();
    // For a stored "art/hero.png" this asks for the current directory plus "\hero.png". Without a
    // rendering application the folder is empty, so the path starts with the backslash.
    return textures->GetTexture(folder + "\\" + fileName, true);
}

} // namespace

SpriteAnimation::SpriteAnimation(const Core::SmartPointer<Renderer::ITexture>& texture, std::int32_t frameWidth,
                                 std::int32_t frameHeight, const std::vector<Frame>& frames)
    : frames_(frames),
      texture_(texture),
      loopEndingFrame_(frames.empty() ? 0 : static_cast<std::int32_t>(frames.size()) - 1),
      frameWidth_(frameWidth),
      frameHeight_(frameHeight)
{
}

SpriteAnimation::Frame SpriteAnimation::GetFrame(std::uint32_t index) const
{
    return index < frames_.size() ? frames_[index] : Frame();
}

std::uint32_t SpriteAnimation::ClampToFrames(std::int32_t index) const
{
    // With 3 frames, -1 gives 0 and 5 gives 2; with no frames, last is 0.
    const std::int32_t last = std::max(static_cast<std::int32_t>(frames_.size()) - 1, 0);
    return static_cast<std::uint32_t>(std::clamp(index, 0, last));
}

std::uint32_t SpriteAnimation::GetPlayedLoopStart() const
{
    return ClampToFrames(loopStartingFrame_);
}

std::uint32_t SpriteAnimation::GetPlayedLoopEnd() const
{
    return ClampToFrames(loopEndingFrame_);
}

void SpriteAnimation::Save(Core::File& file)
{
    file << static_cast<std::int32_t>(frames_.size());
    for (const Frame& frame : frames_) {
        file << frame.column << frame.row << frame.delay;
    }
    file << name_ << TextureFileName(texture_);
    file << loopStartingFrame_ << loopEndingFrame_ << frameWidth_ << frameHeight_;
}

void SpriteAnimation::Load(Core::File& file)
{
    std::int32_t count = 0;
    file.ReadCount(count, kFrameBytes);
    for (std::int32_t index = 0; index < count; ++index) {
        Frame frame;
        file >> frame.column >> frame.row >> frame.delay;
        frames_.push_back(frame);
    }
    Core::String fileName;
    file >> name_ >> fileName;
    file >> loopStartingFrame_ >> loopEndingFrame_ >> frameWidth_ >> frameHeight_;
    if (!file.HasError()) {
        texture_ = TextureFromCurrentDirectory(fileName);
    }
}

} // namespace Engine
