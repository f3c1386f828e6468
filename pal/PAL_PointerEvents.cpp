/*
 * Gathers the window system's mouse motion and button events into one file-level report in screen
 * coordinates, which TakePointerReport hands out and resets. A press also keeps its own position,
 * apart from later motion.
 */
#include "pal/PAL_PointerEvents.h"

#include <SDL.h>

#include <utility>

namespace PAL {

namespace {

PointerReport report;

// The window point of an event of that window on the screen; false without the window.
bool ToScreen(std::uint32_t windowId, std::int32_t x, std::int32_t y, std::int32_t& screenX, std::int32_t& screenY)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        return false;
    }
    // A window at (100, 50) and an event at (10, 20) give the screen point (110, 70).
    SDL_GetWindowPosition(window, &screenX, &screenY);
    screenX += x;
    screenY += y;
    return true;
}

} // namespace

void NotePointerEvent(const SDL_Event& event)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (event.type == SDL_MOUSEMOTION) {
        if (ToScreen(event.motion.windowID, event.motion.x, event.motion.y, x, y)) {
            report.moved = true;
            report.x = x;
            report.y = y;
        }
        return;
    }
    if ((event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) ||
        !ToScreen(event.button.windowID, event.button.x, event.button.y, x, y)) {
        return;
    }
    // A release moves the reported position but does not count as a press.
    report.moved = true;
    report.x = x;
    report.y = y;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        report.pressed = true;
        report.pressX = x;
        report.pressY = y;
    }
}

PointerReport TakePointerReport()
{
    return std::exchange(report, PointerReport());
}

} // namespace PAL
