#pragma once

#include <cmath>

namespace Math {

class Plane;

// A 3D vector of three floats: scene-graph vertices and matrix arithmetic.
// The 2D drawables store their vertices with z = 0.
class Vector3D {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3D() = default;
    constexpr Vector3D(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vector3D operator-() const { return {-x, -y, -z}; }
    constexpr Vector3D operator+(const Vector3D& other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3D operator-(const Vector3D& other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3D operator*(float scale) const { return {x * scale, y * scale, z * scale}; }
    constexpr Vector3D& operator+=(const Vector3D& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    constexpr bool operator==(const Vector3D& other) const { return x == other.x && y == other.y && z == other.z; }

    constexpr float Dot(const Vector3D& other) const { return x * other.x + y * other.y + z * other.z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    // Divides by the length; only an exactly zero vector is left as it is.
    void Normalize()
    {
        const float length = Length();
        if (length != 0.0f) {
            x /= length;
            y /= length;
            z /= length;
        }
    }

    // 8 in front of the plane, 9 behind, 0 on it or within 0.05 of the plane's stored point.
    int ClassifyToPlane(const Plane& plane) const;
};

constexpr float DotProduct(const Vector3D& a, const Vector3D& b) { return a.Dot(b); }

constexpr Vector3D CrossProduct(Vector3D a, Vector3D b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace Math
