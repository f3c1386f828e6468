#pragma once

#include <cstdint>

namespace Zorvex {

// The number of by-name lookups in layers since the program started, for benchmarks:
// each layer a lookup searches counts once (a level-wide lookup that finds its object
// in the third layer counts three). Main thread only, like the layers.
std::uint64_t GetLayerNameLookupCount();

} // namespace Zorvex
