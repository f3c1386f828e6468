#pragma once

#include <cstdint>

union SDL_Event;

namespace PAL {

// Where the window system's own pointer events (motion and buttons in our windows)
// put the pointer since the last take, in screen coordinates. They see every way the
// pointer moves: the display's global state that GetCursorState reads is refreshed
// only by device events, so a warp (an absolute move by a remote desktop or an
// automation tool) shows there only at the next device motion or click. Main thread
// only.
struct PointerReport {
    // A pointer event arrived; x and y hold the position of the latest.
    bool moved = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // A button went down; pressX and pressY hold where the latest press happened.
    bool pressed = false;
    std::int32_t pressX = 0;
    std::int32_t pressY = 0;
};

// Notes a pointer event of one of our windows; other events, and events of no known
// window, are ignored.
void NotePointerEvent(const SDL_Event& event);

// What was noted since the last take; forgets it.
PointerReport TakePointerReport();

} // namespace PAL
