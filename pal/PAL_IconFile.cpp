/*
 * Decodes .ico data into top-down RGBA pictures. ReadDirectory checks the six-byte header and
 * turns each sixteen-byte entry whose byte range lies inside the data into a Payload with its
 * pointer, size and directory area. DecodeIcon orders those payloads largest area first and tries
 * each in turn: data with a PNG signature goes to stb_image, anything else to the 32-bit bitmap
 * reader. The first entry that decodes wins. LoadIconFile reads the whole file under a byte cap
 * and hands it to DecodeIcon.
 */
#include "pal/PAL_IconFile.h"

#include "core/Core_ByteOrder.h"
#include "pal/PAL_PngChunks.h"
#include "pal/PAL_ReadFile.h"

#include <stb_image.h>

#include <algorithm>
#include <span>

namespace PAL {

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;
// Icon entries are at most 256 x 256; the limit also keeps a small file from asking
// the PNG decoder for a huge picture.
constexpr std::int32_t kLargestIconSide = 256;
// Far above an icon of every size with 256 x 256 pictures stored uncompressed.
constexpr std::size_t kMaxIconFileBytes = std::size_t{16} << 20;

using Core::ReadLittleEndian;

struct Payload {
    const std::uint8_t* bytes;
    std::size_t size;
    std::uint32_t area; // from the directory entry; 0 in a side means 256
};

bool IsPng(const Payload& payload)
{
    return HasPngSignature(payload.bytes, payload.size);
}

bool DecodePng(const Payload& payload, IconImage& image)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image takes an int length, so the size is clamped to keep a huge payload from turning
    // negative.
    const int size = static_cast<int>(std::min<std::size_t>(payload.size, INT32_MAX));
    // The header is read with stbi_info before any pixels are decoded, so a PNG larger than 256 on
    // a side fails without its picture being allocated.
    if (!PngChunksFit(payload.bytes, payload.size) ||
        stbi_info_from_memory(payload.bytes, size, &width, &height, &channels) == 0 || width <= 0 ||
        height <= 0 || width > kLargestIconSide || height > kLargestIconSide) {
        return false;
    }
    // Asking for 4 components makes stb_image convert any source layout to RGBA, so the copy below
    // is always width x height x 4 bytes whatever channels reports.
    stbi_uc* pixels = stbi_load_from_memory(payload.bytes, size, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return false;
    }
    image.width = width;
    image.height = height;
    // The pixels are copied into the image's own vector because the buffer belongs to stb_image
    // and is freed on the next line.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

// A 32-bit bitmap entry: header, then BGRA rows bottom first; its height counts the
// colour rows and the transparency mask rows together.
bool DecodeBitmap(const Payload& payload, IconImage& image)
{
    if (payload.size < kBitmapHeaderSize) {
        return false;
    }
    const std::span<const std::uint8_t> header(payload.bytes, kBitmapHeaderSize);
    const auto headerSize = ReadLittleEndian<std::uint32_t>(header, 0);
    const auto width = static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>(header, 4));
    // The stored height covers the colour rows and the mask rows together, so halving gives the
    // picture's height: a 32 x 32 entry stores 64. A negative stored height stays negative and
    // fails the check below.
    const auto height = static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>(header, 8)) / 2;
    const std::uint32_t bitCount = ReadLittleEndian<std::uint16_t>(header, 14);
    const auto compression = ReadLittleEndian<std::uint32_t>(header, 16);
    if (headerSize < kBitmapHeaderSize || bitCount != 32 || compression != 0 || width <= 0 || height <= 0 ||
        width > kLargestIconSide || height > kLargestIconSide) {
        return false;
    }
    const std::size_t rowSize = static_cast<std::size_t>(width) * 4;
    const std::size_t pixelSize = rowSize * static_cast<std::size_t>(height);
    // The header size is checked against the data first, so the subtraction cannot wrap. A 16 x 16
    // entry with a 40-byte header needs 40 + 64 x 16 = 1064 bytes. The mask rows after the colour
    // rows are never required or read.
    if (headerSize > payload.size || payload.size - headerSize < pixelSize) {
        return false;
    }
    image.width = width;
    image.height = height;
    image.rgba.resize(pixelSize);
    for (std::int32_t row = 0; row < height; ++row) {
        // Output row 0 takes the last stored row, which turns the bottom-first rows upright. Bytes
        // 0 and 2 of each pixel swap to turn BGRA into RGBA.
        const std::uint8_t* source = payload.bytes + headerSize + rowSize * static_cast<std::size_t>(height - 1 - row);
        std::uint8_t* target = image.rgba.data() + rowSize * static_cast<std::size_t>(row);
        for (std::size_t pixel = 0; pixel < rowSize; pixel += 4) {
            target[pixel + 0] = source[pixel + 2];
            target[pixel + 1] = source[pixel + 1];
            target[pixel + 2] = source[pixel + 0];
            target[pixel + 3] = source[pixel + 3];
        }
    }
    return true;
}

