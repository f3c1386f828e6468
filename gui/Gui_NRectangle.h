#pragma once

#include "core/Math_Vector2D.h"

namespace Core {
class File;
}

namespace GUI {

// An axis-aligned rectangle in GUI pixels: origin at the window's bottom-left corner,
// y up. A rectangle narrower or lower than one pixel is empty everywhere in the GUI.
class NRectangle {
public:
    NRectangle() = default;
    NRectangle(float x, float y, float width, float height) : x_(x), y_(y), width_(width), height_(height) {}

    float GetLeft() const { return x_; }
    float GetBottom() const { return y_; }
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    float GetRight() const { return x_ + width_; }
    float GetTop() const { return y_ + height_; }
    void SetLeft(float x) { x_ = x; }
    void SetBottom(float y) { y_ = y; }
    void SetWidth(float width) { width_ = width; }
    void SetHeight(float height) { height_ = height; }
    Math::Vector2D GetPosition() const { return {x_, y_}; }
    void SetPosition(const Math::Vector2D& position);

    // Every edge counts as inside, the top-right corner included.
    bool IsInside(float px, float py) const;
    // At least one pixel wide and high.
    bool IsValid() const { return width_ >= 1.0f && height_ >= 1.0f; }

    // Exact comparison of the four fields.
    bool operator==(const NRectangle& other) const = default;

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

// Writes the overlap of a and b into out, even when it is empty (its width or height
// may then be zero or negative); true when the overlap is valid.
bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b);

// 16 bytes: X, Y, Width, Height as float32.
Core::File& operator<<(Core::File& file, const NRectangle& rectangle);
Core::File& operator>>(Core::File& file, NRectangle& rectangle);

} // namespace GUI
