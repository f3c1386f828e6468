/*
 * Checks the key tables and the SDL bridge. The tables map engine key codes to virtual keys and
 * back. PAL::BuildKeyboardState turns an SDL scancode array, modifier flags and a mouse-button
 * mask into one byte per virtual key, holding a down bit and a toggle bit. The fixture builds that
 * array from a list of scancodes and returns the virtual keys whose down bit is set, in ascending
 * order. It keeps the array in keys_ so tests can also read the toggle bits.
 */
#include "input/Input_KeyCodes.h"
#include "pal/PAL_Keyboard.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace {

TEST(KeyCodes, MapEngineCodesToVirtualKeysRangeByRange)
{
    struct Case {
        int keyCode;
        int virtualKey;
    };
    // The cases sit at the ends of ranges. Codes 15, 16 and 17 all give 0x15, and 125 and 126 both
    // give 0x92. Virtual keys such as 0x07 and 0x16 are skipped between neighbouring codes.
    const Case cases[] = {
        {0, 0x01},   {5, 0x06},   {6, 0x08},   {7, 0x09},   {8, 0x0C},   {9, 0x0D},   {10, 0x10},
        {15, 0x15},  {16, 0x15},  {17, 0x15},  {18, 0x17},  {20, 0x19},  {21, 0x19},  {22, 0x1B},
        {27, 0x20},  {43, 0x30},  {52, 0x39},  {53, 0x41},  {78, 0x5A},  {81, 0x5D},  {82, 0x5F},
        {83, 0x60},  {92, 0x69},  {122, 0x87}, {123, 0x90}, {125, 0x92}, {126, 0x92}, {130, 0x96},
        {131, 0xA0}, {132, 0xA1}, {154, 0xB7}, {155, 0xBA}, {161, 0xC0}, {162, 0xDB}, {166, 0xDF},
        {167, 0xE1}, {173, 0xE7}, {174, 0xE9}, {195, 0xFE},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(Input::GetVirtualKey(entry.keyCode), entry.virtualKey) << "key code " << entry.keyCode;
    }
}

// Back from a virtual key: the lowest engine code naming it, -1 for a virtual key no code names.
TEST(KeyCodes, VirtualKeysMapBackToTheirLowestEngineCode)
{
    struct Case {
        std::uint8_t virtualKey;
        int keyCode;
    };
    // Where several codes share a virtual key, the lowest is returned, so 0x15 gives 15 rather
    // than 16 or 17. Skipped values such as 0x07 and 0x16 give -1.
    const Case cases[] = {
        {0x01, 0},   {0x08, 6},   {0x0D, 9},   {0x15, 15},  {0x19, 20},  {0x41, 53},  {0x5A, 78},
        {0x92, 125}, {0xA0, 131}, {0xFE, 195}, {0x00, -1},  {0x07, -1},  {0x16, -1},  {0x3A, -1},
        {0x5E, -1},  {0xFF, -1},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(Input::GetKeyCode(entry.virtualKey), entry.keyCode) << "virtual key " << static_cast<int>(entry.virtualKey);
    }
}

TEST(KeyCodes, CodesOutsideTheTableHaveNoVirtualKey)
{
    // Both out-of-range codes give 0, which is also the virtual key that no code names.
    EXPECT_EQ(Input::GetVirtualKey(-1), 0);
    EXPECT_EQ(Input::GetVirtualKey(Input::kKeyCodeCount), 0);
}

class KeyboardStateFromSdl : public ::testing::Test {
protected:
    std::vector<std::uint8_t> DownKeys(const std::vector<SDL_Scancode>& scancodes, std::uint32_t modifiers = 0,
                                       std::uint32_t mouseButtons = 0)
    {
        // Every scancode starts up, and only the listed ones are set to 1.
        std::uint8_t scancodeState[SDL_NUM_SCANCODES] = {};
        for (const SDL_Scancode scancode : scancodes) {
            scancodeState[scancode] = 1;
        }
        PAL::BuildKeyboardState(scancodeState, SDL_NUM_SCANCODES, modifiers, mouseButtons, keys_);
        std::vector<std::uint8_t> down;
        // The scan runs upwards, so left Shift gives {0x10, 0xA0}: the generic key before the
        // sided one.
        for (int virtualKey = 0; virtualKey < PAL::kVirtualKeyCount; ++virtualKey) {
            if ((keys_[virtualKey] & PAL::kKeyDownBit) != 0) {
                down.push_back(static_cast<std::uint8_t>(virtualKey));
            }
        }
        return down;
    }

