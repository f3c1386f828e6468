/*
 * Tests icon decoding with files built in memory from bitmap and PNG entries, plus loading from
 * paths that cannot be read. Each successful decode is checked by its size and two corner pixels
 * through ExpectPicture. Each damaged file is made by editing a few bytes of a good one, so only
 * one field is wrong.
 */
#include "pal/PAL_IconFile.h"
#include "tests/pal/IconTestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using TestTools::IconEntry;
using TestTools::MakeBitmap;
using TestTools::MakeIcon;
using TestTools::MakePng;
using TestTools::TestPicture;

const TestPicture kSmallPicture{16, 16, 0x11223344, 0xAABBCCDD};
const TestPicture kLargePicture{32, 32, 0x55667788, 0x99000011};

// Packs a row-major RGBA pixel with red highest, matching TestPicture colors; x 1, y 0 at width 16
// reads bytes 4 to 7.
std::uint32_t PixelAt(const PAL::IconImage& image, int x, int y)
{
    const std::uint8_t* pixel = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return static_cast<std::uint32_t>(pixel[0]) << 24 | static_cast<std::uint32_t>(pixel[1]) << 16 |
           static_cast<std::uint32_t>(pixel[2]) << 8 | pixel[3];
}

void ExpectPicture(const PAL::IconImage& image, const TestPicture& picture)
{
    EXPECT_EQ(image.width, picture.width);
    EXPECT_EQ(image.height, picture.height);
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(picture.width * picture.height * 4));
    EXPECT_EQ(PixelAt(image, 0, 0), picture.topLeft);
    EXPECT_EQ(PixelAt(image, picture.width - 1, picture.height - 1), picture.fill);
}

} // namespace

TEST(IconFile, DecodesTheLargestEntryOfEitherKind)
{
    struct Case {
        const char* name;
        TestTools::Bytes icon;
        TestPicture expected;
    };
    // In the both case the 32 x 32 PNG must win over the 16 x 16 bitmap, whatever its kind.
    const std::array<Case, 3> cases = {{
        {"bitmap", MakeIcon({{16, 16, MakeBitmap(kSmallPicture)}}), kSmallPicture},
        {"png", MakeIcon({{32, 32, MakePng(kLargePicture)}}), kLargePicture},
        {"both", MakeIcon({{16, 16, MakeBitmap(kSmallPicture)}, {32, 32, MakePng(kLargePicture)}}), kLargePicture},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PAL::IconImage image;
        ASSERT_TRUE(PAL::DecodeIcon(c.icon.data(), c.icon.size(), image));
        ExpectPicture(image, c.expected);
    }
}

TEST(IconFile, SkipsAnEntryThatDoesNotDecode)
{
    TestTools::Bytes brokenPng = MakePng(kLargePicture);
    // Cut to 20 bytes, the PNG cannot decode, so the smaller bitmap entry must be used instead.
    brokenPng.resize(20);
    const TestTools::Bytes icon = MakeIcon({{32, 32, brokenPng}, {16, 16, MakeBitmap(kSmallPicture)}});
    PAL::IconImage image;
    ASSERT_TRUE(PAL::DecodeIcon(icon.data(), icon.size(), image));
    ExpectPicture(image, kSmallPicture);
}

TEST(IconFile, RejectsDamagedOrUnsupportedFiles)
{
    const TestTools::Bytes good = MakeIcon({{16, 16, MakeBitmap(kSmallPicture)}});
    TestTools::Bytes truncated(good.begin(), good.end() - 100);
    TestTools::Bytes wrongType = good;
    // Type 2 in the header marks a cursor.
    wrongType[2] = 2;
    TestTools::Bytes offsetPastEnd = good;
    // Entries follow the 6-byte header, and each entry's little-endian image offset starts at its
    // byte 12.
    offsetPastEnd[6 + 12] = 0xFF;
    offsetPastEnd[6 + 15] = 0x7F;
    TestTools::Bytes countPastEnd = good;
    // 200 entries are claimed, but the file ends after the first.
    countPastEnd[4] = 200;
    countPastEnd.resize(6 + 16);
    // A PNG header that asks for 16384 x 16384 pixels (1 GiB) in a file of a few bytes.
    TestTools::Bytes hugePng = MakePng(kSmallPicture);
    for (std::size_t side : {16u, 20u}) {
        // Width and height are big-endian at bytes 16 and 20; their two low bytes become 0x40
        // 0x00.
        hugePng[side + 2] = 0x40;
        hugePng[side + 3] = 0x00;
    }
    // An entry size of 0 stands for 256 in the icon format, so only the image's own width of 257
    // is too large.
    const TestPicture tooWide{257, 1, 0x11223344, 0x11223344};
    // A chunk after the header that claims 2 GiB: the decoder would grow its buffer to that.
    TestTools::Bytes hugeChunk = MakePng(kSmallPicture);
    // 8 signature bytes, 12 bytes of the header chunk's length, type and CRC, and its 13 data
    // bytes: 33 is where the next chunk's length begins.
    const std::size_t afterHeader = 8 + 12 + 13;
    hugeChunk[afterHeader] = 0x7F;
    hugeChunk[afterHeader + 1] = 0xFF;
    // The same chunk cut after its length and type, in an entry that ends there.
    const TestTools::Bytes cutChunk(hugeChunk.begin(), hugeChunk.begin() + afterHeader + 8);
    struct Case {
        const char* name;
        TestTools::Bytes icon;
    };
    const std::array<Case, 12> cases = {{
        {"empty", {}},
        {"truncated", truncated},
        {"cursor type", wrongType},
        {"offset past end", offsetPastEnd},
        {"count past end", countPastEnd},
        {"24-bit bitmap", MakeIcon({{16, 16, MakeBitmap(kSmallPicture, 24)}})},
        {"no entries", MakeIcon({})},
        {"png of 16384 x 16384", MakeIcon({{0, 0, hugePng}})},
        {"png wider than 256", MakeIcon({{0, 1, MakePng(tooWide)}})},
        {"bitmap wider than 256", MakeIcon({{0, 1, MakeBitmap(tooWide)}})},
        {"png chunk longer than the file", MakeIcon({{16, 16, hugeChunk}})},
        {"png cut inside a chunk's length and type", MakeIcon({{16, 16, cutChunk}})},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PAL::IconImage image;
        EXPECT_FALSE(PAL::DecodeIcon(c.icon.data(), c.icon.size(), image));
    }
}

TEST(IconFile, AFileThatCannotBeReadLoadsNothing)
{
    // A folder opens like a file and fails at the first read.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quivala-icon-" + std::to_string(getpid()) + ".ico");
    std::filesystem::create_directory(folder);
    for (const std::string& path : {std::string("/no/such/folder/GameIcon.ico"), folder.string()}) {
        SCOPED_TRACE(path);
        PAL::IconImage image;
        EXPECT_FALSE(PAL::LoadIconFile(path, image));
    }
    std::filesystem::remove(folder);
}
