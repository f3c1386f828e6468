/*
 * Classifies a point against a circle, measures its distance to straight lines through one shared
 * projection helper, and writes the point to files. The stream operators call Save and Load, so
 * both read and write x then y.
 */
#include "core/Math_Vector2D.h"

#include "core/Core_File.h"
#include "core/Math_Circle2D.h"
#include "core/Math_Classification.h"
#include "core/Math_Line2D.h"
#include "core/Math_Ray2D.h"

namespace Math {

namespace {

float DistanceToStraight(const Vector2D& point, const Point2D& start, const Vector2D& direction, Vector2D& closest)
{
    // Dividing by the squared length lets any non-zero direction work. For point (3, 4), start (0,
    // 0) and direction (2, 0): 6 / 4 = 1.5, so closest is (3, 0) and the distance is 4.
    const float lengthSquared = DotProduct(direction, direction);
    if (lengthSquared != 0.0f) {
        closest = start + direction * (DotProduct(direction, point - start) / lengthSquared);
    }
    return (point - closest).Length();
}

} // namespace

int Vector2D::ClassifyToCircle(const Circle2D& circle) const
{
    const float distance = (*this - circle.center).Length();
    // Only an exact float match with the radius reaches the on-circle code. For example, (3, 4)
    // against radius 5 at the origin gives Intersecting.
    if (circle.radius < distance) {
        return Code::Outside;
    }
    return circle.radius > distance ? Code::Inside : Code::Intersecting;
}

float Vector2D::DistanceToLine(const Vector2D& start, const Vector2D& direction, Vector2D& closest) const
{
    return DistanceToStraight(*this, start, direction, closest);
}

float Vector2D::DistanceToLine2D(const Ray2D& ray, Vector2D& closest) const
{
    return DistanceToStraight(*this, ray.origin, ray.direction, closest);
}

float Vector2D::DistanceToLine2D(const Line2D& line, Vector2D& closest) const
{
    return DistanceToStraight(*this, line.point, line.direction, closest);
}

void Vector2D::Save(Core::File& file) const
{
    file << x << y;
}

void Vector2D::Load(Core::File& file)
{
    file >> x >> y;
}

Core::File& operator<<(Core::File& file, const Vector2D& vector)
{
    vector.Save(file);
    return file;
}

Core::File& operator>>(Core::File& file, Vector2D& vector)
{
    vector.Load(file);
    return file;
}

} // namespace Math
