#include "pal/PAL_Mouse.h"

#include "pal/PAL_PointerEvents.h"
#include "pal/PAL_PressLatch.h"
#include "pal/PAL_Window.h"

#include <SDL.h>

namespace PAL {

namespace {

std::int32_t cursorCounter = 0;

// value x numerator / denominator, rounded down (towards minus infinity) or up; the
// value itself for a denominator that is not positive.
std::int32_t Scale(std::int32_t value, std::int32_t numerator, std::int32_t denominator, bool roundUp)
{
    if (denominator <= 0) {
        return value;
    }
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t quotient = product / denominator;
    const std::int64_t remainder = product % denominator;
    if (remainder < 0 && !roundUp) {
        return static_cast<std::int32_t>(quotient - 1);
    }
    if (remainder > 0 && roundUp) {
        return static_cast<std::int32_t>(quotient + 1);
    }
    return static_cast<std::int32_t>(quotient);
}

// The pointer where its events last put it, held against a display state that has
// not caught up: live is what the display reported when the events came.
struct EventPosition {
    bool held = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t liveX = 0;
    std::int32_t liveY = 0;
};

EventPosition eventPosition;

// The poll's position from the pointer events. A poll that reports a press reads the
// pointer where the press happened, so a click is judged where it was made. Otherwise,
// while the pointer is in one of our windows, the latest event's position holds until
// the display's own state moves (device motion refreshes it), so a warp the display
// has not seen is not undone. Outside our windows the display's state is the only
// word: the events stop at the window's edge.
void ApplyPointerEvents(CursorState& state)
{
    const PointerReport report = TakePointerReport();
    const bool inOurWindow = SDL_GetMouseFocus() != nullptr;
    if (report.moved && inOurWindow) {
        eventPosition = {true, report.x, report.y, state.x, state.y};
    } else if (!inOurWindow || state.x != eventPosition.liveX || state.y != eventPosition.liveY) {
        eventPosition.held = false;
    }
    if (report.pressed) {
        state.x = report.pressX;
        state.y = report.pressY;
    } else if (eventPosition.held) {
        state.x = eventPosition.x;
        state.y = eventPosition.y;
    }
}

} // namespace

CursorState GetCursorState()
{
    CursorState state;
    const std::uint32_t buttons = SDL_GetGlobalMouseState(&state.x, &state.y);
    state.left = (buttons & SDL_BUTTON_LMASK) != 0;
    state.middle = (buttons & SDL_BUTTON_MMASK) != 0;
    state.right = (buttons & SDL_BUTTON_RMASK) != 0;
    return state;
}

CursorState PollCursorState()
{
    CursorState state = GetCursorState();
    const std::uint32_t latched = TakeLatchedButtons(PressReader::Mouse);
    state.left = state.left || (latched & SDL_BUTTON_LMASK) != 0;
    state.middle = state.middle || (latched & SDL_BUTTON_MMASK) != 0;
    state.right = state.right || (latched & SDL_BUTTON_RMASK) != 0;
    ApplyPointerEvents(state);
    return state;
}

// The events noted so far put the pointer where it was before the warp.
void WarpCursor(std::int32_t x, std::int32_t y)
{
    SDL_WarpMouseGlobal(x, y);
    TakePointerReport();
    eventPosition.held = false;
}

void ClientArea::ToPicture(std::int32_t screenX, std::int32_t screenY, std::int32_t& pictureX,
                           std::int32_t& pictureY) const
{
    pictureX = Scale(screenX - x, width, shownWidth, false);
    pictureY = Scale(screenY - y, height, shownHeight, false);
}

void ClientArea::ToScreen(std::int32_t pictureX, std::int32_t pictureY, std::int32_t& screenX,
                          std::int32_t& screenY) const
{
    screenX = x + Scale(pictureX, shownWidth, width, true);
    screenY = y + Scale(pictureY, shownHeight, height, true);
}

bool GetClientArea(SDL_Window* window, ClientArea& area)
{
    area = ClientArea();
    if (window == nullptr) {
        return false;
    }
    SDL_GetWindowPosition(window, &area.x, &area.y);
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    SDL_GetWindowSize(window, &clientWidth, &clientHeight);
    const Window* owner = Window::FromWindowId(SDL_GetWindowID(window));
    const Window::PicturePlace place =
        owner != nullptr ? owner->GetPicturePlace() : Window::FitPicture(0, 0, clientWidth, clientHeight);
    area.x += place.x;
    area.y += place.y;
    area.width = place.pictureWidth;
    area.height = place.pictureHeight;
    area.shownWidth = place.width;
    area.shownHeight = place.height;
    return true;
}

std::int32_t ShowCursor(bool show)
{
    cursorCounter += show ? 1 : -1;
    SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCounter;
}

bool IsCursorShowing()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

} // namespace PAL