std::vector<Payload> ReadDirectory(const std::uint8_t* bytes, std::size_t size)
{
    std::vector<Payload> payloads;
    if (bytes == nullptr || size < kDirectorySize) {
        return payloads;
    }
    const std::span<const std::uint8_t> file(bytes, size);
    // The reserved word must be 0 and the type must be 1; any other header yields no payloads.
    if (ReadLittleEndian<std::uint16_t>(file, 0) != 0 || ReadLittleEndian<std::uint16_t>(file, 2) != 1) {
        return payloads;
    }
    const std::size_t count = ReadLittleEndian<std::uint16_t>(file, 4);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t entryOffset = kDirectorySize + index * kEntrySize;
        // An entry running past the data ends the scan, and the entries before it are kept. With a
        // count of 3 in 38 bytes, entries end at 22 and 38, and the third would end at 54, so two
        // are read.
        if (entryOffset + kEntrySize > size) {
            break;
        }
        const std::uint8_t* entry = bytes + entryOffset;
        // A zero side byte means 256, so the area ranges from 1 to 65536.
        const std::uint32_t width = entry[0] != 0 ? entry[0] : 256;
        const std::uint32_t height = entry[1] != 0 ? entry[1] : 256;
        const auto payloadSize = ReadLittleEndian<std::uint32_t>(file, entryOffset + 8);
        const auto payloadOffset = ReadLittleEndian<std::uint32_t>(file, entryOffset + 12);
        // The bound is written as size - offset so that offset plus size cannot overflow. An entry
        // outside the data is skipped, but later entries are still read.
        if (payloadOffset > size || payloadSize > size - payloadOffset) {
            continue;
        }
        payloads.push_back({bytes + payloadOffset, payloadSize, width * height});
    }
    return payloads;
}

} // namespace

bool DecodeIcon(const std::uint8_t* bytes, std::size_t size, IconImage& image)
{
    std::vector<Payload> payloads = ReadDirectory(bytes, size);
    // stable_sort keeps entries of equal area in directory order. The area is the directory's
    // claim, not the decoded size.
    std::stable_sort(payloads.begin(), payloads.end(),
                     [](const Payload& a, const Payload& b) { return a.area > b.area; });
    for (const Payload& payload : payloads) {
        // Both decoders write to image only once they are sure to succeed, so a failed entry
        // leaves image as it was before the next entry is tried.
        if (IsPng(payload) ? DecodePng(payload, image) : DecodeBitmap(payload, image)) {
            return true;
        }
    }
    return false;
}

bool LoadIconFile(const std::string& nativePath, IconImage& image)
{
    std::vector<std::uint8_t> bytes;
    return ReadWholeFile(nativePath, kMaxIconFileBytes, bytes) && DecodeIcon(bytes.data(), bytes.size(), image);
}

} // namespace PAL
