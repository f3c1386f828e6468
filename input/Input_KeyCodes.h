#pragma once

#include <cstdint>

namespace Input {

// Engine key codes name the platform's virtual keys in the order the virtual-key
// constants were declared, aliases included, so some codes share a virtual key
// (16 and 17, 20 and 21, 125 and 126).
constexpr int kKeyCodeCount = 196;

// The codes that the engine and the game name directly.
enum KeyCode : int {
    KEY_BACK = 6,
    KEY_TAB = 7,
    KEY_RETURN = 9,
    KEY_SHIFT = 10,
    KEY_CONTROL = 11,
    KEY_MENU = 12,
    KEY_PAUSE = 13,
    KEY_CAPITAL = 14,
    KEY_ESCAPE = 22,
    KEY_SPACE = 27,
    KEY_PRIOR = 28,
    KEY_NEXT = 29,
    KEY_END = 30,
    KEY_HOME = 31,
    KEY_LEFT = 32,
    KEY_UP = 33,
    KEY_RIGHT = 34,
    KEY_DOWN = 35,
    KEY_INSERT = 40,
    KEY_DELETE = 41,
    KEY_0 = 43, // KEY_0 + n is the digit n
    KEY_9 = 52,
    KEY_A = 53, // KEY_A + n is the n-th letter
    KEY_Z = 78,
    KEY_NUMPAD0 = 83, // KEY_NUMPAD0 + n is the pad digit n
    KEY_NUMPAD9 = 92,
    KEY_MULTIPLY = 93,
    KEY_ADD = 94,
    KEY_SEPARATOR = 95,
    KEY_SUBTRACT = 96,
    KEY_DECIMAL = 97,
    KEY_DIVIDE = 98,
    KEY_F1 = 99, // KEY_F1 + n is the function key n + 1, up to F24
    KEY_NUMLOCK = 123,
    KEY_SCROLL = 124,
    KEY_LSHIFT = 131,
    KEY_RSHIFT = 132,
    KEY_LCONTROL = 133,
    KEY_RCONTROL = 134,
    KEY_LMENU = 135,
    KEY_RMENU = 136,
    KEY_OEM_1 = 155, // ; and :
    KEY_OEM_PLUS = 156,
    KEY_OEM_COMMA = 157,
    KEY_OEM_MINUS = 158,
    KEY_OEM_PERIOD = 159,
    KEY_OEM_2 = 160, // / and ?
    KEY_OEM_3 = 161, // ` and ~
    KEY_OEM_4 = 162, // [ and {
    KEY_OEM_5 = 163, // \ and |
    KEY_OEM_6 = 164, // ] and }
    KEY_OEM_7 = 165, // ' and "
};

// The virtual-key code of an engine key code; 0 for a code outside 0 ... 195.
std::uint8_t GetVirtualKey(int keyCode);
// The lowest engine key code of a virtual key; -1 for a virtual key that no code names.
int GetKeyCode(std::uint8_t virtualKey);

} // namespace Input
