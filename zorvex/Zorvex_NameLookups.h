#pragma once

#include <cstdint>

namespace Zorvex {

// The number of by-name lookups in layers since the program started, for benchmarks:
// each layer a lookup searches counts once (a level-wide lookup that finds its object
// in the third layer counts three). Main thread only, like the layers.
std::uint64_t GetLayerNameLookupCount();

// A number that changes whenever what a lookup by name could find changes: an object
// filed in a layer's name lists, taken out of them or renamed there, a layer made,
// loaded or destroyed, a level's layers added or dropped. Never 0. Main thread only.
std::uint64_t GetNameListsVersion();
void NoteNameListsChanged();

} // namespace Zorvex