    std::uint8_t keys_[PAL::kVirtualKeyCount] = {};
};

TEST_F(KeyboardStateFromSdl, PlacesKeysAtTheirUsVirtualKeys)
{
    struct Case {
        SDL_Scancode scancode;
        std::vector<std::uint8_t> virtualKeys;
    };
    const std::vector<Case> cases = {
        {SDL_SCANCODE_A, {0x41}},
        {SDL_SCANCODE_Z, {0x5A}},
        {SDL_SCANCODE_1, {0x31}},
        {SDL_SCANCODE_0, {0x30}},
        {SDL_SCANCODE_KP_0, {0x60}},
        {SDL_SCANCODE_KP_9, {0x69}},
        {SDL_SCANCODE_F1, {0x70}},
        {SDL_SCANCODE_F24, {0x87}},
        {SDL_SCANCODE_ESCAPE, {0x1B}},
        {SDL_SCANCODE_RETURN, {0x0D}},
        {SDL_SCANCODE_SEMICOLON, {0xBA}},
        {SDL_SCANCODE_APOSTROPHE, {0xDE}},
        {SDL_SCANCODE_LSHIFT, {0x10, 0xA0}},
        {SDL_SCANCODE_RCTRL, {0x11, 0xA3}},
        {SDL_SCANCODE_LALT, {0x12, 0xA4}},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(DownKeys({entry.scancode}), entry.virtualKeys) << SDL_GetScancodeName(entry.scancode);
    }
}

TEST_F(KeyboardStateFromSdl, MouseButtonsStandAtTheirVirtualKeys)
{
    // Left, right and middle land at 0x01, 0x02 and 0x04. X1 and X2 land at 0x05 and 0x06.
    EXPECT_EQ(DownKeys({}, 0, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK),
              (std::vector<std::uint8_t>{0x01, 0x02, 0x04}));
    EXPECT_EQ(DownKeys({}, 0, SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK), (std::vector<std::uint8_t>{0x05, 0x06}));
}

TEST_F(KeyboardStateFromSdl, LockTogglesSetBitZeroOnly)
{
    // Lock flags alone set only the toggle bit, so no key is down. Scroll Lock has no flag here
    // and stays 0.
    EXPECT_TRUE(DownKeys({}, KMOD_CAPS | KMOD_NUM).empty());
    EXPECT_EQ(keys_[PAL::VirtualKey::CapsLock], PAL::kKeyToggledBit);
    EXPECT_EQ(keys_[PAL::VirtualKey::NumLock], PAL::kKeyToggledBit);
    EXPECT_EQ(keys_[PAL::VirtualKey::ScrollLock], 0);

    // With its scancode held and its flag on, Caps Lock has both bits set.
    DownKeys({SDL_SCANCODE_CAPSLOCK}, KMOD_CAPS);
    EXPECT_EQ(keys_[PAL::VirtualKey::CapsLock], PAL::kKeyDownBit | PAL::kKeyToggledBit);
}

TEST_F(KeyboardStateFromSdl, ShortScancodeArraysAreReadOnlyWithinTheirLength)
{
    // The array covers scancodes only up to A. The length argument bounds the read, and A still
    // lands at 0x41.
    std::uint8_t scancodeState[SDL_SCANCODE_A + 1] = {};
    scancodeState[SDL_SCANCODE_A] = 1;
    PAL::BuildKeyboardState(scancodeState, SDL_SCANCODE_A + 1, 0, 0, keys_);
    EXPECT_EQ(keys_[0x41], PAL::kKeyDownBit);
}

} // namespace
