/*
 * Turns SDL's physical key state into a 256-byte array indexed by virtual-key code. Fixed tables
 * pair single scancodes, scancode runs, mouse-button masks and lock-key modifier flags with
 * virtual keys. BuildKeyboardState clears the array and sets down bits from each table. It then
 * derives the generic Shift, Control and Menu entries from their sided keys and sets the toggled
 * bit for the lock keys. GetKeyboardState feeds it SDL's live state, PollKeyboardState first adds
 * presses latched since the last poll, and TakeKeyPresses maps the latched press list through the
 * same tables.
 */
#include "pal/PAL_Keyboard.h"

#include "pal/PAL_PressLatch.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include <cstring>

namespace PAL {

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    std::uint8_t virtualKey;
};

// Scancodes are physical places; the virtual keys are those of a US layout.
// Letters, digits and function keys follow as runs (see ScancodeRuns).
constexpr ScancodeKey scancodeKeys[] = {
    {SDL_SCANCODE_RETURN, 0x0D},       {SDL_SCANCODE_ESCAPE, 0x1B},
    {SDL_SCANCODE_BACKSPACE, 0x08},    {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_SPACE, 0x20},        {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA},    {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_GRAVE, 0xC0},        {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_CAPSLOCK, 0x14},     {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_SCROLLLOCK, 0x91},   {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D},       {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_PAGEUP, 0x21},       {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_END, 0x23},          {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27},        {SDL_SCANCODE_LEFT, 0x25},
    {SDL_SCANCODE_DOWN, 0x28},         {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},  {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PLUS, 0x6B},      {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_KP_0, 0x60},         {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_KP_COMMA, 0x6C},     {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_APPLICATION, 0x5D},  {SDL_SCANCODE_EXECUTE, 0x2B},
    {SDL_SCANCODE_HELP, 0x2F},         {SDL_SCANCODE_SELECT, 0x29},
    {SDL_SCANCODE_CLEAR, 0x0C},        {SDL_SCANCODE_SLEEP, 0x5F},
    {SDL_SCANCODE_MUTE, 0xAD},         {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xAF},     {SDL_SCANCODE_AUDIONEXT, 0xB0},
    {SDL_SCANCODE_AUDIOPREV, 0xB1},    {SDL_SCANCODE_AUDIOSTOP, 0xB2},
    {SDL_SCANCODE_AUDIOPLAY, 0xB3},    {SDL_SCANCODE_MAIL, 0xB4},
    {SDL_SCANCODE_MEDIASELECT, 0xB5},  {SDL_SCANCODE_AC_BACK, 0xA6},
    {SDL_SCANCODE_AC_FORWARD, 0xA7},   {SDL_SCANCODE_AC_REFRESH, 0xA8},
    {SDL_SCANCODE_AC_STOP, 0xA9},      {SDL_SCANCODE_AC_SEARCH, 0xAA},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xAB}, {SDL_SCANCODE_AC_HOME, 0xAC},
    {SDL_SCANCODE_LSHIFT, VirtualKey::LeftShift},     {SDL_SCANCODE_RSHIFT, VirtualKey::RightShift},
    {SDL_SCANCODE_LCTRL, VirtualKey::LeftControl},    {SDL_SCANCODE_RCTRL, VirtualKey::RightControl},
    {SDL_SCANCODE_LALT, VirtualKey::LeftMenu},        {SDL_SCANCODE_RALT, VirtualKey::RightMenu},
    {SDL_SCANCODE_LGUI, 0x5B},         {SDL_SCANCODE_RGUI, 0x5C},
};

// Runs of consecutive scancodes whose virtual keys are consecutive too.
struct ScancodeRun {
    SDL_Scancode first;
    SDL_Scancode last;
    std::uint8_t firstVirtualKey;
};

// Scancode first+i maps to firstVirtualKey+i, so SDL_SCANCODE_C, which is A+2, gives 0x43. Digit 0
// is its own run because its scancode follows 9 while its virtual key 0x30 comes before that of 1.
constexpr ScancodeRun scancodeRuns[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 0x41},     // letters
    {SDL_SCANCODE_1, SDL_SCANCODE_9, 0x31},     // digits 1 to 9 (0 comes after 9 in scancodes)
    {SDL_SCANCODE_0, SDL_SCANCODE_0, 0x30},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, 0x61}, // pad digits 1 to 9
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, 0x70},
    {SDL_SCANCODE_F13, SDL_SCANCODE_F24, 0x7C},
};

// The generic modifier keys are down while either of their sides is.
struct GenericKey {
    std::uint8_t virtualKey;
    std::uint8_t leftKey;
    std::uint8_t rightKey;
};

// These entries are applied after every sided key is marked, since they read the sided keys' down
// bits.
constexpr GenericKey genericKeys[] = {
    {VirtualKey::Shift, VirtualKey::LeftShift, VirtualKey::RightShift},
    {VirtualKey::Control, VirtualKey::LeftControl, VirtualKey::RightControl},
    {VirtualKey::Menu, VirtualKey::LeftMenu, VirtualKey::RightMenu},
};

struct MouseKey {
    std::uint32_t buttonMask;
    std::uint8_t virtualKey;
};

constexpr MouseKey mouseKeys[] = {
    {SDL_BUTTON_LMASK, VirtualKey::LeftButton},    {SDL_BUTTON_RMASK, VirtualKey::RightButton},
    {SDL_BUTTON_MMASK, VirtualKey::MiddleButton},  {SDL_BUTTON_X1MASK, VirtualKey::ExtraButton1},
    {SDL_BUTTON_X2MASK, VirtualKey::ExtraButton2},
};

