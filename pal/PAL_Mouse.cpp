#include "pal/PAL_Mouse.h"

#include "pal/PAL_PressLatch.h"

#include <SDL.h>

namespace PAL {

namespace {

std::int32_t cursorCounter = 0;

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
    return state;
}

void WarpCursor(std::int32_t x, std::int32_t y)
{
    SDL_WarpMouseGlobal(x, y);
}

bool GetClientArea(SDL_Window* window, ClientArea& area)
{
    area = ClientArea();
    if (window == nullptr) {
        return false;
    }
    SDL_GetWindowPosition(window, &area.x, &area.y);
    SDL_GetWindowSize(window, &area.width, &area.height);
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
