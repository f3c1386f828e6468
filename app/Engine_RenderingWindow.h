#pragma once

#include "pal/PAL_Window.h"

namespace Engine {

// The rendering application's window.
class RenderingWindow : public PAL::Window {
public:
    RenderingWindow(std::int32_t clientWidth, std::int32_t clientHeight) : PAL::Window(clientWidth, clientHeight) {}
};

} // namespace Engine
