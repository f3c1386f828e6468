/*
 * Takes the refresh rate and colour bits from the desktop mode at construction; both are 0 when
 * that query fails, and the other fields keep their defaults.
 */
#include "renderer/Renderer_DisplaySettings.h"

#include "renderer/Renderer_DisplayModes.h"

namespace Renderer {

DisplaySettings::DisplaySettings(std::int32_t clientWidth, std::int32_t clientHeight)
    : width(clientWidth), height(clientHeight)
{
    const DisplayMode current = DisplayModes::GetCurrentDisplayMode();
    refreshRate = static_cast<std::int32_t>(current.refreshRate);
    colorBits = static_cast<std::int32_t>(current.bitsPerPixel);
}

} // namespace Renderer
