/*
 * Builds icon files in memory for the window icon tests. A TestPicture is expanded into RGBA
 * bytes, which become either a PNG payload through stb_image_write or a bitmap payload with an
 * info header and a mask. MakeIcon packs these payloads behind a directory of little-endian
 * entries, and WriteFile puts the result on disk. The helpers share no state and can be combined
 * in any order.
 */
#pragma once

// Builds ".ico" files in memory for the icon tests.

#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace TestTools {

using Bytes = std::vector<std::uint8_t>;

// A picture of one colour (r, g, b, a) with a different top-left pixel, so row
// order and channel order both show.
struct TestPicture {
    int width;
    int height;
    std::uint32_t fill;    // 0xRRGGBBAA
    std::uint32_t topLeft; // 0xRRGGBBAA
};

// Index 0 takes the top byte and index 3 the bottom one, so Channel(0x204080FF, 1) shifts by 16
// and gives 0x40. The cast keeps only the low eight bits.
inline std::uint8_t Channel(std::uint32_t rgba, int index)
{
    return static_cast<std::uint8_t>(rgba >> (24 - 8 * index));
}

inline Bytes MakeRgba(const TestPicture& picture)
{
    Bytes rgba;
    // Pixels run row by row from the top left, four bytes each, so only bytes 0 to 3 hold topLeft;
    // a 2x2 picture gives 16 bytes.
    for (int pixel = 0; pixel < picture.width * picture.height; ++pixel) {
        const std::uint32_t colour = pixel == 0 ? picture.topLeft : picture.fill;
        for (int channel = 0; channel < 4; ++channel) {
            rgba.push_back(Channel(colour, channel));
        }
    }
    return rgba;
}

inline Bytes MakePng(const TestPicture& picture)
{
    const Bytes rgba = MakeRgba(picture);
    Bytes png;
    // The callback may run several times with pieces of the encoded file, and each piece is
    // appended to png through the context pointer. The last argument is the row stride of four
    // bytes per pixel.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, picture.width, picture.height, 4, rgba.data(), picture.width * 4);
    return png;
}

inline void AppendUint16(Bytes& bytes, std::uint32_t value)
{
    // Low byte first; only the low 16 bits of value are written.
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendUint32(Bytes& bytes, std::uint32_t value)
{
    // Low half then high half, so 0x00010028 comes out as 28 00 01 00.
    AppendUint16(bytes, value & 0xFFFF);
    AppendUint16(bytes, value >> 16);
}

// The bitmap form of an icon entry: header, BGRA rows bottom first, then the mask.
inline Bytes MakeBitmap(const TestPicture& picture, std::uint32_t bitCount = 32)
{
    Bytes bitmap;
    // Forty bytes of header: size, width, and the height doubled to cover both the colour rows and
    // the mask rows, then planes, bit count and six zeroed fields (4+4+4+2+2+24). bitCount changes
    // only its header field; the pixel rows below stay four bytes per pixel.
    AppendUint32(bitmap, 40);
    AppendUint32(bitmap, static_cast<std::uint32_t>(picture.width));
    AppendUint32(bitmap, static_cast<std::uint32_t>(picture.height * 2));
    AppendUint16(bitmap, 1);
    AppendUint16(bitmap, bitCount);
    for (int field = 0; field < 6; ++field) {
        AppendUint32(bitmap, 0);
    }
    const Bytes rgba = MakeRgba(picture);
    for (int row = picture.height - 1; row >= 0; --row) {
        for (int column = 0; column < picture.width; ++column) {
            const std::size_t at = static_cast<std::size_t>(row * picture.width + column) * 4;
            // Red and blue swap places from the RGBA buffer, and because rows go bottom first,
            // topLeft lands in the last row written.
            bitmap.insert(bitmap.end(), {rgba[at + 2], rgba[at + 1], rgba[at], rgba[at + 3]});
        }
    }
    // The mask is four zero bytes per row, one padded 32-bit row, which is enough for widths up to
    // 32 pixels.
    bitmap.resize(bitmap.size() + static_cast<std::size_t>(picture.height) * 4, 0);
    return bitmap;
}

struct IconEntry {
    int width;
    int height;
    Bytes payload;
};

inline Bytes MakeIcon(const std::vector<IconEntry>& entries)
{
    Bytes icon;
    AppendUint16(icon, 0);
    AppendUint16(icon, 1);
    AppendUint16(icon, static_cast<std::uint32_t>(entries.size()));
    // Payloads start after the 6-byte header and 16 bytes per entry. With two entries, the first
    // payload lies at 38 and the second at 38 plus the size of the first.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const IconEntry& entry : entries) {
        // Width and height are cut to one byte, so 256 is written as 0.
        icon.push_back(static_cast<std::uint8_t>(entry.width));
        icon.push_back(static_cast<std::uint8_t>(entry.height));
        icon.insert(icon.end(), {0, 0});
        AppendUint16(icon, 1);
        AppendUint16(icon, 32);
        AppendUint32(icon, static_cast<std::uint32_t>(entry.payload.size()));
        AppendUint32(icon, offset);
        offset += static_cast<std::uint32_t>(entry.payload.size());
    }
    for (const IconEntry& entry : entries) {
        icon.insert(icon.end(), entry.payload.begin(), entry.payload.end());
    }
    return icon;
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    // Writes through a temporary stream in binary mode; a failure to open or write is not
    // reported.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

} // namespace TestTools
