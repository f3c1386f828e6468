#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// One character's metrics as the font file stores them (34 bytes on disk).
struct FontGlyph {
    std::uint16_t code = 0;      // as written; the record's position names the character
    std::int32_t width = 0;      // box width for measuring
    std::int32_t advance = 0;    // how far the pen moves after the glyph
    std::int32_t height = 0;     // box height for measuring
    std::int32_t unused3 = 0;    // read and ignored
    std::int32_t unused4 = 0;    // read and ignored
    float offsetX = 0.0f;        // the glyph quad starts this far left of the pen
    std::int32_t spacing = 0;    // added to the pen before a glyph that is not first on its line
    std::int32_t offsetY = 0;    // vertical offset of the glyph's box for measuring
};

// The contents of a ".fbf" metrics file: eight font-wide header values and the
// glyphs of the character codes 32 to 127 in order. Everything starts at zero.
struct FontMetrics {
    static constexpr std::int32_t kFirstCode = 32;
    static constexpr std::int32_t kGlyphCount = 96;
    // Header values the engine reads (the others are ignored).
    static constexpr std::size_t kMeasureOffset = 1; // H1
    static constexpr std::size_t kCellSize = 3;      // H3: side of an atlas cell and of a glyph quad, texels
    static constexpr std::size_t kSecondMeasureOffset = 5; // H5
    static constexpr std::size_t kLineHeight = 6;    // H6

    std::array<std::int32_t, 8> header{};
    std::array<FontGlyph, kGlyphCount> glyphs{};
};

// Layout (little-endian, no magic, no version): int32 name length n in UTF-16 units,
// the 2n name bytes (skipped), the eight int32 header values, then per glyph the
// uint16 code, six int32 values, the float32 drawing offset and two int32 values.
// A complete file holds FontFileSize(n) bytes.
constexpr std::size_t FontFileSize(std::size_t nameLength)
{
    return 3300 + 2 * nameLength;
}

// Reads metrics from a file held in memory; never fails and never allocates. A
// negative name length, or a name that would run past the end, stops the reading
// before the header (everything stays zero). Otherwise a short file gives the fields
// it holds whole and zeros for the rest; bytes past the last glyph are ignored.
void DecodeFontFile(const std::uint8_t* bytes, std::size_t size, FontMetrics& metrics);

// Reads the metrics file at a native path; false, with zero metrics, when it cannot
// be opened. At most kMaxFontFileBytes are read, so a name longer than about half a
// million units stops the reading as one that passes the end would.
constexpr std::size_t kMaxFontFileBytes = std::size_t{1} << 20;
bool LoadFontFile(const std::string& nativePath, FontMetrics& metrics);

// The bytes of a metrics file with the given name (UTF-16 units); the resource tools
// write fonts with it.
std::vector<std::uint8_t> EncodeFontFile(const FontMetrics& metrics, const std::u16string& name);

} // namespace Engine
