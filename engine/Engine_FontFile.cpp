/*
 * Reads and writes the binary font metrics layout. FieldReader decodes little-endian fields and
 * turns every read past the end into zero. ReadGlyph and PutGlyph handle each glyph's fields in
 * the same order. DecodeFontFile skips the name, then fills the eight header values and 96 glyphs.
 * LoadFontFile feeds it a bounded copy of a file, and EncodeFontFile writes the same layout back.
 */
#include "engine/Engine_FontFile.h"

#include <algorithm>
#include <bit>
#include <fstream>

namespace Engine {

namespace {

// Reads little-endian fields in order. A field that the remaining bytes cannot hold
// whole reads as zero, and so does every field after it.
class FieldReader {
public:
    // A null buffer counts as empty, so every field reads as zero.
    FieldReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(bytes != nullptr ? size : 0) {}

    std::uint32_t Unsigned(std::size_t width)
    {
        // position_ never exceeds size_, so the subtraction cannot wrap. Moving to the end makes
        // all later reads fail as well.
        if (size_ - position_ < width) {
            position_ = size_;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < width; ++k) {
            // Byte k is shifted by 8k: bytes 0x34, 0x12 with width 2 give 0x1234.
            value |= static_cast<std::uint32_t>(bytes_[position_ + k]) << (8 * k);
        }
        position_ += width;
        return value;
    }

    std::int32_t Int32() { return static_cast<std::int32_t>(Unsigned(4)); }
    // The four bytes are reinterpreted as a float, not converted from an integer.
    float Float32() { return std::bit_cast<float>(Unsigned(4)); }
    std::size_t Remaining() const { return size_ - position_; }
    void Skip(std::size_t count) { position_ += std::min(count, Remaining()); }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// 2 + 5 × 4 + 4 + 2 × 4 = 34 bytes per glyph, in PutGlyph's order.
FontGlyph ReadGlyph(FieldReader& reader)
{
    FontGlyph glyph;
    glyph.code = static_cast<std::uint16_t>(reader.Unsigned(2));
    glyph.width = reader.Int32();
    glyph.advance = reader.Int32();
    glyph.height = reader.Int32();
    glyph.unused3 = reader.Int32();
    glyph.unused4 = reader.Int32();
    glyph.offsetX = reader.Float32();
    glyph.spacing = reader.Int32();
    glyph.offsetY = reader.Int32();
    return glyph;
}

void PutUnsigned(std::vector<std::uint8_t>& bytes, std::uint32_t value, std::size_t width)
{
    for (std::size_t k = 0; k < width; ++k) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
}

void PutInt32(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    PutUnsigned(bytes, static_cast<std::uint32_t>(value), 4);
}

void PutGlyph(std::vector<std::uint8_t>& bytes, const FontGlyph& glyph)
{
    PutUnsigned(bytes, glyph.code, 2);
    for (const std::int32_t value : {glyph.width, glyph.advance, glyph.height, glyph.unused3, glyph.unused4}) {
        PutInt32(bytes, value);
    }
    PutUnsigned(bytes, std::bit_cast<std::uint32_t>(glyph.offsetX), 4);
    PutInt32(bytes, glyph.spacing);
    PutInt32(bytes, glyph.offsetY);
}

} // namespace

void DecodeFontFile(const std::uint8_t* bytes, std::size_t size, FontMetrics& metrics)
{
    metrics = FontMetrics();
    FieldReader reader(bytes, size);
    const std::int32_t nameLength = reader.Int32();
    // The name is only skipped; a length the file cannot hold means the file is not a
    // font, and nothing after it is taken.
    if (nameLength < 0 || 2 * static_cast<std::uint64_t>(nameLength) > reader.Remaining()) {
        return;
    }
    reader.Skip(2 * static_cast<std::size_t>(nameLength));
    for (std::int32_t& value : metrics.header) {
        value = reader.Int32();
    }
    for (FontGlyph& glyph : metrics.glyphs) {
        glyph = ReadGlyph(reader);
    }
}

bool LoadFontFile(const std::string& nativePath, FontMetrics& metrics)
{
    metrics = FontMetrics();
    std::ifstream file(nativePath, std::ios::binary);
    if (!file) {
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff fileSize = file.tellg();
    file.seekg(0, std::ios::beg);
    // A failed tellg gives -1, which clamps to an empty buffer. The size is also capped at
    // kMaxFontFileBytes.
    std::vector<std::uint8_t> bytes(std::min(static_cast<std::size_t>(std::max<std::streamoff>(fileSize, 0)),
                                             kMaxFontFileBytes));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // gcount trims the buffer to what was actually read if the file came up short.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    DecodeFontFile(bytes.data(), bytes.size(), metrics);
    return true;
}

std::vector<std::uint8_t> EncodeFontFile(const FontMetrics& metrics, const std::u16string& name)
{
    std::vector<std::uint8_t> bytes;
    // 4 + 8 × 4 + 96 × 34 = 3300 bytes plus two per name unit.
    bytes.reserve(FontFileSize(name.size()));
    PutInt32(bytes, static_cast<std::int32_t>(name.size()));
    for (const char16_t unit : name) {
        PutUnsigned(bytes, unit, 2);
    }
    for (const std::int32_t value : metrics.header) {
        PutInt32(bytes, value);
    }
    for (const FontGlyph& glyph : metrics.glyphs) {
        PutGlyph(bytes, glyph);
    }
    return bytes;
}

} // namespace Engine
