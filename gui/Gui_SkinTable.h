#pragma once

#include "core/Core_String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace GUI {

// One state of a skin: its cell in the picture and the cuts of its nine parts, in
// texture pixels relative to the cell's bottom-left corner (u right, v up).
struct SkinRecord {
    static constexpr std::uint32_t kBytes = 32;

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float left = 0.0f;       // width of the left column
    float rightStart = 0.0f; // where the right column starts
    float bottom = 0.0f;     // height of the bottom row
    float topStart = 0.0f;   // where the top row starts
};

// 32 bytes: the eight float32 in declaration order.
Core::File& operator<<(Core::File& file, const SkinRecord& record);
Core::File& operator>>(Core::File& file, SkinRecord& record);

// A ".gui" table: an int32 count, then that many records. Only whole records present
// in the bytes count, so a count larger than the bytes (or negative, or zero) never
// allocates beyond them; short or missing bytes give fewer or no records.
std::vector<SkinRecord> ReadSkinTable(Core::File& file);
std::vector<SkinRecord> ReadSkinTable(const unsigned char* bytes, std::size_t size);
// The table of an engine path (backslashes); a missing file gives no records.
std::vector<SkinRecord> LoadSkinTable(const Core::String& path);

} // namespace GUI
