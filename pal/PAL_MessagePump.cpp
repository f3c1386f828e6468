/*
 * Drains SDL's event queue. Each event goes to the press latch and the pointer tracker, a window
 * close event goes to its Window, and a registered quit event ends the pump. quitPending links
 * PostQuitMessage to the pump: at most one quit is in the queue, and the pump keeps polling while
 * one is pending.
 */
#include "pal/PAL_MessagePump.h"

#include "pal/PAL_PointerEvents.h"
#include "pal/PAL_PressLatch.h"
#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"

#include <SDL.h>

#include <atomic>

namespace PAL {

namespace {

std::atomic<bool> quitPending{false};

Uint32 GetQuitMessageType()
{
    // The type is registered once, on first use by either function. If SDL has no user event
    // numbers left, SDL_USEREVENT is used.
    static const Uint32 type = [] {
        EnsureEventQueue();
        const Uint32 registered = SDL_RegisterEvents(1);
        return registered != static_cast<Uint32>(-1) ? registered : static_cast<Uint32>(SDL_USEREVENT);
    }();
    return type;
}

void DispatchWindowMessage(const SDL_WindowEvent& message)
{
    if (message.event != SDL_WINDOWEVENT_CLOSE) {
        return;
    }
    if (Window* window = Window::FromWindowId(message.windowID)) {
        window->RequestClose();
    }
}

} // namespace

bool PumpMessages()
{
    const Uint32 quitType = GetQuitMessageType();
    SDL_Event message;
    // SDL ends a poll pass at the events it had when the pass began; a quit posted
    // while this pass dispatches (a close request) waits for another pass.
    do {
        while (SDL_PollEvent(&message) != 0) {
            if (message.type == quitType) {
                // Clearing the flag lets a later PostQuitMessage post again.
                quitPending = false;
                return false;
            }
            LatchPress(message);
            NotePointerEvent(message);
            if (message.type == SDL_WINDOWEVENT) {
                DispatchWindowMessage(message.window);
            }
        }
    } while (quitPending);
    return true;
}

void PostQuitMessage()
{
    const Uint32 quitType = GetQuitMessageType();
    // exchange tests and sets the flag in one step.
    if (quitPending.exchange(true)) {
        return;
    }
    SDL_Event message{};
    message.type = quitType;
    if (SDL_PushEvent(&message) != 1) {
        // The flag is cleared after a failed push so the pump does not keep polling for a quit
        // that was never queued.
        quitPending = false;
    }
}

} // namespace PAL
