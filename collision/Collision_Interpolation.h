#pragma once

#include <cstdint>

namespace Collision2D {

// Highest value the engine stores.
constexpr std::int32_t kMaximumInterpolationLimit = 1000;

// The most sub-steps any dynamic object's step is cut into; shared by all engines and
// layers. 20 at start.
std::int32_t GetMaximumInterpolationValue();
// Stores the value only when it is greater than 1.
void SetMaximumInterpolationValue(std::int32_t value);

} // namespace Collision2D
