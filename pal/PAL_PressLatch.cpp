/*
 * Latches mouse-button and key presses from the event pump so that the next poll sees them even
 * when they were already released. Buttons keep one mask per reader, so the mouse and keyboard
 * polls each take a press once. Keys keep a down flag per scancode plus an ordered list of
 * presses.
 */
#include "pal/PAL_PressLatch.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

namespace PAL {

namespace {

std::array<std::uint32_t, 2> latchedButtons{};
std::array<std::uint8_t, SDL_NUM_SCANCODES> latchedKeys{};
std::vector<int> latchedKeyPresses;

std::uint32_t& ButtonsOf(PressReader reader) { return latchedButtons[reader == PressReader::Mouse ? 0 : 1]; }

} // namespace

void LatchPress(const SDL_Event& event)
{
    // SDL_BUTTON(n) is 1 shifted by n - 1, so the 1 to 32 range keeps the mask within 32 bits;
    // button 3 gives 4.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button >= 1 && event.button.button <= 32) {
        const std::uint32_t mask = SDL_BUTTON(event.button.button);
        ButtonsOf(PressReader::Mouse) |= mask;
        ButtonsOf(PressReader::Keyboard) |= mask;
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode >= 0 &&
               event.key.keysym.scancode < SDL_NUM_SCANCODES) {
        latchedKeys[static_cast<std::size_t>(event.key.keysym.scancode)] = 1;
        if (latchedKeyPresses.size() < kMaxLatchedKeyPresses) {
            latchedKeyPresses.push_back(event.key.keysym.scancode);
        }
    }
}

std::uint32_t TakeLatchedButtons(PressReader reader)
{
    return std::exchange(ButtonsOf(reader), 0U);
}

void ForgetLatchedPresses(PressReader reader)
{
    ButtonsOf(reader) = 0;
    if (reader == PressReader::Keyboard) {
        latchedKeys.fill(0);
        latchedKeyPresses.clear();
    }
}

void TakeLatchedKeys(std::uint8_t* scancodeState, int count)
{
    const int shared = std::min(count, static_cast<int>(latchedKeys.size()));
    for (int scancode = 0; scancode < shared; ++scancode) {
        // Ors rather than overwrites, so a key already down in the live state stays down and a
        // latched key reads down for this one poll.
        scancodeState[scancode] |= latchedKeys[static_cast<std::size_t>(scancode)];
    }
    latchedKeys.fill(0);
}

void TakeLatchedKeyPresses(std::vector<int>& scancodes)
{
    // The caller's old contents land in the latch and are cleared there, so their capacity is
    // reused.
    scancodes.swap(latchedKeyPresses);
    latchedKeyPresses.clear();
}

} // namespace PAL
