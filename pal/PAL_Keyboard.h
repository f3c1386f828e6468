#pragma once

#include <cstdint>
#include <vector>

namespace PAL {

// The platform's virtual-key codes that the engine's keyboard and mouse refer to by name.
namespace VirtualKey {
constexpr std::uint8_t LeftButton = 0x01;
constexpr std::uint8_t RightButton = 0x02;
constexpr std::uint8_t MiddleButton = 0x04;
constexpr std::uint8_t ExtraButton1 = 0x05;
constexpr std::uint8_t ExtraButton2 = 0x06;
constexpr std::uint8_t Shift = 0x10;
constexpr std::uint8_t Control = 0x11;
constexpr std::uint8_t Menu = 0x12;
constexpr std::uint8_t CapsLock = 0x14;
constexpr std::uint8_t NumLock = 0x90;
constexpr std::uint8_t ScrollLock = 0x91;
constexpr std::uint8_t LeftShift = 0xA0;
constexpr std::uint8_t RightShift = 0xA1;
constexpr std::uint8_t LeftControl = 0xA2;
constexpr std::uint8_t RightControl = 0xA3;
constexpr std::uint8_t LeftMenu = 0xA4;
constexpr std::uint8_t RightMenu = 0xA5;
} // namespace VirtualKey

constexpr int kVirtualKeyCount = 256;
constexpr std::uint8_t kKeyDownBit = 0x80;
constexpr std::uint8_t kKeyToggledBit = 0x01;

// The whole keyboard as 256 bytes indexed by virtual-key code: bit 7 set while the key
// is down, bit 0 set while a lock key is toggled on. The mouse buttons stand at their
// virtual keys. Keys are named by their place on a US keyboard.
void GetKeyboardState(std::uint8_t (&keys)[kVirtualKeyCount]);

// The keyboard state of a poll: as GetKeyboardState, with every key and mouse button
// that was pressed since the last poll reading down (see PAL_PressLatch.h).
void PollKeyboardState(std::uint8_t (&keys)[kVirtualKeyCount]);

// Replaces the list with the virtual keys of the key presses since the last take, in the
// order they came (one entry per press, a held key's repeats none; see PAL_PressLatch.h).
// Keys without a virtual key are left out.
void TakeKeyPresses(std::vector<std::uint8_t>& virtualKeys);

// Whether the lock key (CapsLock, NumLock or ScrollLock) is toggled on.
bool IsKeyToggled(std::uint8_t virtualKey);

// Builds the virtual-key array from an SDL scancode state array, SDL's modifier
// flags and SDL's mouse-button mask. GetKeyboardState is this over SDL's live state.
void BuildKeyboardState(const std::uint8_t* scancodeState, int scancodeCount, std::uint32_t modifiers,
                        std::uint32_t mouseButtons, std::uint8_t (&keys)[kVirtualKeyCount]);

} // namespace PAL
