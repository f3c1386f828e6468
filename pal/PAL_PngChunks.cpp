#include "pal/PAL_PngChunks.h"

#include "core/Core_ByteOrder.h"

#include <cstring>
#include <span>

namespace PAL {

namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Length, type and CRC around each chunk's data.
constexpr std::size_t kChunkFrameSize = 12;

} // namespace

bool HasPngSignature(const std::uint8_t* bytes, std::size_t size)
{
    return bytes != nullptr && size >= sizeof(kPngSignature) &&
           std::memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0;
}

bool PngChunksFit(const std::uint8_t* bytes, std::size_t size)
{
    if (!HasPngSignature(bytes, size)) {
        return false;
    }
    const std::span<const std::uint8_t> png(bytes, size);
    std::size_t offset = sizeof(kPngSignature);
    while (size - offset >= kChunkFrameSize) {
        const auto length = Core::ReadBigEndian<std::uint32_t>(png, offset);
        if (length > size - offset - kChunkFrameSize) {
            return false;
        }
        if (std::memcmp(bytes + offset + 4, "IEND", 4) == 0) {
            return true;
        }
        offset += kChunkFrameSize + length;
    }
    // A few bytes left over are a chunk cut inside its length or type: stb_image would
    // still read the length it begins with.
    return offset == size;
}

} // namespace PAL
