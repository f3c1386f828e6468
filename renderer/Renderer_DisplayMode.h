#pragma once

#include "pal/PAL_DisplayModes.h"

namespace Renderer {

// Width, height, bits per pixel and refresh rate in Hz of one display mode.
using DisplayMode = PAL::DisplayMode;

} // namespace Renderer
