#pragma once

#include <cstdint>

struct SDL_Window;

namespace PAL {

// The cursor in screen coordinates and the three main buttons.
struct CursorState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool left = false;
    bool middle = false;
    bool right = false;
};

// Where a window's picture lies on the screen: the client area, pixel for pixel,
// unless the window shows its picture scaled (PAL::Window::SetPictureSize).
struct ClientArea {
    // The picture's top-left corner in screen coordinates.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The picture's size in its own pixels.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Its size on the screen.
    std::int32_t shownWidth = 0;
    std::int32_t shownHeight = 0;

    // Whether the screen point shows the picture.
    bool Contains(std::int32_t pointX, std::int32_t pointY) const
    {
        return pointX >= x && pointX < x + shownWidth && pointY >= y && pointY < y + shownHeight;
    }
    // The picture pixel (from its top-left corner) under a screen point; outside the
    // picture, the pixel it would have there.
    void ToPicture(std::int32_t screenX, std::int32_t screenY, std::int32_t& pictureX, std::int32_t& pictureY) const;
    // The first screen point that shows the picture pixel; ToPicture leads back to the
    // pixel while the picture is shown at its size or larger.
    void ToScreen(std::int32_t pictureX, std::int32_t pictureY, std::int32_t& screenX, std::int32_t& screenY) const;
};

// The cursor position and buttons as the display reports them now, whichever
// window has the focus.
CursorState GetCursorState();

// The cursor state of a poll: as GetCursorState, with every button that was pressed
// since the last poll reading down (see PAL_PressLatch.h), and the position that the
// pointer events report where the display's state has not caught up with them (see
// PAL_PointerEvents.h): a poll that reads a press down reads the pointer where it
// was pressed.
CursorState PollCursorState();

// Moves the cursor to a point in screen coordinates.
void WarpCursor(std::int32_t x, std::int32_t y);

// Where the window's picture lies on the screen; false (and an empty area) without a
// window.
bool GetClientArea(SDL_Window* window, ClientArea& area);

// The cursor display counter: showing adds one, hiding takes one away, and the
// cursor is visible while the counter is 0 or more. Returns the new counter.
std::int32_t ShowCursor(bool show);

// Whether the cursor is showing.
bool IsCursorShowing();

} // namespace PAL
