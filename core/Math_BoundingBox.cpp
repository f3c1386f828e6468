/*
 * Builds axis-aligned boxes from a minimum and maximum and encloses a list or a pair of boxes.
 * Enclose and Merge both collect the per-axis minimum and maximum over every corner with
 * WidenAroundCorners. GrownBox then pushes that range out by the margin and rebuilds the corners
 * and planes through FromMinMax.
 */
#include "core/Math_BoundingBox.h"

#include "core/Math_Scalar.h"

namespace Math {

BoundingBox BoundingBox::FromMinMax(const Vector3D& minimum, const Vector3D& maximum)
{
    const Vector3D& lo = minimum;
    const Vector3D& hi = maximum;
    BoundingBox box;
    box.center = (lo + hi) * 0.5f;
    box.corners[0] = {hi.x, hi.y, hi.z};
    box.corners[1] = {lo.x, hi.y, hi.z};
    box.corners[2] = {lo.x, hi.y, lo.z};
    box.corners[3] = {hi.x, hi.y, lo.z};
    box.corners[4] = {hi.x, lo.y, hi.z};
    box.corners[5] = {lo.x, lo.y, hi.z};
    box.corners[6] = {lo.x, lo.y, lo.z};
    box.corners[7] = {hi.x, lo.y, lo.z};

    const Vector3D extent = hi - lo;
    const float topArea = extent.x * extent.z;
    const float frontArea = extent.x * extent.y;
    const float sideArea = extent.y * extent.z;
    // Each plane passes through a corner on its face, with a normal as long as that face's area.
    // For an extent of (2, 3, 4), the top and bottom normals have length 8, front and back 6, and
    // right and left 12.
    box.planes[0].Set(box.corners[0], {0.0f, topArea, 0.0f});
    box.planes[1].Set(box.corners[4], {0.0f, -topArea, 0.0f});
    box.planes[2].Set(box.corners[4], {0.0f, 0.0f, frontArea});
    box.planes[3].Set(box.corners[6], {0.0f, 0.0f, -frontArea});
    box.planes[4].Set(box.corners[4], {sideArea, 0.0f, 0.0f});
    box.planes[5].Set(box.corners[5], {-sideArea, 0.0f, 0.0f});
    return box;
}

namespace {

void Widen(float value, float& minimum, float& maximum)
{
    // The else-if is enough because minimum never exceeds maximum: both start from the same
    // corner, so no value can be both above one and below the other.
    if (value > maximum) {
        maximum = value;
    } else if (value < minimum) {
        minimum = value;
    }
}

void WidenAroundCorners(const BoundingBox& box, Vector3D& minimum, Vector3D& maximum)
{
    for (const Vector3D& corner : box.corners) {
        Widen(corner.x, minimum.x, maximum.x);
        Widen(corner.y, minimum.y, maximum.y);
        Widen(corner.z, minimum.z, maximum.z);
    }
}

BoundingBox GrownBox(const Vector3D& minimum, const Vector3D& maximum, float margin)
{
    // The margin is clamped, so a negative margin grows nothing and never shrinks the box.
    const float grow = Max(margin, 0.0f);
    const Vector3D growth(grow, grow, grow);
    BoundingBox enclosing = BoundingBox::FromMinMax(minimum - growth, maximum + growth);
    enclosing.center = (minimum + maximum) * 0.5f;
    return enclosing;
}

} // namespace

BoundingBox BoundingBox::Enclose(std::span<const BoundingBox> boxes, float margin)
{
    // With no boxes there are no corners to seed from, so the default-constructed box is returned.
    if (boxes.empty()) {
        return BoundingBox();
    }
    // The seed is a real corner that the loop also visits, so it can never lie outside the final
    // range.
    Vector3D minimum = boxes.front().corners[0];
    Vector3D maximum = minimum;
    for (const BoundingBox& box : boxes) {
        WidenAroundCorners(box, minimum, maximum);
    }
    return GrownBox(minimum, maximum, margin);
}

// Enclose over the pair, reading only the corners: a node's box merged into its
// group's every frame need not be copied with its planes.
BoundingBox BoundingBox::Merge(const BoundingBox& first, const BoundingBox& second, float margin)
{
    // The first box's corner 0 seeds the range; it is widened again inside the loop, which is
    // harmless.
    Vector3D minimum = first.corners[0];
    Vector3D maximum = minimum;
    WidenAroundCorners(first, minimum, maximum);
    WidenAroundCorners(second, minimum, maximum);
    return GrownBox(minimum, maximum, margin);
}

} // namespace Math
