#pragma once

#include "core/Core_String.h"
#include "core/Math_Point2D.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Zorvex {

// The static collision of one level layer, as a text file of whitespace-separated
// items (CR counts as whitespace, numbers are read without regard to the locale):
//
//   header-word  n  then n segment records  x1, y1, x2, y2, z, id
//   header-word  m  then m circle records   x, y, r, z, id
//
// The header words are not looked at. x to z are decimal floating-point numbers,
// each followed by one separator character (whitespace before it is skipped; a
// comma serves); id is an unsigned decimal integer with no separator after it. z
// is truncated towards zero and its low eight bits are the shape's z group. The
// form without ids has records without the id and its separator.
//
// Reading stops at the first header, count, separator or value that does not
// read, keeping the shapes before it; a non-finite number or a z outside the
// int32 range ends it too. A negative count reads no records of that kind.
struct StaticSegmentRecord {
    Math::Point2D a;
    Math::Point2D b;
    std::uint8_t z = 0;
    std::int32_t id = 0;
};

struct StaticCircleRecord {
    Math::Point2D center;
    float radius = 0.0f;
    std::uint8_t z = 0;
    std::int32_t id = 0;
};

struct StaticCollisionContents {
    std::vector<StaticSegmentRecord> segments;
    std::vector<StaticCircleRecord> circles;
};

StaticCollisionContents ParseStaticCollision(std::string_view text, bool withIds);
// A file that cannot be read (missing, a folder, a read error, over 64 MiB) gives no
// shapes. The path is an engine path.
StaticCollisionContents ReadStaticCollisionFile(const Core::String& path, bool withIds);

} // namespace Zorvex
