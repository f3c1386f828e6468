#include "pal/PAL_Video.h"

#include <SDL.h>

#include <cstdlib>

namespace PAL {

namespace {

constexpr const char* kWindowClassName = "QEL3DRenderingWindow";
// Only drivers that show windows: without a display SDL would otherwise fall back
// to its off-screen driver and the program would run with nothing to see or close.
constexpr const char* kDisplayVideoDrivers = "x11,wayland";

void SetHintsOnce()
{
    static const bool hintsSet = [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, kDisplayVideoDrivers);
        setenv("SDL_VIDEO_X11_WMCLASS", kWindowClassName, 0);
        return true;
    }();
    (void)hintsSet;
}

} // namespace

bool AcquireVideo()
{
    SetHintsOnce();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void ReleaseVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void EnsureEventQueue()
{
    static const bool started = [] {
        SetHintsOnce();
        return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    }();
    (void)started;
}

} // namespace PAL
