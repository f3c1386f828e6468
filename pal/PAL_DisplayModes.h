#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace PAL {

// One display mode: resolution, bits of storage per pixel and refresh rate in Hz
// (0 when the display does not tell).
struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t refreshRate = 0;

    bool operator==(const DisplayMode& other) const = default;
};

// Every mode of the first display, in the order the display lists them; empty
// when there is no display.
std::vector<DisplayMode> GetDisplayModes();

// The first display's desktop mode; false when there is no display.
bool GetDesktopDisplayMode(DisplayMode& mode);

// Whether the first display offers exactly this mode.
bool IsDisplayModeAvailable(const DisplayMode& mode);

// Shows the window full screen in the display mode (one the display offers), covering
// the display, and remembers the window's size and place; false when the switch fails.
bool EnterFullScreen(SDL_Window* window, const DisplayMode& mode);

// Brings the window back from full screen to the desktop mode with the size and
// place it had before; false when the switch fails.
bool LeaveFullScreen(SDL_Window* window);

} // namespace PAL
