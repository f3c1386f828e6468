#include "input/Input_KeyCodes.h"

#include <array>

namespace Input {

namespace {

// A run of engine codes whose virtual keys increase by one from firstVirtualKey.
struct KeyRange {
    int firstCode;
    int lastCode;
    std::uint8_t firstVirtualKey;
};

constexpr KeyRange keyRanges[] = {
    {0, 5, 0x01},     {6, 7, 0x08},     {8, 9, 0x0C},     {10, 15, 0x10},   {16, 16, 0x15},
    {17, 17, 0x15},   {18, 20, 0x17},   {21, 21, 0x19},   {22, 52, 0x1B},   {53, 81, 0x41},
    {82, 122, 0x5F},  {123, 125, 0x90}, {126, 130, 0x92}, {131, 154, 0xA0}, {155, 161, 0xBA},
    {162, 166, 0xDB}, {167, 173, 0xE1}, {174, 195, 0xE9},
};

constexpr std::array<std::uint8_t, KeyCodeCount> BuildKeyTable()
{
    std::array<std::uint8_t, KeyCodeCount> table{};
    for (const KeyRange& range : keyRanges) {
        for (int code = range.firstCode; code <= range.lastCode; ++code) {
            table[code] = static_cast<std::uint8_t>(range.firstVirtualKey + (code - range.firstCode));
        }
    }
    return table;
}

constexpr std::array<std::uint8_t, KeyCodeCount> keyTable = BuildKeyTable();

static_assert(keyTable[KEY_ESCAPE] == 0x1B && keyTable[KEY_SPACE] == 0x20);
static_assert(keyTable[KEY_0] == 0x30 && keyTable[KEY_A] == 0x41 && keyTable[KEY_Z] == 0x5A);
static_assert(keyTable[KEY_LSHIFT] == 0xA0 && keyTable[KEY_OEM_7] == 0xDE && keyTable[195] == 0xFE);

} // namespace

std::uint8_t GetVirtualKey(int keyCode)
{
    return keyCode >= 0 && keyCode < KeyCodeCount ? keyTable[keyCode] : 0;
}

} // namespace Input
