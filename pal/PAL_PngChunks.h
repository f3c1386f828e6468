#pragma once

#include <cstddef>
#include <cstdint>

namespace PAL {

// True when the bytes start with the eight bytes of the PNG signature.
bool HasPngSignature(const std::uint8_t* bytes, std::size_t size);

// True when the bytes start with the PNG signature and every chunk after it, up to
// IEND or the end of the bytes, fits in the bytes that remain (a chunk cut inside its
// length or type does not). stb_image grows its
// buffer to a chunk's stated length before it finds the data missing, so a chunk
// that claims 2 GiB in a file of a few hundred bytes must not reach it.
bool PngChunksFit(const std::uint8_t* bytes, std::size_t size);

} // namespace PAL