struct LockKey {
    std::uint32_t modifier;
    std::uint8_t virtualKey;
};

// The toggled bit comes from SDL's modifier flags, not from whether the key is held. The key's
// down bit comes from its own scancode entry above.
constexpr LockKey lockKeys[] = {
    {KMOD_CAPS, VirtualKey::CapsLock},
    {KMOD_NUM, VirtualKey::NumLock},
    {KMOD_SCROLL, VirtualKey::ScrollLock},
};

// 0 for a scancode without a virtual key.
std::uint8_t VirtualKeyOfScancode(int scancode)
{
    // Single keys are searched before runs, and the first match wins. Return and keypad Enter both
    // give 0x0D.
    for (const ScancodeKey& key : scancodeKeys) {
        if (key.scancode == scancode) {
            return key.virtualKey;
        }
    }
    for (const ScancodeRun& run : scancodeRuns) {
        if (scancode >= run.first && scancode <= run.last) {
            // For example, SDL_SCANCODE_F5 is F1+4 and gives 0x70 + 4 = 0x74.
            return static_cast<std::uint8_t>(run.firstVirtualKey + (scancode - run.first));
        }
    }
    return 0;
}

// MarkDown only ever sets the bit, so a virtual key fed by two scancodes (0x0D from Return and
// keypad Enter) reads down while either one is down.
void MarkDown(std::uint8_t (&keys)[kVirtualKeyCount], std::uint8_t virtualKey, bool isDown)
{
    if (isDown) {
        keys[virtualKey] |= kKeyDownBit;
    }
}

} // namespace

void BuildKeyboardState(const std::uint8_t* scancodeState, int scancodeCount, std::uint32_t modifiers,
                        std::uint32_t mouseButtons, std::uint8_t (&keys)[kVirtualKeyCount])
{
    // The array must be cleared first because the steps below only OR bits in.
    std::memset(keys, 0, sizeof(keys));
    const auto isScancodeDown = [&](int scancode) {
        // Scancodes at or past scancodeCount read as up, so a shorter state array is never read
        // past its end.
        return scancode < scancodeCount && scancodeState[scancode] != 0;
    };
    for (const ScancodeKey& key : scancodeKeys) {
        MarkDown(keys, key.virtualKey, isScancodeDown(key.scancode));
    }
    for (const ScancodeRun& run : scancodeRuns) {
        for (int scancode = run.first; scancode <= run.last; ++scancode) {
            const auto virtualKey = static_cast<std::uint8_t>(run.firstVirtualKey + (scancode - run.first));
            MarkDown(keys, virtualKey, isScancodeDown(scancode));
        }
    }
    for (const GenericKey& key : genericKeys) {
        // With only Right Shift down, keys[0xA1] holds 0x80, so keys[0x10] gets 0x80 too.
        MarkDown(keys, key.virtualKey, ((keys[key.leftKey] | keys[key.rightKey]) & kKeyDownBit) != 0);
    }
    for (const MouseKey& key : mouseKeys) {
        MarkDown(keys, key.virtualKey, (mouseButtons & key.buttonMask) != 0);
    }
    for (const LockKey& key : lockKeys) {
        if ((modifiers & key.modifier) != 0) {
            // The bit is ORed in, so a lock key that is held and toggled on reads 0x81.
            keys[key.virtualKey] |= kKeyToggledBit;
        }
    }
}

void GetKeyboardState(std::uint8_t (&keys)[kVirtualKeyCount])
{
    int scancodeCount = 0;
    const std::uint8_t* scancodeState = SDL_GetKeyboardState(&scancodeCount);
    const std::uint32_t mouseButtons = SDL_GetGlobalMouseState(nullptr, nullptr);
    BuildKeyboardState(scancodeState, scancodeCount, SDL_GetModState(), mouseButtons, keys);
}

void PollKeyboardState(std::uint8_t (&keys)[kVirtualKeyCount])
{
    int scancodeCount = 0;
    const std::uint8_t* live = SDL_GetKeyboardState(&scancodeCount);
    // The live array is copied, capped at SDL_NUM_SCANCODES, so that TakeLatchedKeys works on the
    // copy and SDL's own state array is left unwritten.
    std::array<std::uint8_t, SDL_NUM_SCANCODES> scancodeState{};
    const int count = std::min(scancodeCount, static_cast<int>(scancodeState.size()));
    std::copy(live, live + count, scancodeState.begin());
    TakeLatchedKeys(scancodeState.data(), count);
    const std::uint32_t mouseButtons =
        SDL_GetGlobalMouseState(nullptr, nullptr) | TakeLatchedButtons(PressReader::Keyboard);
    BuildKeyboardState(scancodeState.data(), count, SDL_GetModState(), mouseButtons, keys);
}

void TakeKeyPresses(std::vector<std::uint8_t>& virtualKeys)
{
    std::vector<int> scancodes;
    TakeLatchedKeyPresses(scancodes);
    // The list is cleared after the take; scancodes that map to 0 are dropped.
    virtualKeys.clear();
    for (const int scancode : scancodes) {
        if (const std::uint8_t virtualKey = VirtualKeyOfScancode(scancode); virtualKey != 0) {
            virtualKeys.push_back(virtualKey);
        }
    }
}

bool IsKeyToggled(std::uint8_t virtualKey)
{
    const std::uint32_t modifiers = SDL_GetModState();
    // SDL's modifier flags are read at the time of the call; any key other than the three lock
    // keys gives false.
    for (const LockKey& key : lockKeys) {
        if (key.virtualKey == virtualKey) {
            return (modifiers & key.modifier) != 0;
        }
    }
    return false;
}

} // namespace PAL
