// The engine's raw surface files (Renderer::Surface::LoadRawBytes): any bytes give a
// surface within the image limits, or false and the surface unchanged.

#include "core/Core_ByteOrder.h"
#include "renderer/Renderer_Surface.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Larger sizes within the image limits only take longer to fill with zeros (the
// limits themselves are tested in tests/renderer); they would make the run slow.
constexpr std::int64_t kLargestPixelCount = std::int64_t{1} << 22;

std::int32_t HeaderInt32(const std::uint8_t* data, std::size_t offset)
{
    return static_cast<std::int32_t>(Core::ReadLittleEndian<std::uint32_t>({data, offset + 4}, offset));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 12 && std::int64_t{HeaderInt32(data, 4)} * HeaderInt32(data, 8) > kLargestPixelCount) {
        return 0;
    }
    Renderer::Surface surface(1, 1);
    const bool loaded = surface.LoadRawBytes(data, size);
    const bool withinLimits = Renderer::IsWithinImageLimits(surface.GetWidth(), surface.GetHeight()) &&
                              surface.GetPitch() == surface.GetWidth() * 4;
    if (!withinLimits || (!loaded && surface.GetWidth() != 1)) {
        std::abort();
    }
    return 0;
}
