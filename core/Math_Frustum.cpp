/*
 * Builds a view frustum's corners and inward unit planes from a perspective projection, moves them
 * by a world transform, and tests bounding boxes against the planes. SetProjection must run before
 * the other methods, which read only the planes and corners. Transform changes those in place, so
 * calling it repeatedly stacks the transforms.
 */
#include "core/Math_Frustum.h"

#include "core/Math_BoundingBox.h"
#include "core/Math_Classification.h"

#include <algorithm>
#include <iterator>

namespace Math {

namespace {

// Sets the plane from (a, b, c, d) scaled to a unit normal.
void SetUnitPlane(Plane& plane, const Vector4D& coefficients)
{
    // A zero normal length here would divide by zero.
    const float length = Vector3D(coefficients.x, coefficients.y, coefficients.z).Length();
    plane.Set(coefficients.x / length, coefficients.y / length, coefficients.z / length, coefficients.w / length);
}

Vector4D Row(const Matrix4x4& matrix, int row)
{
    return {matrix(row, 0), matrix(row, 1), matrix(row, 2), matrix(row, 3)};
}

Vector4D Combine(const Vector4D& first, float sign, const Vector4D& second)
{
    return {first.x + sign * second.x, first.y + sign * second.y, first.z + sign * second.z, first.w + sign * second.w};
}

} // namespace

void Frustum::SetProjection(const Matrix4x4& matrix)
{
    projection = matrix;
    const float* m = matrix.m;
    // Near and far distances are recovered from two matrix entries. With m[10] = -2 and m[14] =
    // -3, near = -3 / -3 = 1 and far = -3 / -1 = 3.
    const float nearDistance = m[14] / (m[10] - 1.0f);
    const float farDistance = m[14] / (m[10] + 1.0f);
    // m[8] and m[9] shift the half-widths for an off-centre frustum. The far half-widths scale by
    // far / near through similar triangles: xn = 1 at near 1 becomes xf = 3 at far 3.
    const float xn = nearDistance * (m[8] + 1.0f) / m[0];
    const float yn = nearDistance * (m[9] + 1.0f) / m[5];
    const float xf = xn * farDistance / nearDistance;
    const float yf = yn * farDistance / nearDistance;
    // Corners 0 to 3 lie on the +y side and 4 to 7 on the -y side. Near corners sit at z = -near
    // and far corners at z = -far.
    corners[0] = {xn, yn, -nearDistance};
    corners[1] = {-xn, yn, -nearDistance};
    corners[2] = {-xf, yf, -farDistance};
    corners[3] = {xf, yf, -farDistance};
    corners[4] = {xn, -yn, -nearDistance};
    corners[5] = {-xn, -yn, -nearDistance};
    corners[6] = {-xf, -yf, -farDistance};
    corners[7] = {xf, -yf, -farDistance};

    // Each clip plane is the fourth row plus or minus another row. Rows 1, 2 and 0 give
    // top/bottom, near/far and right/left, in the order the header names.
    const Vector4D w = Row(matrix, 3);
    SetUnitPlane(planes[0], Combine(w, -1.0f, Row(matrix, 1)));
    SetUnitPlane(planes[1], Combine(w, 1.0f, Row(matrix, 1)));
    SetUnitPlane(planes[2], Combine(w, 1.0f, Row(matrix, 2)));
    SetUnitPlane(planes[3], Combine(w, -1.0f, Row(matrix, 2)));
    SetUnitPlane(planes[4], Combine(w, -1.0f, Row(matrix, 0)));
    SetUnitPlane(planes[5], Combine(w, 1.0f, Row(matrix, 0)));
}

void Frustum::Transform(const Matrix4x4& matrix)
{
    // Plane coefficients move by the inverse transpose of the point transform. Re-normalising
    // afterwards undoes any length change caused by scaling.
    Matrix4x4 planeTransform = matrix;
    planeTransform.Invert();
    planeTransform.Transpose();
    for (Plane& plane : planes) {
        SetUnitPlane(plane, MultiplyVector4D(planeTransform, {plane.a, plane.b, plane.c, plane.d}));
    }
    for (Vector3D& corner : corners) {
        corner = TransformPoint(matrix, corner);
    }
}

int Frustum::Classify(const BoundingBox& box) const
{
    // A box starts as Inside. It becomes Outside as soon as one plane has all 8 corners behind it,
    // and becomes Intersecting when some plane has only part of the box behind it.
    int result = Code::Inside;
    for (const Plane& plane : planes) {
        int behind = 0;
        for (const Vector3D& corner : box.corners) {
            if (corner.ClassifyToPlane(plane) == Code::Behind) {
                ++behind;
            }
        }
        if (behind == 8) {
            return Code::Outside;
        }
        if (behind > 0) {
            result = Code::Intersecting;
        }
    }
    return result;
}

bool Frustum::Excludes(const BoundingBox& box) const
{
    // all_of stops at the first corner not behind a plane, and any_of stops at the first plane
    // that excludes the box.
    const auto allBehind = [&box](const Plane& plane) {
        return std::all_of(std::begin(box.corners), std::end(box.corners),
                           [&plane](const Vector3D& corner) { return corner.ClassifyToPlane(plane) == Code::Behind; });
    };
    return std::any_of(std::begin(planes), std::end(planes), allBehind);
}

} // namespace Math
