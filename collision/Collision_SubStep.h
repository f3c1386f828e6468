#pragma once

#include <cstdint>

namespace Collision2D {

// Sub-step i (1-based) of a step cut into count sub-steps of length h = 1 / count. Times
// are fractions of the step: the sub-step covers [(i - 1) h, i h].
struct SubStep {
    SubStep(float length, float index, std::int32_t count) : h(length), i(index), n(count) {}

    // The sub-step i of count, with h = 1 / count.
    static SubStep Of(std::int32_t index, std::int32_t count)
    {
        return SubStep(1.0f / static_cast<float>(count), static_cast<float>(index), count);
    }

    float Start() const { return (i - 1.0f) * h; }
    float End() const { return i * h; }
    // The first sub-step starts from the copies of the shapes made at the old pose.
    bool IsFirst() const { return i == 1.0f; }
    // The time from the end of the sub-step to the end of the step: h (n - i).
    float RestAfterEnd() const { return h * (static_cast<float>(n) - i); }
    // The time from the start of the sub-step to the end of the step: h (n - i + 1).
    float RestFromStart() const { return h * (static_cast<float>(n) - i + 1.0f); }
    // A time within the step from a fraction of this sub-step.
    float TimeAt(float fraction) const { return Start() + fraction * h; }

    float h;
    float i;
    std::int32_t n;
};

} // namespace Collision2D
