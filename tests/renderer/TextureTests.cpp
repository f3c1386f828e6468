/*
 * These tests cover texture loading inside the renderer fixture's GL context. They write images
 * into a temporary folder, load them through the texture manager, and read back what was uploaded
 * with glGetTexLevelParameteriv and glGetTexImage. Several tests remove the non-power-of-two
 * extension partway through, so only later loads take the path that uploads square power-of-two
 * levels. Each load after a removal uses a new file name, because the cache would otherwise return
 * the earlier texture. The cache tests rely on the manager sharing one texture per file name while
 * any SmartPointer, including a hold, still refers to it.
 */
#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/support/ImageFiles.h"
#include "tests/renderer/RendererFixture.h"

namespace {

using namespace Renderer;
using TestSupport::MakeImage;

TEST(LevelSizes, BaseLevelAndMipChain)
{
    using Levels = std::vector<LevelSize>;
    // The arguments are width, height, non-power-of-two support, maximum size and mipmapping. Each
    // side halves with rounding down and stops at one: 75 becomes 37, then 18, 9, 4, 2, 1, while
    // 25 becomes 12, 6, 3, 1, 1.
    EXPECT_EQ(ComputeLevelSizes(300, 200, true, 16384, true),
              (Levels{{300, 200}, {150, 100}, {75, 50}, {37, 25}, {18, 12}, {9, 6}, {4, 3}, {2, 1}, {1, 1}}));
    // Without non-power-of-two support, 300 by 200 becomes a square 256 base, giving nine levels
    // down to 1 by 1.
    EXPECT_EQ(ComputeLevelSizes(300, 200, false, 16384, true),
              (Levels{{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}));
    EXPECT_EQ(ComputeLevelSizes(300, 200, false, 16384, false), (Levels{{256, 256}}));
    // The 4096 width is clamped to the 2048 maximum, the height of 64 is kept, and without
    // mipmapping only the base level is returned.
    EXPECT_EQ(ComputeLevelSizes(4096, 64, true, 2048, false), (Levels{{2048, 64}}));
    // The padded base is 2048 square, and halving from 2048 down to 1 gives 12 levels.
    EXPECT_EQ(ComputeLevelSizes(4096, 64, false, 2048, true).size(), 12u);
    EXPECT_EQ(ComputeLevelSizes(1, 1, true, 2048, true), (Levels{{1, 1}}));
}

class Texture : public RendererTests::RendererFixture {
protected:
    std::string WritePng(const std::string& name, std::int32_t width, std::int32_t height)
    {
        // Red holds x and green holds y, each cut to eight bits, so a pixel's bytes show where it
        // came from.
        return folder_.Write(name, TestSupport::EncodePng(MakeImage(width, height, [](int x, int y) {
            return PixelRGBA{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255};
        })));
    }

    // The sizes of the uploaded levels of the texture, level 0 first.
    static std::vector<LevelSize> UploadedLevels(const ITexture& texture)
    {
        // The binding stays in place after return, and later direct glGetTexImage calls on
        // GL_TEXTURE_2D rely on it.
        glBindTexture(GL_TEXTURE_2D, texture.GetID());
        std::vector<LevelSize> levels;
        for (GLint level = 0;; ++level) {
            GLint width = 0;
            GLint height = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
            // A level that was never uploaded reports width zero, which ends the walk.
            if (width == 0) {
                return levels;
            }
            levels.push_back({width, height});
        }
    }

    // FNV-1a over the bytes of every uploaded level, level 0 first.
    static std::uint64_t UploadedBytesDigest(const ITexture& texture)
    {
        std::uint64_t digest = 14695981039346656037u;
        GLint level = 0;
        for (const LevelSize& size : UploadedLevels(texture)) {
            // Four bytes per RGBA pixel. The size_t arithmetic keeps the product from overflowing
            // int for large levels.
            std::vector<std::uint8_t> bytes(std::size_t{4} * static_cast<std::size_t>(size.width) * size.height);
            // The post-increment keeps each read level in step with the order UploadedLevels
            // returned.
            glGetTexImage(GL_TEXTURE_2D, level++, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
            for (const std::uint8_t byte : bytes) {
                digest = (digest ^ byte) * 1099511628211u;
            }
        }
        return digest;
    }

    static Core::SmartPointer<ITexture> Load(const std::string& path, bool mipmapped)
    {
        // When the name is already cached, the mipmapped flag does not change the texture
        // returned, as the cache test shows.
        return GetTextureManager()->GetTexture(path.c_str(), mipmapped);
    }

    TestSupport::TemporaryFolder folder_;
};

TEST_F(Texture, MipChainWithAndWithoutNonPowerOfTwoSupport)
{
    const std::string path = WritePng("wide.png", 300, 200);
    // The context must start with the extension, or the first half of this test would check the
    // wrong path.
    ASSERT_TRUE(HasExtension("GL_ARB_texture_non_power_of_two"));
    const Core::SmartPointer<ITexture> texture = Load(path, true);
    // The reported size is the source image's, even when the uploaded levels are padded, as the
    // second load shows.
    EXPECT_EQ(texture->GetWidth(), 300);
    EXPECT_EQ(texture->GetHeight(), 200);
    EXPECT_TRUE(texture->IsMipmapped());
    EXPECT_EQ(UploadedLevels(*texture), (std::vector<LevelSize>{{300, 200},
                                                                {150, 100},
                                                                {75, 50},
                                                                {37, 25},
                                                                {18, 12},
                                                                {9, 6},
                                                                {4, 3},
                                                                {2, 1},
                                                                {1, 1}}));

    GetOGL().RemoveExtension("GL_ARB_texture_non_power_of_two");
    EXPECT_FALSE(HasExtension("GL_ARB_texture_non_power_of_two"));
    const Core::SmartPointer<ITexture> powerOfTwo = Load(WritePng("wide2.png", 300, 200), true);
    EXPECT_EQ(powerOfTwo->GetWidth(), 300);
    EXPECT_EQ(powerOfTwo->GetHeight(), 200);
    EXPECT_EQ(UploadedLevels(*powerOfTwo), (std::vector<LevelSize>{{256, 256},
                                                                   {128, 128},
                                                                   {64, 64},
                                                                   {32, 32},
                                                                   {16, 16},
                                                                   {8, 8},
                                                                   {4, 4},
                                                                   {2, 2},
                                                                   {1, 1}}));

    // A load without mipmapping uploads only level 0, already scaled to 256 square.
    const Core::SmartPointer<ITexture> single = Load(WritePng("single.png", 300, 200), false);
    EXPECT_FALSE(single->IsMipmapped());
    EXPECT_EQ(UploadedLevels(*single), (std::vector<LevelSize>{{256, 256}}));
}

TEST_F(Texture, LevelImagesAreTheScaledImage)
{
    const std::string path = folder_.Write(
        "halves.png", TestSupport::EncodePng(MakeImage(64, 64, [](int x, int) {
            return x < 32 ? PixelRGBA{255, 0, 0, 255} : PixelRGBA{0, 0, 255, 255};
        })));
    const Core::SmartPointer<ITexture> texture = Load(path, true);
    glBindTexture(GL_TEXTURE_2D, texture->GetID());
    // A 64 by 64 image halved four times gives a 4 by 4 level 4, at 4 bytes per pixel.
    std::array<std::uint8_t, 4 * 4 * 4> level4{};
    glGetTexImage(GL_TEXTURE_2D, 4, GL_RGBA, GL_UNSIGNED_BYTE, level4.data());
    EXPECT_EQ(level4[0], 255);  // left column red
    EXPECT_EQ(level4[2], 0);
    // Byte 12 is the fourth pixel of row 0, in the right half of the original image.
    EXPECT_EQ(level4[12], 0);  // right column blue
    EXPECT_EQ(level4[14], 255);
}

// The bytes of every uploaded level, pinned with and without non-power-of-two support:
// each level's picture (scaled from the one above, rows flipped, transparent pixels
// coloured after their visible neighbours) stays what it is.
TEST_F(Texture, UploadedLevelBytesStayTheSame)
{
    const std::vector<std::uint8_t> png = TestSupport::EncodePng(MakeImage(300, 200, [](int x, int y) {
        // Diagonal bands of 10 by 10 blocks are fully transparent, which exercises the colouring
        // of hidden pixels.
        const bool hole = (x / 10 + y / 10) % 3 == 0;
        return PixelRGBA{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                         static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(hole ? 0 : 255 - x % 200)};
    }));
    // Any change to scaling, row order or transparent fill alters these digests.
    EXPECT_EQ(UploadedBytesDigest(*Load(folder_.Write("pinned.png", png), true)), 10758038427676903770u);
    GetOGL().RemoveExtension("GL_ARB_texture_non_power_of_two");
    EXPECT_EQ(UploadedBytesDigest(*Load(folder_.Write("pinned2.png", png), true)), 16680593921470904700u);
}

TEST_F(Texture, SurfaceUploadScalesWhereTheDriverNeedsIt)
{
    // A raw surface file goes through the surface upload, not the level images.
    std::vector<std::uint8_t> raw{0, 0, 0, 0, 44, 1, 0, 0, 200, 0, 0, 0, 176, 4, 0, 0};
    // Pixel data for 300 by 200 four-byte pixels, all 128, is appended after the 16 leading bytes.
    raw.resize(raw.size() + 300 * 200 * 4, 128);
    const std::string path = folder_.Write("surface.raw", raw);
    EXPECT_EQ(UploadedLevels(*Load(path, false)), (std::vector<LevelSize>{{300, 200}}));

    const std::string copy = folder_.Write("surface2.raw", raw);
    GetOGL().RemoveExtension("GL_ARB_texture_non_power_of_two");
    const Core::SmartPointer<ITexture> scaled = Load(copy, false);
    EXPECT_EQ(scaled->GetWidth(), 300);
    // The reported width stays the source's, while the surface is uploaded scaled to 256 square.
    EXPECT_EQ(UploadedLevels(*scaled), (std::vector<LevelSize>{{256, 256}}));

    const Core::SmartPointer<ITexture> mipmapped = Load(folder_.Write("surface3.raw", raw), true);
    EXPECT_TRUE(mipmapped->IsMipmapped());
    EXPECT_GT(UploadedLevels(*mipmapped).size(), 1u);
}

TEST_F(Texture, MissingFileGivesTheTestPattern)
{
    const Core::SmartPointer<ITexture> texture = Load(folder_.PathOf("nowhere.png"), true);
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 256);
    // Even for a missing file, a real GL texture name is allocated.
    EXPECT_NE(texture->GetID(), 0u);
    const std::vector<LevelSize> levels = UploadedLevels(*texture);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), (LevelSize{256, 256}));
    // This read uses the binding left by UploadedLevels above.
    std::vector<std::uint8_t> pattern(256 * 256 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pattern.data());
    // Rows are laid out one after another at 256 pixels of 4 bytes each, so row 3, column 5 starts
    // at (3 × 256 + 5) × 4 = 3092.
    const std::size_t row3Column5 = (3 * 256 + 5) * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(pattern.begin() + row3Column5, pattern.begin() + row3Column5 + 4),
              (std::vector<std::uint8_t>{6, 6, 6, 255}));
}

