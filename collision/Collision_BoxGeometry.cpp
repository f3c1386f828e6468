/*
 * Helpers for the box tests: the outcode of a point against an axis-aligned box, clipping a
 * segment to a box with the side of each crossing, whether a circle meets a closed box, and the
 * angle of a unit vector. ClipSegmentToRectangle orders the bounds, then keeps moving an outside
 * end point onto the edge its outcode names, through EdgeCrossing, and takes a fresh outcode of
 * the moved point each round.
 */
#include "collision/Collision_BoxGeometry.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Collision2D {

// The comparisons are strict, so a point lying exactly on an edge counts as inside. Example: (5,
// 12) against [0, 10] x [0, 10] gives OutcodeAbove alone, 1.
int ComputeOutcode(float x, float y, float xMin, float xMax, float yMin, float yMax)
{
    int code = 0;
    if (y > yMax) {
        code |= OutcodeAbove;
    } else if (y < yMin) {
        code |= OutcodeBelow;
    }
    if (x > xMax) {
        code |= OutcodeRight;
    } else if (x < xMin) {
        code |= OutcodeLeft;
    }
    return code;
}

namespace {

struct Box {
    float xMin;
    float xMax;
    float yMin;
    float yMax;
};

// Where the segment from (x1, y1) with direction (dx, dy) crosses the edge named by the code.
Math::Point2D EdgeCrossing(int code, float x1, float y1, float dx, float dy, const Box& box, std::uint8_t& side)
{
    // Above is tested first, then Below, then Right, so a corner code moves the point to the
    // horizontal edge first. The caller stops when both ends share an outside bit, so the other
    // end is not on this side and dy here (or dx below) is not zero.
    if ((code & OutcodeAbove) != 0) {
        side = BoxSideTop;
        return Math::Point2D(x1 + dx * (box.yMax - y1) / dy, box.yMax);
    }
    if ((code & OutcodeBelow) != 0) {
        side = BoxSideBottom;
        return Math::Point2D(x1 + dx * (box.yMin - y1) / dy, box.yMin);
    }
    if ((code & OutcodeRight) != 0) {
        side = BoxSideRight;
        return Math::Point2D(box.xMax, y1 + dy * (box.xMax - x1) / dx);
    }
    // Reached only with OutcodeLeft set, because the caller never passes a code of 0.
    side = BoxSideLeft;
    return Math::Point2D(box.xMin, y1 + dy * (box.xMin - x1) / dx);
}

} // namespace

int ClipSegmentToRectangle(float x1, float y1, float x2, float y2, float xA, float xB, float yA, float yB,
                           Math::Point2D points[2], std::uint8_t sides[2])
{
    // Ordering the bounds lets callers pass them in either order.
    if (xB < xA) {
        std::swap(xA, xB);
    }
    if (yB < yA) {
        std::swap(yA, yB);
    }
    const Box box{xA, xB, yA, yB};
    int count = 0;
    int code1 = ComputeOutcode(x1, y1, box.xMin, box.xMax, box.yMin, box.yMax);
    int code2 = ComputeOutcode(x2, y2, box.xMin, box.xMax, box.yMin, box.yMax);
    // Each round moves one outside end point onto a box edge, so at most four rounds
    // run; the bound also ends the loop for non-finite input.
    for (int round = 0; round < 4 && count < 2; ++round) {
        // Both ends inside leaves nothing to report. Two ends sharing an outside bit lie wholly
        // beyond one edge, so the segment misses the box.
        if ((code1 == 0 && code2 == 0) || (code1 & code2) != 0) {
            break;
        }
        const bool firstEnd = code1 != 0;
        std::uint8_t side = 0;
        const Math::Point2D crossing =
            EdgeCrossing(firstEnd ? code1 : code2, x1, y1, x2 - x1, y2 - y1, box, side);
        // The side is stored before it is known whether the crossing lies on the box; when it does
        // not, count stays the same and the next round overwrites this slot.
        sides[count] = side;
        int& code = firstEnd ? code1 : code2;
        (firstEnd ? x1 : x2) = crossing.x;
        (firstEnd ? y1 : y2) = crossing.y;
        code = ComputeOutcode(crossing.x, crossing.y, box.xMin, box.xMax, box.yMin, box.yMax);
        // A crossing on an edge's extension beyond a corner gets a nonzero code and is moved again
        // next round. Example: (-5, 5) to (5, 5) in [0, 10] x [0, 10] crosses at (0, 5) with
        // BoxSideLeft; both codes are then 0, so the loop ends with count 1.
        if (code == 0) {
            points[count] = crossing;
            ++count;
        }
    }
    return count;
}

// A centre strictly inside is a hit; otherwise the centre is clamped to the nearest box point and
// a distance equal to the radius still counts. Example: centre (13, 5), radius 3, box [0, 10] x
// [0, 10]: nearest (10, 5), distance 3, true.
bool CircleTouchesRectangle(float centreX, float centreY, float radius, float xMin, float xMax, float yMin, float yMax)
{
    const bool insideX = centreX > xMin && centreX < xMax;
    const bool insideY = centreY > yMin && centreY < yMax;
    if (insideX && insideY) {
        return true;
    }
    const float nearestX = centreX <= xMin ? xMin : (centreX >= xMax ? xMax : centreX);
    const float nearestY = centreY <= yMin ? yMin : (centreY >= yMax ? yMax : centreY);
    const float dx = centreX - nearestX;
    const float dy = centreY - nearestY;
    return radius >= std::sqrt(dx * dx + dy * dy);
}

// For y >= 0 acos gives 0 to pi. For y < 0 asin gives -pi/2 to 0, and a negative x maps it to pi -
// angle, past pi. Example: (-0.6, -0.8): asin is about -0.93, so the result is about 4.07.
float AngleOfUnitVector(float x, float y)
{
    if (y >= 0.0f) {
        return std::acos(x);
    }
    const float angle = std::asin(y);
    return x < 0.0f ? std::numbers::pi_v<float> - angle : angle;
}

} // namespace Collision2D
