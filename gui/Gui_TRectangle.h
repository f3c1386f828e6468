#pragma once

#include "gui/Gui_NRectangle.h"

#include <array>
#include <cstdint>

namespace GUI {

// A rectangle that carries the texture coordinates (u, v; v grows upwards like y) of
// its corners, in the order left-bottom, right-bottom, right-top, left-top. Every quad
// the GUI builds uses the same corner order, so corner i meets coordinate i.
class TRectangle : public NRectangle {
public:
    // Texture coordinates default to the whole texture: (0,0), (1,0), (1,1), (0,1).
    TRectangle() = default;
    TRectangle(float x, float y, float width, float height) : NRectangle(x, y, width, height) {}
    explicit TRectangle(const NRectangle& rectangle) : NRectangle(rectangle) {}

    // The corner must lie in 0 to 3.
    const Math::Vector2D& GetTexCoord(std::int32_t corner) const;
    void SetTexCoord(std::int32_t corner, const Math::Vector2D& coordinate);

private:
    std::array<Math::Vector2D, 4> texCoords_{{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};
};

// Cuts the source to the clip and moves its texture coordinates by the cut fractions,
// so the kept part shows the matching part of the texture (a mirrored span stays
// mirrored). False, with out untouched, when the cut leaves no valid rectangle.
bool ClipTextured(TRectangle& out, const TRectangle& source, const NRectangle& clip);

// 48 bytes: the rectangle's 16, then u and v of corners 0 to 3 as float32.
Core::File& operator<<(Core::File& file, const TRectangle& rectangle);
Core::File& operator>>(Core::File& file, TRectangle& rectangle);

} // namespace GUI
