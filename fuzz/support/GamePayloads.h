#pragma once

// One valid payload of each game-layer message type 0 to 18, made by the layer's
// own writers, for the seeds of the targets that take those messages. The ids they
// name: players 1 (the host), 2 ("ann") and 3, group 5, replicated object 7 of player 1.

#include "fuzz/support/FuzzSeeds.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace FuzzSupport {

// {message type, payload} for the types 0 to 18 in order.
std::vector<std::pair<std::int32_t, FuzzSeeds::Bytes>> ValidGamePayloads();

} // namespace FuzzSupport
