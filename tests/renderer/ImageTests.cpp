/*
 * Checks how image files become renderer surfaces: the extension test, decoding of PNG, BMP and
 * JPEG bytes into an Image, and Surfaces built from an image or loaded from a path. SurfacePixel
 * reads one tightly packed RGBA pixel, SurfaceOfRow turns one row of pixels into a surface, and
 * RawSurfaceFile writes the header-and-pixels layout that paths without an image extension are
 * read as. The tests expect bottom-up surface rows and transparent pixels recoloured from visible
 * neighbours. They also expect a 256 by 256 test pattern whenever a file cannot be read or its
 * header is outside the limits.
 */
#include "renderer/Renderer_Image.h"
#include "renderer/Renderer_Surface.h"
#include "tests/support/ImageFiles.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using Renderer::PixelRGBA;
using TestSupport::MakeImage;

constexpr PixelRGBA kRed{255, 0, 0, 255};
constexpr PixelRGBA kBlue{0, 0, 255, 255};
// Fully transparent white, so a corrected pixel shows whether its colour came from a neighbour.
constexpr PixelRGBA kClearWhite{255, 255, 255, 0};

PixelRGBA SurfacePixel(const Renderer::Surface& surface, std::int32_t x, std::int32_t row)
{
    // With width 2, pixel (1, 1) starts at (1 * 2 + 1) * 4 = byte 12.
    const std::uint8_t* pixel = surface.GetPixels() + (row * surface.GetWidth() + x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// The surface made from a one-row image of the pixels.
Core::SmartPointer<Renderer::Surface> SurfaceOfRow(std::vector<PixelRGBA> row)
{
    return Renderer::SurfaceFromImage(
        MakeImage(static_cast<std::int32_t>(row.size()), 1, [&row](int x, int) { return row[x]; }));
}

TEST(Image, ExtensionTestIgnoresCase)
{
    // A folder part before the name is allowed and the suffix matches in any letter case; .jpeg
    // and .tga are refused, as is a bare name with no dot.
    EXPECT_TRUE(Renderer::HasImageExtension("a\\b.png"));
    EXPECT_TRUE(Renderer::HasImageExtension("B.PNG"));
    EXPECT_TRUE(Renderer::HasImageExtension("c.Bmp"));
    EXPECT_TRUE(Renderer::HasImageExtension("d.jpg"));
    EXPECT_FALSE(Renderer::HasImageExtension("e.jpeg"));
    EXPECT_FALSE(Renderer::HasImageExtension("f.tga"));
    EXPECT_FALSE(Renderer::HasImageExtension("png"));
}

TEST(Image, TransparentPixelsTakeTheMeanColourOfVisibleNeighbours)
{
    // The transparent pixel keeps alpha 0 but takes its visible neighbour's colour, and a PNG read
    // through a path must be corrected the same way.
    const auto redBesideClear = SurfaceOfRow({kRed, kClearWhite});
    EXPECT_EQ(SurfacePixel(*redBesideClear, 0, 0), kRed);
    EXPECT_EQ(SurfacePixel(*redBesideClear, 1, 0), (PixelRGBA{255, 0, 0, 0}));
    const TestSupport::TemporaryFolder folder;
    const Renderer::Surface fromFile(folder.Write(
        "pair.png", TestSupport::EncodePng(MakeImage(2, 1, [](int x, int) { return x == 0 ? kRed : kClearWhite; }))));
    EXPECT_EQ(SurfacePixel(fromFile, 0, 0), kRed);
    EXPECT_EQ(SurfacePixel(fromFile, 1, 0), (PixelRGBA{255, 0, 0, 0}));

    const auto between = SurfaceOfRow({kRed, kClearWhite, kBlue});
    // The mean is an integer one: (255 + 0) / 2 gives 127 for both red and blue.
    EXPECT_EQ(SurfacePixel(*between, 1, 0), (PixelRGBA{127, 0, 127, 0}));

    // With no visible neighbour the pixel keeps its own colour.
    const auto alone = SurfaceOfRow({{10, 20, 30, 0}});
    EXPECT_EQ(SurfacePixel(*alone, 0, 0), (PixelRGBA{10, 20, 30, 0}));

    // Alpha 1 is visible: never corrected, and it colours its transparent neighbour.
    const auto faint = SurfaceOfRow({{0, 200, 0, 1}, {9, 9, 9, 0}});
    EXPECT_EQ(SurfacePixel(*faint, 0, 0), (PixelRGBA{0, 200, 0, 1}));
    EXPECT_EQ(SurfacePixel(*faint, 1, 0), (PixelRGBA{0, 200, 0, 0}));

    // Corrections read the image as decoded: two transparent pixels do not feed each other.
    const auto chain = SurfaceOfRow({kRed, kClearWhite, kClearWhite});
    // Had corrections fed forward, pixel 2 would have turned red with alpha 0.
    EXPECT_EQ(SurfacePixel(*chain, 2, 0), kClearWhite);
}

TEST(Image, SurfaceRowsStartAtTheBottomOfTheImage)
{
    const std::uint8_t shades[] = {10, 20, 30};
    // Image row 0 has shade 10 and row 2 shade 30; surface row 0 holds the image's last row, so
    // the order reverses.
    const auto surface =
        Renderer::SurfaceFromImage(MakeImage(2, 3, [&](int, int y) { return PixelRGBA{shades[y], 0, 0, 255}; }));
    // Width times four bytes: 2 * 4 = 8, with no row padding.
    EXPECT_EQ(surface->GetPitch(), 8);
    EXPECT_EQ(SurfacePixel(*surface, 0, 0).r, 30);
    EXPECT_EQ(SurfacePixel(*surface, 1, 1).r, 20);
    EXPECT_EQ(SurfacePixel(*surface, 0, 2).r, 10);
}

TEST(Image, PngBmpAndJpgFilesDecode)
{
    const TestSupport::TemporaryFolder folder;
    // Top half red, bottom half green: halves of 16 rows keep the JPG's colour blocks apart.
    const auto image = MakeImage(32, 32, [](int, int y) { return y < 16 ? PixelRGBA{200, 0, 0, 255} : PixelRGBA{0, 200, 0, 255}; });
    // PNG and BMP are lossless and must match exactly, while the JPEG may be 8 levels off; the
    // upper-case BMP name also exercises the extension check.
    const struct {
        std::string name;
        std::vector<std::uint8_t> bytes;
        int tolerance;
    } files[] = {{"a.png", TestSupport::EncodePng(image), 0},
                 {"b.BMP", TestSupport::EncodeBmp(image), 0},
                 {"c.jpg", TestSupport::EncodeJpg(image), 8}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const Renderer::Surface surface(folder.Write(file.name, file.bytes));
        ASSERT_EQ(surface.GetWidth(), 32);
        ASSERT_EQ(surface.GetHeight(), 32);
        // Surface row 31 is the image's top row, which is red, and row 0 its bottom, which is
        // green.
        const PixelRGBA top = SurfacePixel(surface, 3, 31);
        const PixelRGBA bottom = SurfacePixel(surface, 3, 0);
        EXPECT_NEAR(top.r, 200, file.tolerance);
        EXPECT_NEAR(top.g, 0, file.tolerance);
        EXPECT_NEAR(bottom.r, 0, file.tolerance);
        EXPECT_NEAR(bottom.g, 200, file.tolerance);
        EXPECT_EQ(top.a, 255);
    }
}

TEST(Image, UnreadableFilesGiveTheTestPattern)
{
    const TestSupport::TemporaryFolder folder;
    const auto png = TestSupport::EncodePng(MakeImage(2, 2, [](int, int) { return kRed; }));
    // Four failures: a path to nothing, an empty path, a non-image extension whose bytes form no
    // valid raw header, and a PNG signature followed by junk.
    const std::string names[] = {
        folder.PathOf("missing.png"),
        "",
        folder.Write("image.tga", png),  // a PNG under another name is read as a raw surface file
        folder.Write("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3}),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Renderer::Surface surface(name);
        ASSERT_EQ(surface.GetWidth(), 256);
        ASSERT_EQ(surface.GetHeight(), 256);
        // Two fixed pixels identify the pattern, since its size alone would match a real 256 by
        // 256 file.
        EXPECT_EQ(SurfacePixel(surface, 5, 3), (PixelRGBA{6, 6, 6, 255}));
        EXPECT_EQ(SurfacePixel(surface, 255, 0), (PixelRGBA{255, 255, 255, 255}));
    }
}

// Four 32-bit little-endian words (format, width, height and a pitch of width * 4), then
// pixelBytes bytes counting 1, 2, 3 and on; width 2 is written as 2, 0, 0, 0.
std::vector<std::uint8_t> RawSurfaceFile(std::int32_t format, std::int32_t width, std::int32_t height,
                                         std::size_t pixelBytes)
{
    std::vector<std::uint8_t> bytes;
    for (const std::int32_t word : {format, width, height, width * 4}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(word) >> shift));
        }
    }
    for (std::size_t index = 0; index < pixelBytes; ++index) {
        bytes.push_back(static_cast<std::uint8_t>(index + 1));
    }
    return bytes;
}

