#pragma once

#include "core/Core_File.h"
#include "core/Math_Point2D.h"
#include "core/Math_Random.h"
#include "core/Math_Vector2D.h"

#include <array>
#include <cstdint>

namespace Zorvex {

// The corners of the rectangle emitters: corner 0 = (x, y), 1 = (x + width, y),
// 2 = (x + width, y + height), 3 = (x, y + height). Side k runs from corner k to
// corner k + 1 (side 3 back to corner 0); with a positive width and height its
// direction is the side's outward normal.
struct RectangleCorners {
    std::array<Math::Point2D, 4> corners;

    RectangleCorners(float x, float y, float width, float height)
        : corners{{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}}
    {
    }

    // A side number from 0 to 3, the two outer sides half as often as the others
    // (1/6, 1/3, 1/3, 1/6).
    static std::int32_t DrawSide() { return Math::RandomInt(3); }

    static Math::Vector2D SideDirection(std::int32_t side)
    {
        static constexpr Math::Vector2D directions[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
        return directions[side & 3];
    }

    const Math::Point2D& SideStart(std::int32_t side) const { return corners[static_cast<std::size_t>(side & 3)]; }
    const Math::Point2D& SideEnd(std::int32_t side) const { return corners[static_cast<std::size_t>((side + 1) & 3)]; }

    void Save(Core::File& file) const
    {
        for (const Math::Point2D& corner : corners) {
            file << corner;
        }
    }

    void Load(Core::File& file)
    {
        for (Math::Point2D& corner : corners) {
            file >> corner;
        }
    }
};

} // namespace Zorvex
