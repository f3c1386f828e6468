#pragma once

namespace PAL {

// Handles every queued window-system message without waiting. A window's close
// request goes to its close callback (PAL::Window). Returns false as soon as it
// meets the quit message, which it consumes; messages behind it stay queued.
// Returns true once the queue is empty. Mouse-button and key presses are latched for
// the next input poll (PAL_PressLatch.h). SDL's own quit event is ignored: only
// the quit message ends the loop, so nothing bypasses the close callback.
bool PumpMessages();

// Posts the quit message. Posting again before the pump has met it does nothing,
// so the loop sees one quit however many parts of the program ask for it.
void PostQuitMessage();

} // namespace PAL
