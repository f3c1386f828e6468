#pragma once

#include <cstdint>

namespace Renderer {

// A pixel format of the adapter's list, or a request for one (index 0).
struct PixelFormat {
    enum SwapMethod : std::int32_t {
        SWAP_UNSPECIFIED = 0,
        SWAP_EXCHANGE = 1,
        SWAP_COPY = 2,
        SWAP_UNDEFINED = 3,
    };

    std::int32_t index = 0; // the driver's format number, counted from 1
    std::int32_t colorBits = 0;
    std::int32_t redBits = 0;
    std::int32_t greenBits = 0;
    std::int32_t blueBits = 0;
    std::int32_t alphaBits = 0;
    std::int32_t depthBits = 0;
    std::int32_t stencilBits = 0;
    std::int32_t samples = 0; // multisample count, 0 when none
    bool sampleBuffers = false;
    std::int32_t swapMethod = SWAP_UNSPECIFIED;
};

} // namespace Renderer
