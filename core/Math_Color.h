#pragma once

namespace Core {
class File;
}

namespace Math {

// An RGBA colour of four floats, nominally 0 to 1 and never clamped.
// The default is opaque black.
class Color {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    constexpr Color operator+(const Color& other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(const Color& other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    // Scales all four components, alpha included.
    constexpr Color operator*(float scale) const { return {r * scale, g * scale, b * scale, a * scale}; }
    constexpr bool operator==(const Color& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

// The initial colour of drawables, render items, sprites and line objects.
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Sixteen bytes: r, g, b, a.
Core::File& operator<<(Core::File& file, const Color& color);
Core::File& operator>>(Core::File& file, Color& color);

} // namespace Math
