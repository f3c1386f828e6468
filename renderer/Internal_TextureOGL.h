#pragma once

#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Surface.h"

#include <cstdint>
#include <vector>

namespace Renderer {

struct LevelSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const LevelSize&) const = default;
};

// The sizes of the uploaded levels of a width x height image: the base level is the
// image size (each side its nearest power of two without non-power-of-two support),
// each side cut to maxSize; with mipmaps, halved levels follow down to 1 x 1.
std::vector<LevelSize> ComputeLevelSizes(std::int32_t width, std::int32_t height, bool nonPowerOfTwo,
                                         std::int32_t maxSize, bool mipmapped);

// The OpenGL texture of an image file.
class TextureOGL : public ITexture {
public:
    // Loads the file and enters the texture in the texture cache's list.
    TextureOGL(const Core::String& fileName, bool mipmapped);
    // Leaves the cache and deletes the OpenGL texture.
    ~TextureOGL() override;

    std::int32_t GetWidth() const override { return width_; }
    std::int32_t GetHeight() const override { return height_; }
    std::int32_t GetDepth() const override { return depth_; }
    std::int32_t GetType() const override { return 1; }
    std::uint32_t GetID() const override { return textureName_; }
    // Loads the file again into a new texture name; the previous name is not deleted.
    void Reload() override;
    // Deletes the OpenGL texture; the name stays stored.
    void Unload() override;
    bool IsMipmapped() const override { return mipmapped_; }
    const Core::String& GetFileName() const override { return fileName_; }
    bool IsMipmapRequested() const { return mipmapsRequested_; }

private:
    // The object's Load from a file stream stays as it is beside this one.
    using ITexture::Load;
    void Load(const Core::String& fileName, bool mipmapped);
    // Decodes a .png, .bmp or .jpg file and uploads its levels, each scaled from the one
    // above; false when it cannot.
    bool LoadMipChain(const Core::String& fileName, bool mipmapped, bool nonPowerOfTwo, std::int32_t maxSize);
    void UploadMipChain(const std::vector<Core::SmartPointer<Surface>>& levels);
    // Uploads a surface, scaling it where the driver needs a smaller or power-of-two image.
    void Upload(const Surface& surface, bool mipmapped, bool nonPowerOfTwo, std::int32_t maxSize);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t textureName_ = 0;
    std::int32_t depth_ = 0;
    Core::String fileName_;
    bool mipmapsRequested_ = false;
    bool mipmapped_ = false;
};

} // namespace Renderer
