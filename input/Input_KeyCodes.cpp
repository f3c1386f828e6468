/*
 * Translates engine key codes to the platform's virtual-key codes and back, using two tables built
 * at compile time from a short list of ranges. The forward table is filled range by range. The
 * reverse table is derived from it. The static_asserts check chosen entries of both when this
 * compiles.
 */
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

// The ranges run on without a gap from 0 to 195, so every key code gets a virtual key. Ranges 16
// and 17 both begin at 0x15.
constexpr KeyRange keyRanges[] = {
    {0, 5, 0x01},     {6, 7, 0x08},     {8, 9, 0x0C},     {10, 15, 0x10},   {16, 16, 0x15},
    {17, 17, 0x15},   {18, 20, 0x17},   {21, 21, 0x19},   {22, 52, 0x1B},   {53, 81, 0x41},
    {82, 122, 0x5F},  {123, 125, 0x90}, {126, 130, 0x92}, {131, 154, 0xA0}, {155, 161, 0xBA},
    {162, 166, 0xDB}, {167, 173, 0xE1}, {174, 195, 0xE9},
};

constexpr std::array<std::uint8_t, kKeyCodeCount> BuildKeyTable()
{
    std::array<std::uint8_t, kKeyCodeCount> table{};
    for (const KeyRange& range : keyRanges) {
        for (int code = range.firstCode; code <= range.lastCode; ++code) {
            // Example: code 27 lies in {22, 52, 0x1B}, so it gets 0x1B + (27 - 22) = 0x20.
            table[code] = static_cast<std::uint8_t>(range.firstVirtualKey + (code - range.firstCode));
        }
    }
    return table;
}

constexpr std::array<std::uint8_t, kKeyCodeCount> kKeyTable = BuildKeyTable();

// Filled from the highest code down, so that the lowest of aliased codes stays.
constexpr std::array<std::int16_t, 256> BuildReverseKeyTable()
{
    std::array<std::int16_t, 256> table{};
    table.fill(-1);
    // Codes 15, 16 and 17 all map to 0x15. The downward loop writes 15 last, so 15 is kept.
    // Virtual keys that no code reaches keep -1.
    for (int code = kKeyCodeCount - 1; code >= 0; --code) {
        table[kKeyTable[code]] = static_cast<std::int16_t>(code);
    }
    return table;
}

constexpr std::array<std::int16_t, 256> kReverseKeyTable = BuildReverseKeyTable();

static_assert(kKeyTable[KEY_ESCAPE] == 0x1B && kKeyTable[KEY_SPACE] == 0x20);
static_assert(kKeyTable[KEY_0] == 0x30 && kKeyTable[KEY_A] == 0x41 && kKeyTable[KEY_Z] == 0x5A);
static_assert(kKeyTable[KEY_LSHIFT] == 0xA0 && kKeyTable[KEY_OEM_7] == 0xDE && kKeyTable[195] == 0xFE);
static_assert(kReverseKeyTable[0x15] == 15 && kReverseKeyTable[0x92] == 125 && kReverseKeyTable[0x00] == -1);

} // namespace

std::uint8_t GetVirtualKey(int keyCode)
{
    return keyCode >= 0 && keyCode < kKeyCodeCount ? kKeyTable[keyCode] : 0;
}

int GetKeyCode(std::uint8_t virtualKey)
{
    // A uint8_t always indexes inside the 256 entries, so no range check is needed here.
    return kReverseKeyTable[virtualKey];
}

} // namespace Input
