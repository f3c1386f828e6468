#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace PAL {

// Presses that the window system reported since the last poll. The display's live
// button and key state misses a press and release that both fall between two polls
// (a touchpad tap, a quick or synthetic click); the message pump latches every press
// here, and the next poll reads that button or key down once. Main thread only.

// Who takes the latched presses: the mouse and the keyboard poll each read every press
// once (the keyboard sees the mouse buttons at their virtual keys too).
enum class PressReader { Mouse, Keyboard };

// Far more key presses than anyone types between two polls; later ones are dropped.
constexpr std::size_t kMaxLatchedKeyPresses = 256;

// Notes a mouse-button or key press event; other events, and the repeats of a held key
// (which may come just before its release), are ignored. Key presses are also kept in
// the order they came, up to kMaxLatchedKeyPresses between two takes.
void LatchPress(const SDL_Event& event);

// The SDL button mask of the buttons pressed since this reader's last take; forgets them.
std::uint32_t TakeLatchedButtons(PressReader reader);

// Drops what the reader has not taken yet: a new device starts from the live state.
void ForgetLatchedPresses(PressReader reader);

// Sets the scancodes pressed since the last take in the state array (1 for down), up
// to count entries, and forgets them.
void TakeLatchedKeys(std::uint8_t* scancodeState, int count);

// Replaces the list with the scancodes of the key presses since the last take, in the
// order they came (one entry per press), and forgets them.
void TakeLatchedKeyPresses(std::vector<int>& scancodes);

} // namespace PAL
