/*
 * Implements the rectangle's position setter, point test, overlap and stream form. Both the
 * overlap and the reader build a fresh rectangle through the constructor.
 */
#include "gui/Gui_NRectangle.h"

#include "core/Core_File.h"

#include <algorithm>

namespace GUI {

void NRectangle::SetPosition(const Math::Vector2D& position)
{
    x_ = position.x;
    y_ = position.y;
}

bool NRectangle::IsInside(float px, float py) const
{
    // The test is closed on all sides: for (0, 0, 10, 5), the corner (10, 5) is inside.
    return x_ <= px && px <= GetRight() && y_ <= py && py <= GetTop();
}

bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b)
{
    const float left = std::max(a.GetLeft(), b.GetLeft());
    const float bottom = std::max(a.GetBottom(), b.GetBottom());
    const float right = std::min(a.GetRight(), b.GetRight());
    const float top = std::min(a.GetTop(), b.GetTop());
    // Disjoint inputs keep a negative size: (0, 0, 2, 2) and (5, 0, 2, 2) give left 5 and right 2,
    // so width -3, which IsValid rejects.
    out = NRectangle(left, bottom, right - left, top - bottom);
    return out.IsValid();
}

Core::File& operator<<(Core::File& file, const NRectangle& rectangle)
{
    return file << rectangle.GetLeft() << rectangle.GetBottom() << rectangle.GetWidth() << rectangle.GetHeight();
}

Core::File& operator>>(Core::File& file, NRectangle& rectangle)
{
    // The current fields seed the locals, so each starts with a defined value before the reads.
    float x = rectangle.GetLeft();
    float y = rectangle.GetBottom();
    float width = rectangle.GetWidth();
    float height = rectangle.GetHeight();
    file >> x >> y >> width >> height;
    rectangle = NRectangle(x, y, width, height);
    return file;
}

} // namespace GUI
