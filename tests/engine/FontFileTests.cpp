/*
 * Tests the font file codec by building byte layouts directly and by round trips. EncodeFontFile
 * writes metrics with a name and DecodeFontFile reads bytes into metrics; re-encoding the decoded
 * metrics with the same name lets whole files be compared byte for byte. The assumed layout is a
 * 32-bit name length, two bytes per name unit, a 32-byte header of 4-byte fields, then 34-byte
 * glyph records of a 2-byte code and eight 4-byte fields. Bad input must leave metrics equal to
 * default ones, and a short file keeps only the fields it holds whole.
 */
#include "engine/Engine_FontFile.h"
#include "tests/engine/FontTestFiles.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Engine::FontMetrics;

const std::u16string kName = u"Quill";

void PutInt32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    // Little-endian order: byte k takes bits 8k to 8k + 7.
    for (std::size_t k = 0; k < 4; ++k) {
        bytes[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

Bytes Decoded(const Bytes& bytes, std::size_t size, const std::u16string& name = kName)
{
    FontMetrics metrics;
    Engine::DecodeFontFile(bytes.data(), size, metrics);
    return Engine::EncodeFontFile(metrics, name);
}

bool IsZero(const FontMetrics& metrics)
{
    // Compares through the encoder, with an empty name on both sides, so every header and glyph
    // field is checked without naming each one.
    return Engine::EncodeFontFile(metrics, u"") == Engine::EncodeFontFile(FontMetrics(), u"");
}

// The end of the field that holds byte `offset` of a file whose name has nameLength units.
std::size_t FieldEnd(std::size_t offset, std::size_t nameLength)
{
    const std::size_t headerStart = 4 + 2 * nameLength;
    if (offset < headerStart) {
        // The name length field ends at 4 and the name ends at headerStart.
        return offset < 4 ? 4 : headerStart;
    }
    const std::size_t inHeader = offset - headerStart;
    if (inHeader < 32) {
        return headerStart + (inHeader / 4 + 1) * 4;
    }
    // For a 5-unit name, headerStart is 14 and the records start at 46. Offset 50 lies 4 bytes
    // into the first record, past its 2-byte code, so its field ends at 52.
    const std::size_t recordStart = offset - (inHeader - 32) % 34;
    const std::size_t inRecord = offset - recordStart;
    return inRecord < 2 ? recordStart + 2 : recordStart + 2 + ((inRecord - 2) / 4 + 1) * 4;
}

} // namespace

TEST(FontFile, FieldsAreReadAtTheirOffsets)
{
    // One glyph set by hand: 'A' is record 33; the name has n = 2 units.
    Bytes bytes(Engine::FontFileSize(2), 0);
    PutInt32(bytes, 0, 2);
    bytes[4] = 'Q';
    bytes[6] = 'L';
    const std::size_t header = 8;
    PutInt32(bytes, header + 3 * 4, 16);
    PutInt32(bytes, header + 6 * 4, 19);
    // The header ends 32 bytes after byte 8, and 33 records of 34 bytes come before glyph 'A'.
    const std::size_t glyph = header + 32 + 33 * 34;
    bytes[glyph] = 65;
    PutInt32(bytes, glyph + 2, 11);
    PutInt32(bytes, glyph + 6, 12);
    PutInt32(bytes, glyph + 10, 13);
    float offset = 1.25f;
    std::uint32_t offsetBits = 0;
    std::memcpy(&offsetBits, &offset, 4);
    PutInt32(bytes, glyph + 22, offsetBits);
    // Within the record, offsets +2, +6 and +10 hold width, advance and height, +22 holds the
    // offsetX bits, +26 spacing and +30 offsetY. Offsets +14 and +18 are left zero.
    PutInt32(bytes, glyph + 26, static_cast<std::uint32_t>(-3));
    PutInt32(bytes, glyph + 30, 7);

    FontMetrics metrics;
    Engine::DecodeFontFile(bytes.data(), bytes.size(), metrics);
    EXPECT_EQ(metrics.header[FontMetrics::kCellSize], 16);
    EXPECT_EQ(metrics.header[FontMetrics::kLineHeight], 19);
    const Engine::FontGlyph& a = metrics.glyphs[33];
    EXPECT_EQ(a.code, 65);
    EXPECT_EQ(a.width, 11);
    EXPECT_EQ(a.advance, 12);
    EXPECT_EQ(a.height, 13);
    EXPECT_EQ(a.offsetX, 1.25f);
    EXPECT_EQ(a.spacing, -3);
    EXPECT_EQ(a.offsetY, 7);
    // The neighbouring records stay zero, so the decoder read only record 33.
    EXPECT_EQ(metrics.glyphs[32].advance, 0);
    EXPECT_EQ(metrics.glyphs[34].code, 0);
}

TEST(FontFile, WrittenMetricsReadBackWhole)
{
    const Bytes bytes = Engine::EncodeFontFile(EngineTests::MakeDistinctMetrics(), kName);
    ASSERT_EQ(bytes.size(), Engine::FontFileSize(kName.size()));
    EXPECT_EQ(Decoded(bytes, bytes.size()), bytes);
    Bytes longer = bytes;
    longer.insert(longer.end(), 100, 0xEE);
    // Bytes past the expected size are ignored.
    EXPECT_EQ(Decoded(longer, longer.size()), bytes);
}

TEST(FontFile, HostileNameLengthsStopBeforeTheHeader)
{
    const Bytes valid = Engine::EncodeFontFile(EngineTests::MakeDistinctMetrics(), kName);
    struct Case {
        const char* what;
        std::uint32_t nameLength;
    };
    const Case cases[] = {
        {"negative", 0xFFFFFFFFu},
        {"most negative", 0x80000000u},
        {"largest", 0x7FFFFFFFu},
        {"doubled length wraps 32 bits", 0x80000001u / 2 + 1},
        {"name one unit past the end", static_cast<std::uint32_t>((valid.size() - 4) / 2 + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = valid;
        PutInt32(bytes, 0, c.nameLength);
        // The metrics start with every field set, so IsZero proves the decoder cleared them rather
        // than leaving them alone.
        FontMetrics metrics = EngineTests::MakeDistinctMetrics();
        Engine::DecodeFontFile(bytes.data(), bytes.size(), metrics);
        EXPECT_TRUE(IsZero(metrics));
    }
    FontMetrics metrics = EngineTests::MakeDistinctMetrics();
    // A null buffer of size zero also gives default metrics.
    Engine::DecodeFontFile(nullptr, 0, metrics);
    EXPECT_TRUE(IsZero(metrics));
}

TEST(FontFile, EveryTruncationKeepsTheWholeFieldsBeforeTheCut)
{
    const Bytes valid = Engine::EncodeFontFile(EngineTests::MakeDistinctMetrics(), kName);
    for (std::size_t cut = 0; cut < valid.size(); ++cut) {
        SCOPED_TRACE(cut);
        Bytes expected = valid;
        const bool nameWhole = cut >= 4 + 2 * kName.size();
        for (std::size_t offset = 4 + 2 * kName.size(); offset < valid.size(); ++offset) {
            // Until the whole name is present, nothing after it is kept. Once it is, a field
            // survives only if it ends at or before the cut.
            if (!nameWhole || FieldEnd(offset, kName.size()) > cut) {
                expected[offset] = 0;
            }
        }
        // The re-encoder always writes the full name, so the expected bytes keep it and only bytes
        // from the header on are zeroed.
        ASSERT_EQ(Decoded(valid, cut), expected);
    }
}

TEST(FontFile, MissingFileGivesZeroMetrics)
{
    TestSupport::TemporaryFolder folder;
    FontMetrics metrics = EngineTests::MakeDistinctMetrics();
    // A missing file returns false and still clears the metrics passed in.
    EXPECT_FALSE(Engine::LoadFontFile(folder.PathOf("none.fbf"), metrics));
    EXPECT_TRUE(IsZero(metrics));

    const Bytes bytes = Engine::EncodeFontFile(EngineTests::MakeDistinctMetrics(), kName);
    EXPECT_TRUE(Engine::LoadFontFile(folder.Write("font.fbf", bytes), metrics));
    EXPECT_EQ(Engine::EncodeFontFile(metrics, kName), bytes);
}
