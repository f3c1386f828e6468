#include "pal/PAL_DisplayModes.h"

#include "pal/PAL_Video.h"

#include <SDL.h>

#include <algorithm>
#include <map>

namespace PAL {

namespace {

constexpr int kFirstDisplay = 0;

// A window's size and place before it went full screen.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

std::map<SDL_Window*, WindowPlacement> windowedPlacements;

// Bits of storage per pixel, as a 32-bit desktop counts its padding byte.
std::uint32_t GetStorageBits(std::uint32_t format)
{
    return std::max<std::uint32_t>(SDL_BITSPERPIXEL(format), SDL_BYTESPERPIXEL(format) * 8U);
}

DisplayMode ToDisplayMode(const SDL_DisplayMode& mode)
{
    return {static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h), GetStorageBits(mode.format),
            static_cast<std::uint32_t>(mode.refresh_rate)};
}

// The display's own record of the mode; false when the display does not offer it.
bool FindSdlMode(const DisplayMode& wanted, SDL_DisplayMode& found)
{
    const int count = SDL_GetNumDisplayModes(kFirstDisplay);
    for (int index = 0; index < count; ++index) {
        if (SDL_GetDisplayMode(kFirstDisplay, index, &found) == 0 && ToDisplayMode(found) == wanted) {
            return true;
        }
    }
    return false;
}

void Place(SDL_Window* window, const WindowPlacement& placement)
{
    SDL_SetWindowSize(window, placement.width, placement.height);
    SDL_SetWindowPosition(window, placement.x, placement.y);
}

} // namespace

std::vector<DisplayMode> GetDisplayModes()
{
    std::vector<DisplayMode> modes;
    VideoSession video;
    if (!video.IsAvailable()) {
        return modes;
    }
    const int count = SDL_GetNumDisplayModes(kFirstDisplay);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(kFirstDisplay, index, &mode) == 0) {
            modes.push_back(ToDisplayMode(mode));
        }
    }
    return modes;
}

bool GetDesktopDisplayMode(DisplayMode& mode)
{
    VideoSession video;
    SDL_DisplayMode desktop;
    if (!video.IsAvailable() || SDL_GetDesktopDisplayMode(kFirstDisplay, &desktop) != 0) {
        return false;
    }
    mode = ToDisplayMode(desktop);
    return true;
}

bool IsDisplayModeAvailable(const DisplayMode& mode)
{
    VideoSession video;
    SDL_DisplayMode found;
    return video.IsAvailable() && FindSdlMode(mode, found);
}

bool EnterFullScreen(SDL_Window* window, const DisplayMode& mode)
{
    SDL_DisplayMode sdlMode;
    if (window == nullptr || !FindSdlMode(mode, sdlMode) || SDL_SetWindowDisplayMode(window, &sdlMode) != 0) {
        return false;
    }
    WindowPlacement placement;
    SDL_GetWindowPosition(window, &placement.x, &placement.y);
    SDL_GetWindowSize(window, &placement.width, &placement.height);
    // Without a window manager SDL leaves the window where and as large as it was, while
    // it reports the mode's place and size: the window covers the display first.
    SDL_Rect display{};
    SDL_GetDisplayBounds(kFirstDisplay, &display);
    Place(window, {display.x, display.y, sdlMode.w, sdlMode.h});
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        Place(window, placement);
        return false;
    }
    windowedPlacements.insert_or_assign(window, placement);
    return true;
}

bool LeaveFullScreen(SDL_Window* window)
{
    if (window == nullptr || SDL_SetWindowFullscreen(window, 0) != 0) {
        return false;
    }
    // Without a window manager SDL leaves the window at the full-screen size.
    const auto saved = windowedPlacements.find(window);
    if (saved != windowedPlacements.end()) {
        Place(window, saved->second);
        windowedPlacements.erase(saved);
    }
    return true;
}

} // namespace PAL
