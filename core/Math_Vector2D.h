#pragma once

#include "core/Math_Scalar.h"

#include <cmath>

namespace Core {
class File;
}

namespace Math {

class Circle2D;
class Ray2D;
class Line2D;

// A 2D vector of two floats. Math::Point2D names the same type: positions are
// Point2D, directions and offsets Vector2D. Equality is exact.
class Vector2D {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2D() = default;
    constexpr Vector2D(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vector2D operator-() const { return {-x, -y}; }
    constexpr Vector2D operator+(const Vector2D& other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2D operator-(const Vector2D& other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2D operator*(float scale) const { return {x * scale, y * scale}; }
    constexpr Vector2D& operator+=(const Vector2D& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr Vector2D& operator-=(const Vector2D& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr bool operator==(const Vector2D& other) const { return x == other.x && y == other.y; }

    constexpr float Dot(const Vector2D& other) const { return x * other.x + y * other.y; }
    float Length() const { return std::sqrt(x * x + y * y); }

    // Divides by the length; a vector shorter than the tolerance is left as it is.
    void Normalize()
    {
        const float length = Length();
        if (length >= kTolerance) {
            x /= length;
            y /= length;
        }
    }

    // Divided by any non-zero length; (0, 0) only for an exactly zero vector.
    Vector2D GetNormalized() const
    {
        const float length = Length();
        return length == 0.0f ? Vector2D() : Vector2D(x / length, y / length);
    }

    constexpr void SetZero() { x = y = 0.0f; }

    // The unit vector at the angle in degrees; components below 0.0001 in magnitude
    // become exactly 0 so that quarter turns are exact.
    static Vector2D FromAngle(float degrees)
    {
        const double radians = degrees * kDegreesToRadiansExact;
        return {SnapToZero(static_cast<float>(std::cos(radians))), SnapToZero(static_cast<float>(std::sin(radians)))};
    }

    // 2 outside the circle, 3 strictly inside, 0 on it.
    int ClassifyToCircle(const Circle2D& circle) const;

    // Distance to the line through start along direction; closest receives the
    // nearest point of the line. A zero direction leaves closest as it is and
    // measures the distance to it.
    float DistanceToLine(const Vector2D& start, const Vector2D& direction, Vector2D& closest) const;
    // As DistanceToLine with the shape's point and direction.
    float DistanceToLine2D(const Ray2D& ray, Vector2D& closest) const;
    float DistanceToLine2D(const Line2D& line, Vector2D& closest) const;

    void Save(Core::File& file) const;
    void Load(Core::File& file);

private:
    static float SnapToZero(float value) { return value != 0.0f && std::fabs(value) < 0.0001f ? 0.0f : value; }
};

constexpr Vector2D operator*(float scale, const Vector2D& vector) { return vector * scale; }
constexpr Vector2D operator/(const Vector2D& vector, float divisor) { return {vector.x / divisor, vector.y / divisor}; }
constexpr float DotProduct(const Vector2D& a, const Vector2D& b) { return a.Dot(b); }

// The 2D cross product a.x b.y - a.y b.x.
constexpr float CrossProduct(const Vector2D& a, const Vector2D& b) { return a.x * b.y - a.y * b.x; }

// Eight bytes: x then y.
Core::File& operator<<(Core::File& file, const Vector2D& vector);
Core::File& operator>>(Core::File& file, Vector2D& vector);

} // namespace Math
