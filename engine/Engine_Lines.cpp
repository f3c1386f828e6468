/*
 * A free list of segments: callers append point pairs or replace single points by index. A copy
 * keeps the points but goes back to white and fully opaque.
 */
#include "engine/Engine_Lines.h"

namespace Engine {

Lines::Lines(const Lines& source) : LineDrawable(source)
{
    // Only the points carry over from the source; colour and opacity are reset.
    SetColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    SetOpacity(1.0f);
}

Core::Object* Lines::Clone() const
{
    return new (__FILE__, __LINE__) Lines(*this);
}

// Each call appends one segment, so the points stay paired as 2i and 2i + 1.
void Lines::AddLine(const Math::Vector3D& a, const Math::Vector3D& b, const Math::Color&)
{
    Points().push_back(a);
    Points().push_back(b);
}

void Lines::SetPoint(std::uint64_t position, const Math::Vector3D& point)
{
    // An index past the end is ignored. GetPoint returns a default Vector3D for such an index.
    if (position < Points().size()) {
        Points()[position] = point;
    }
}

Math::Vector3D Lines::GetPoint(std::uint64_t position) const
{
    return position < GetPoints().size() ? GetPoints()[position] : Math::Vector3D();
}

} // namespace Engine
