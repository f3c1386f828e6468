#pragma once

#include <cstdint>

namespace PAL {
class Window;
}

namespace Renderer {

// What the renderer is created with: the back buffer's size, the display mode used
// for full screen, the pixel format's wishes and the window it renders into.
struct DisplaySettings {
    // width x height; refresh rate and colour bits of the current display mode,
    // no multisampling, depth 24, stencil 8, no window, windowed, no vertical sync.
    DisplaySettings(std::int32_t clientWidth, std::int32_t clientHeight);

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t refreshRate = 0;
    std::int32_t multisampleCount = 0;
    std::int32_t colorBits = 0;
    std::int32_t depthBits = 24;
    std::int32_t stencilBits = 8;
    PAL::Window* window = nullptr;
    bool fullScreen = false;
    bool verticalSync = false;
};

} // namespace Renderer