TEST_F(Texture, CacheSharesOneTexturePerNameWhileItIsHeld)
{
    const std::string path = WritePng("a.png", 8, 8);
    TextureManager& cache = *GetTextureManager();
    Core::SmartPointer<ITexture> first = Load(path, true);
    Core::SmartPointer<ITexture> second = Load(path, false);
    EXPECT_EQ(first.Get(), second.Get());
    // The first load's mipmapped request wins for the shared texture.
    EXPECT_TRUE(second->IsMipmapped());
    EXPECT_EQ(second->GetFileName(), Core::String(path.c_str()));

    // A different spelling of the name gets its own cache entry, so two textures are cached.
    const std::string upper = folder_.Write("A.PNG", {});
    Core::SmartPointer<ITexture> other = Load(upper, false);
    EXPECT_NE(other.Get(), first.Get());
    EXPECT_EQ(cache.GetTextureCount(), 2u);

    first = nullptr;
    EXPECT_NE(cache.Find(path.c_str()), nullptr);
    second = nullptr;
    // The entry leaves the cache only when the last reference goes, so dropping first alone is not
    // enough.
    EXPECT_EQ(cache.Find(path.c_str()), nullptr);
    EXPECT_EQ(cache.GetTextureCount(), 1u);
    // After the entry is gone, loading the same path builds it again.
    EXPECT_NE(Load(path, false).Get(), nullptr);
}

