#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PAL {

// One decoded icon picture: RGBA bytes, top row first.
struct IconImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes an ".ico" file held in memory: of its entries that are PNG pictures or
// uncompressed 32-bit bitmaps, the largest that decodes. Every offset and size is
// checked against the data, so a damaged file only fails; an entry larger than
// 256 x 256 does not decode. False when no entry decodes.
bool DecodeIcon(const std::uint8_t* bytes, std::size_t size, IconImage& image);

// Reads and decodes the ".ico" file at a native path. False when the file cannot be
// read (missing, a folder, a read error, over 16 MiB) or does not decode.
bool LoadIconFile(const std::string& nativePath, IconImage& image);

} // namespace PAL
