/*
 * Fills a plane either from its coefficients or from a point and a normal, and keeps both forms in
 * step. It classifies a point by the sign of the point's offset from the stored point, taken along
 * the normal.
 */
#include "core/Math_Plane.h"

#include "core/Math_Classification.h"
#include "core/Math_Scalar.h"

namespace Math {

namespace {

// A point that counts as lying on a plane when it is this close to the plane's stored point.
constexpr float kNearPlanePoint = 0.05f;

} // namespace

void Plane::Set(float aValue, float bValue, float cValue, float dValue)
{
    a = aValue;
    b = bValue;
    c = cValue;
    d = dValue;
    normal = Vector3D(a, b, c);
    // Picks where the plane crosses an axis. With c usable, x = y = 0 gives z = -d / c; for
    // example, (0, 0, 2, -4) gives the point (0, 0, 2).
    if (Abs(c) >= kTolerance) {
        point = Vector3D(0.0f, 0.0f, -d / c);
    } else if (Abs(b) >= kTolerance) {
        point = Vector3D(0.0f, -d / b, 0.0f);
    } else if (Abs(a) >= kTolerance) {
        point = Vector3D(-d / a, 0.0f, 0.0f);
    }
}

void Plane::Set(const Vector3D& onPlane, const Vector3D& planeNormal)
{
    point = onPlane;
    normal = planeNormal;
    a = normal.x;
    b = normal.y;
    c = normal.z;
    // This d makes the stored point satisfy a x + b y + c z + d = 0.
    d = -DotProduct(point, normal);
}

int Vector3D::ClassifyToPlane(const Plane& plane) const
{
    const Vector3D offset = *this - plane.point;
    // Within 0.05 of the stored point counts as on the plane on either side; farther away, only an
    // exact zero dot product does.
    if (offset.Length() <= kNearPlanePoint) {
        return Code::Intersecting;
    }
    const float side = DotProduct(offset, plane.normal);
    if (side > 0.0f) {
        return Code::InFront;
    }
    return side < 0.0f ? Code::Behind : Code::Intersecting;
}

} // namespace Math