// What a level switch does: the old level's images stay cached through the hold,
// the new level takes those it shares, and the rest go with the hold.
TEST_F(Texture, AHoldKeepsEveryCachedTextureUntilItGoes)
{
    TextureManager& cache = *GetTextureManager();
    const std::string shared = WritePng("shared.png", 8, 8);
    const std::string dropped = WritePng("dropped.png", 8, 8);
    Core::SmartPointer<ITexture> oldShared = Load(shared, true);
    Core::SmartPointer<ITexture> oldDropped = Load(dropped, true);
    ITexture* const sharedTexture = oldShared.Get();
    {
        // HoldAll returns a reference to every cached texture, keeping each alive for as long as
        // the vector exists.
        const std::vector<Core::SmartPointer<ITexture>> hold = cache.HoldAll();
        EXPECT_EQ(hold.size(), 2u);
        oldShared = nullptr;
        oldDropped = nullptr;
        EXPECT_NE(cache.Find(dropped.c_str()), nullptr);
        oldShared = Load(shared, true);
        // While the hold lasts, a reload gets the cached object back rather than a new one.
        EXPECT_EQ(oldShared.Get(), sharedTexture);
    }
    // When the hold goes, only textures that nothing else refers to leave the cache.
    EXPECT_EQ(cache.Find(dropped.c_str()), nullptr);
    EXPECT_EQ(cache.Find(shared.c_str()), sharedTexture);
    EXPECT_EQ(cache.GetTextureCount(), 1u);
}

TEST_F(Texture, UnloadAndReload)
{
    const Core::SmartPointer<ITexture> texture = Load(WritePng("b.png", 4, 4), false);
    const std::uint32_t name = texture->GetID();
    EXPECT_EQ(glIsTexture(name), GL_TRUE);
    // Unload deletes the GL texture but leaves the stored ID value unchanged.
    texture->Unload();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    EXPECT_EQ(texture->GetID(), name);
    texture->Reload();
    // Reload creates a live GL texture again, possibly under a different name.
    EXPECT_NE(texture->GetID(), 0u);
    EXPECT_EQ(glIsTexture(texture->GetID()), GL_TRUE);
    EXPECT_EQ(texture->GetType(), 1);
    EXPECT_EQ(texture->GetDepth(), 0);
}

} // namespace
