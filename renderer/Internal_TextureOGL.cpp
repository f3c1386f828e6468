/*
 * Turns an image file into an OpenGL 2D texture, trying its own mip chain first and a surface
 * upload with GLU second. ComputeLevelSizes gives each level's size from the base size, rounded to
 * powers of two unless non-power-of-two textures are supported, and capped at the driver's
 * maximum. Every upload runs through UploadWithNewName, which makes a fresh name and reports it to
 * the renderer's state record. Each delete is reported too. Textures register with the texture
 * manager, when there is one, after loading and unregister before deletion.
 */
#include "renderer/Internal_TextureOGL.h"

#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_Image.h"
#include "renderer/Renderer_PowerOfTwo.h"
#include "renderer/Renderer_TextureManager.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace Renderer {

namespace {

constexpr const char* kNonPowerOfTwoExtension = "GL_ARB_texture_non_power_of_two";

std::int32_t MaxTextureSize()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

// Runs the upload with an unpack alignment of 1 and a new texture name bound.
template <class UploadLevels>
GLuint UploadWithNewName(UploadLevels uploadLevels)
{
    // The caller's unpack alignment is read here and put back after the upload, so the change to
    // 1, meaning rows are read with no padding, does not leak out.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    uploadLevels();
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // The bind above bypassed the renderer, so its record of the bound texture must be dropped.
    ForgetTextureState(name);
    return name;
}

std::int32_t LevelSide(std::int32_t side, int level)
{
    // The side divided by 2 to the level, rounded down, never below 1: 640 at level 3 gives 80,
    // while 5 at level 3 gives 0.625, hence 1.
    return std::max(1, static_cast<std::int32_t>(std::floor(static_cast<float>(side) / std::ldexp(1.0f, level))));
}

} // namespace

std::vector<LevelSize> ComputeLevelSizes(std::int32_t width, std::int32_t height, bool nonPowerOfTwo,
                                         std::int32_t maxSize, bool mipmapped)
{
    LevelSize base{width, height};
    if (!nonPowerOfTwo) {
        base = {NearestPowerOfTwo(width), NearestPowerOfTwo(height)};
    }
    // The cap is applied after rounding, so a rounded side larger than maxSize is cut to maxSize.
    base = {std::min(base.width, maxSize), std::min(base.height, maxSize)};
    std::vector<LevelSize> levels{base};
    if (!mipmapped) {
        return levels;
    }
    // Every level comes from the base, not from the previous level, and the loop stops only when
    // both sides reach 1. For example 256×64 gives 9 levels: 256×64, 128×32, 64×16, 32×8, 16×4,
    // 8×2, 4×1, 2×1, 1×1.
    for (int level = 1; levels.back() != LevelSize{1, 1}; ++level) {
        levels.push_back({LevelSide(base.width, level), LevelSide(base.height, level)});
    }
    return levels;
}

TextureOGL::TextureOGL(const Core::String& fileName, bool mipmapped) : fileName_(fileName)
{
    // The texture is loaded before it is registered, so the manager only ever sees a loaded
    // texture.
    Load(fileName, mipmapped);
    if (TextureManager* manager = GetTextureManager()) {
        manager->Register(this);
    }
}

TextureOGL::~TextureOGL()
{
    if (TextureManager* manager = GetTextureManager()) {
        manager->Unregister(this);
    }
    glDeleteTextures(1, &textureName_);
    ForgetTextureState(textureName_);
}

void TextureOGL::Reload()
{
    // mipmapsRequested_ keeps the choice from the last Load, so a reload builds the same kind of
    // texture.
    Load(fileName_, mipmapsRequested_);
}

void TextureOGL::Unload()
{
    glDeleteTextures(1, &textureName_);
    ForgetTextureState(textureName_);
}

void TextureOGL::Load(const Core::String& fileName, bool mipmapped)
{
    const std::int32_t maxSize = MaxTextureSize();
    const bool nonPowerOfTwo = HasExtension(kNonPowerOfTwoExtension);
    mipmapsRequested_ = mipmapped;
    mipmapped_ = mipmapped;
    // A file LoadImageFile cannot decode falls back to a Surface built from the same file name.
    if (LoadMipChain(fileName, mipmapped, nonPowerOfTwo, maxSize)) {
        return;
    }
    Upload(Surface(fileName.ToStd()), mipmapped, nonPowerOfTwo, maxSize);
}

bool TextureOGL::LoadMipChain(const Core::String& fileName, bool mipmapped, bool nonPowerOfTwo,
                              std::int32_t maxSize)
{
    Image image;
    if (!LoadImageFile(fileName.ToStd(), image)) {
        return false;
    }
    // The recorded size is the file's own, not the size of the first uploaded level.
    width_ = image.width;
    height_ = image.height;
    // Each level is scaled from the one above rather than from the whole image: the
    // picture is the same, and resampling the whole image again for every level cost
    // most of a level's build. The decoded image itself is the first level whenever it
    // has that size, not a copy of it.
    std::vector<Core::SmartPointer<Surface>> levels;
    const Image* above = &image;
    Image scaled;
    for (const LevelSize& size : ComputeLevelSizes(image.width, image.height, nonPowerOfTwo, maxSize, mipmapped)) {
        // A level the same size as the image above it reuses that image, e.g. a 256×256 file with
        // mipmaps off uploads the decoded image itself.
        if (size.width != above->width || size.height != above->height) {
            // ScaleImage returns a new image before the assignment replaces scaled, so above may
            // point at scaled itself.
            scaled = ScaleImage(*above, size.width, size.height);
            above = &scaled;
        }
        levels.push_back(SurfaceFromImage(*above));
    }
    UploadMipChain(levels);
    return true;
}

void TextureOGL::UploadMipChain(const std::vector<Core::SmartPointer<Surface>>& levels)
{
    textureName_ = UploadWithNewName([&levels]() {
        GLint level = 0;
        for (const Core::SmartPointer<Surface>& surface : levels) {
            // Levels are numbered from 0 in the order ComputeLevelSizes gave them, all as 8-bit
            // RGBA.
            glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA, surface->GetWidth(), surface->GetHeight(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, surface->GetPixels());
        }
    });
}

void TextureOGL::Upload(const Surface& surface, bool mipmapped, bool nonPowerOfTwo, std::int32_t maxSize)
{
    depth_ = 0;
    width_ = surface.GetWidth();
    height_ = surface.GetHeight();
    const std::int32_t width = width_;
    const std::int32_t height = height_;
    textureName_ = UploadWithNewName([&surface, mipmapped, nonPowerOfTwo, maxSize, width, height]() {
        if (mipmapped) {
            // gluBuild2DMipmaps does its own rescaling and builds the whole chain, so the size
            // checks below apply only without mipmaps.
            gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, surface.GetPixels());
            return;
        }
        const bool tooLarge = width > maxSize || height > maxSize;
        const bool needsPowerOfTwo = !nonPowerOfTwo && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height));
        if (!tooLarge && !needsPowerOfTwo) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface.GetPixels());
            return;
        }
        // false here asks for power-of-two sides even when the extension is present, which is
        // reached only when the image is too large.
        const LevelSize target = ComputeLevelSizes(width, height, false, maxSize, false).front();
        // Four bytes per RGBA texel, multiplied in size_t so the product cannot overflow int, e.g.
        // 1024×512 needs 2 097 152 bytes.
        std::vector<std::uint8_t> scaled(std::size_t{4} * static_cast<std::size_t>(target.width) * target.height);
        gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, surface.GetPixels(), target.width, target.height,
                      GL_UNSIGNED_BYTE, scaled.data());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     scaled.data());
    });
}

} // namespace Renderer