TEST(Image, RawSurfaceFilesAreReadAndShortOnesPaddedWithZero)
{
    const TestSupport::TemporaryFolder folder;
    const Renderer::Surface whole(folder.Write("whole.raw", RawSurfaceFile(7, 2, 2, 16)));
    EXPECT_EQ(whole.GetFormat(), 7);
    EXPECT_EQ(whole.GetWidth(), 2);
    // Pixel (1, 1) starts at byte 12 of the pixel data, which holds the values 13 to 16.
    EXPECT_EQ(SurfacePixel(whole, 1, 1), (PixelRGBA{13, 14, 15, 16}));

    // Only 6 of 16 pixel bytes exist: pixel (1, 0) gets bytes 5 and 6, then zeros, and pixel (1,
    // 1) is all zero.
    const Renderer::Surface shortFile(folder.Write("short.raw", RawSurfaceFile(0, 2, 2, 6)));
    EXPECT_EQ(SurfacePixel(shortFile, 1, 0), (PixelRGBA{5, 6, 0, 0}));
    EXPECT_EQ(SurfacePixel(shortFile, 1, 1), (PixelRGBA{}));
}

TEST(Image, RawSurfaceHeadersOutsideTheLimitsGiveTheTestPattern)
{
    const TestSupport::TemporaryFolder folder;
    // Zero or negative sides, sides whose product overflows 32 bits, and a 16384 square are each
    // expected to give the pattern.
    const std::int32_t sizes[][2] = {{0, 4}, {-1, 4}, {4, -8}, {100000, 100000}, {16384, 16384}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        // Each file holds only 4 pixel bytes, but short data is padded rather than refused, so the
        // pattern here comes from the header.
        const Renderer::Surface surface(folder.Write("bad.raw", RawSurfaceFile(0, size[0], size[1], 4)));
        EXPECT_EQ(surface.GetWidth(), 256);
    }
}

