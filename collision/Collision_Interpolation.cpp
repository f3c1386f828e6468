/*
 * Holds one sub-step cap shared by every caller, starting at 20; the setter ignores values of 1 or
 * less.
 */
#include "collision/Collision_Interpolation.h"

namespace Collision2D {

namespace {
std::int32_t maximumInterpolationValue = 20;
}

std::int32_t GetMaximumInterpolationValue()
{
    return maximumInterpolationValue;
}

void SetMaximumInterpolationValue(std::int32_t value)
{
    if (value > 1) {
        maximumInterpolationValue = value;
    }
}

} // namespace Collision2D
