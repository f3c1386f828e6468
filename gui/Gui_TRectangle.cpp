/*
 * Texture-mapped rectangles. The corner accessors index a four-entry array and assert the range.
 * ClipTextured turns a geometric cut of the rectangle into the matching cut of its texture
 * coordinates. The stream operators write the NRectangle base and then the four corners in corner
 * order, and read them back in that order.
 */
#include "gui/Gui_TRectangle.h"

#include "core/Core_File.h"

#include <cassert>

namespace GUI {

const Math::Vector2D& TRectangle::GetTexCoord(std::int32_t corner) const
{
    assert(corner >= 0 && corner < 4);
    return texCoords_[static_cast<std::size_t>(corner)];
}

void TRectangle::SetTexCoord(std::int32_t corner, const Math::Vector2D& coordinate)
{
    assert(corner >= 0 && corner < 4);
    texCoords_[static_cast<std::size_t>(corner)] = coordinate;
}

bool ClipTextured(TRectangle& out, const TRectangle& source, const NRectangle& clip)
{
    NRectangle kept;
    if (!Intersect(kept, source, clip)) {
        return false;
    }
    // The spans run along the bottom and the left edge; a mirrored span is negative
    // and the same formulas keep the mirror.
    const float spanU = source.GetTexCoord(1).x - source.GetTexCoord(0).x;
    const float spanV = source.GetTexCoord(3).y - source.GetTexCoord(0).y;
    // Example: source left 0, width 100, u from 0 to 1, kept part from 20 to 100; cutLeft = 20 /
    // 100 * 1 = 0.2, so corner 0's u becomes 0.2. Mirrored, u runs from 1 to 0, the span is -1,
    // the cut is -0.2 and u becomes 0.8.
    const float cutLeft = (kept.GetLeft() - source.GetLeft()) / source.GetWidth() * spanU;
    const float cutRight = (source.GetRight() - kept.GetRight()) / source.GetWidth() * spanU;
    const float cutBottom = (kept.GetBottom() - source.GetBottom()) / source.GetHeight() * spanV;
    const float cutTop = (source.GetTop() - kept.GetTop()) / source.GetHeight() * spanV;
    // Out is written only after the intersection succeeds, which leaves it untouched on failure.
    out = TRectangle(kept);
    out.SetTexCoord(0, {source.GetTexCoord(0).x + cutLeft, source.GetTexCoord(0).y + cutBottom});
    // Right-side corners subtract the cut, left-side corners add it; top corners subtract the
    // vertical cut, bottom corners add it.
    out.SetTexCoord(1, {source.GetTexCoord(1).x - cutRight, source.GetTexCoord(1).y + cutBottom});
    out.SetTexCoord(2, {source.GetTexCoord(2).x - cutRight, source.GetTexCoord(2).y - cutTop});
    out.SetTexCoord(3, {source.GetTexCoord(3).x + cutLeft, source.GetTexCoord(3).y - cutTop});
    return true;
}

Core::File& operator<<(Core::File& file, const TRectangle& rectangle)
{
    file << static_cast<const NRectangle&>(rectangle);
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        file << rectangle.GetTexCoord(corner).x << rectangle.GetTexCoord(corner).y;
    }
    return file;
}

Core::File& operator>>(Core::File& file, TRectangle& rectangle)
{
    file >> static_cast<NRectangle&>(rectangle);
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        // Each corner's u and v are read in place of its current coordinate, in the order
        // operator<< writes them.
        Math::Vector2D coordinate = rectangle.GetTexCoord(corner);
        file >> coordinate.x >> coordinate.y;
        rectangle.SetTexCoord(corner, coordinate);
    }
    return file;
}

} // namespace GUI