// stb_image reads these formats too; the engine takes only PNG, BMP and JPEG, known
// by their signatures, whatever the file is named.
TEST(Image, OtherFormatsThatTheDecoderKnowsAreRefused)
{
    const std::vector<std::uint8_t> pnm = {'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 255, 0, 0};
    const std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255};
    for (const auto& bytes : {pnm, tga}) {
        int width = 0;
        int height = 0;
        int channels = 0;
        // stb_image accepts these bytes, so the refusal below comes from the engine's own format
        // check.
        ASSERT_NE(stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels), 0);
        Renderer::Image decoded;
        EXPECT_FALSE(Renderer::DecodeImage(bytes.data(), bytes.size(), decoded));
        const TestSupport::TemporaryFolder folder;
        // Even named .png, the file gives the pattern: the name does not override the signature
        // check.
        const Renderer::Surface surface(folder.Write("other.png", bytes));
        EXPECT_EQ(surface.GetWidth(), 256); // the test pattern
    }
}

// A PNG chunk that claims more bytes than the file holds would make the decoder grow
// its buffer to that length before finding the data missing.
TEST(Image, PngWhoseChunkOutrunsTheFileIsRefused)
{
    std::vector<std::uint8_t> png = TestSupport::EncodePng(MakeImage(2, 2, [](int, int) { return kRed; }));
    Renderer::Image decoded;
    ASSERT_TRUE(Renderer::DecodeImage(png.data(), png.size(), decoded));
    // 8 signature bytes, then IHDR's 4-byte length, 4-byte type, 13 data bytes and 4-byte CRC, so
    // byte 33 starts the next chunk's big-endian length.
    const std::size_t afterHeader = 8 + 12 + 13;
    // Its two high bytes now make the claimed length at least 0x7FFF0000, far beyond the file's
    // size.
    png[afterHeader] = 0x7F;
    png[afterHeader + 1] = 0xFF;
    EXPECT_FALSE(Renderer::DecodeImage(png.data(), png.size(), decoded));
}

// Every truncation of a valid file and a bounded run of random byte changes: the
// decoder either fails or gives an image within the limits, and never crashes.
TEST(Image, DecoderSurvivesTruncatedAndCorruptedFiles)
{
    const auto image =
        MakeImage(24, 17, [](int x, int y) { return PixelRGBA{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 15), 99, static_cast<std::uint8_t>(x * y)}; });
    const std::vector<std::uint8_t> files[] = {TestSupport::EncodePng(image), TestSupport::EncodeBmp(image),
                                               TestSupport::EncodeJpg(image)};
    // A decoded image must have a width from 1 to kMaxImageSide and exactly four bytes for each
    // pixel.
    const auto check = [](const std::vector<std::uint8_t>& bytes) {
        Renderer::Image decoded;
        if (Renderer::DecodeImage(bytes.data(), bytes.size(), decoded)) {
            ASSERT_GT(decoded.width, 0);
            ASSERT_LE(decoded.width, Renderer::kMaxImageSide);
            ASSERT_EQ(decoded.pixels.size(), std::size_t{4} * decoded.width * decoded.height);
        }
    };
    for (const auto& file : files) {
        // Every prefix, from empty to one byte short of the whole file.
        for (std::size_t length = 0; length < file.size(); ++length) {
            check(std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
        }
    }
    // A fixed seed makes the same corrupted inputs on each run.
    std::mt19937 random(20261214);
    for (int round = 0; round < 3000; ++round) {
        // round % 3 cycles PNG, BMP and JPEG, and each round changes 1 to 8 random bytes of a
        // fresh copy.
        std::vector<std::uint8_t> bytes = files[round % 3];
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int change = 0; change < changes; ++change) {
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        check(bytes);
    }
    // A null pointer of length zero must fail; make_unique only supplies an Image to bind the
    // reference.
    EXPECT_FALSE(Renderer::DecodeImage(nullptr, 0, *std::make_unique<Renderer::Image>()));
}

} // namespace
