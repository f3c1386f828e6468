#pragma once

#include "engine/Engine_LineDrawable.h"

#include <cstdint>

namespace Engine {

// A free list of segments, given one at a time; white and opaque until its owner
// colours it.
class Lines : public LineDrawable {
public:
    Lines() = default;
    // The node part and the points; colour white and opacity 1 (not copied).
    Lines(const Lines& source);
    Core::Object* Clone() const override;

    // Appends a, then b. The colour argument is not used: the list has one colour.
    void AddLine(const Math::Vector3D& a, const Math::Vector3D& b, const Math::Color& color);
    // The start (A) and end (B) of segment i. Setting past the points does nothing;
    // getting past them gives (0, 0, 0).
    void SetPointA(std::uint32_t index, const Math::Vector3D& point) { SetPoint(2 * std::uint64_t{index}, point); }
    void SetPointB(std::uint32_t index, const Math::Vector3D& point) { SetPoint(2 * std::uint64_t{index} + 1, point); }
    Math::Vector3D GetPointA(std::uint32_t index) const { return GetPoint(2 * std::uint64_t{index}); }
    Math::Vector3D GetPointB(std::uint32_t index) const { return GetPoint(2 * std::uint64_t{index} + 1); }

private:
    void SetPoint(std::uint64_t position, const Math::Vector3D& point);
    Math::Vector3D GetPoint(std::uint64_t position) const;
};

} // namespace Engine
