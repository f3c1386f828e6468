#pragma once

#include <cstdint>

namespace Engine {

// What a game asks of its application window and display at construction.
struct ApplicationSettings {
    ApplicationSettings(std::int32_t clientWidth, std::int32_t clientHeight)
        : width(clientWidth), height(clientHeight)
    {
    }

    std::int32_t width;             // client width in pixels, also the back buffer's
    std::int32_t height;            // client height in pixels
    std::int32_t refreshRate = 85;  // Hz, used in full screen
    std::int32_t multisampleCount = 0;
    bool fullScreen = false;
    bool verticalSync = true;       // buffer-swap interval 1 when on, 0 when off
};

} // namespace Engine
