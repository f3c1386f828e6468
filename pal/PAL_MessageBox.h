#pragma once

#include <cstdint>
#include <vector>

namespace Core {

// Icon kinds of ShowMessageBox; any other value shows no icon.
namespace MessageBoxIcon {
inline constexpr std::int32_t Information = 1;
inline constexpr std::int32_t Warning = 2;
inline constexpr std::int32_t Error = 3;
inline constexpr std::int32_t Question = 4;
} // namespace MessageBoxIcon

// One bit per button; a button set is the sum of its buttons' bits, and the
// result of ShowMessageBox is the bit of the button pressed (Abort is 0).
namespace MessageBoxButton {
inline constexpr std::int32_t Abort = 0;
inline constexpr std::int32_t Cancel = 2;
inline constexpr std::int32_t Continue = 4;
inline constexpr std::int32_t Ignore = 8;
inline constexpr std::int32_t No = 16;
inline constexpr std::int32_t Ok = 32;
inline constexpr std::int32_t Retry = 64;
inline constexpr std::int32_t TryAgain = 128;
inline constexpr std::int32_t Yes = 256;
} // namespace MessageBoxButton

// Shows a modal message box without owner window and returns the button pressed.
// The sets OK+Cancel, Retry+Cancel, Retry+Ignore (with Abort), Yes+No,
// Yes+No+Cancel and TryAgain+Continue+Cancel have their own layouts; any other
// set shows OK alone. Without a display the text goes to stderr and the result
// is OK.
std::int32_t ShowMessageBox(const char* caption, const char* text, std::int32_t icon, std::int32_t buttons);

} // namespace Core

namespace PAL {

// The buttons, left to right, that the platform's box shows for a button set.
const std::vector<std::int32_t>& GetMessageBoxButtons(std::int32_t buttonSet);

// Replaces the way message boxes are shown (tests and headless tools install
// their own); null restores the platform's box. Returns the previous handler.
using MessageBoxHandler = std::int32_t (*)(const char* caption, const char* text, std::int32_t icon,
                                           std::int32_t buttons);
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace PAL
