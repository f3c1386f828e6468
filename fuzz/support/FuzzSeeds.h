#pragma once

// Seeds for the fuzz targets, made by the project's own writers. Each target's seed
// file registers a maker under the target's name; the fuzz_seeds program writes
// every seed to <folder>/<target>/seed-<name>.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace FuzzSeeds {

using Bytes = std::vector<std::uint8_t>;

struct Seed {
    std::string name;
    Bytes bytes;
};

using SeedMaker = std::vector<Seed> (*)();

struct SeedRegistrar {
    SeedRegistrar(const char* target, SeedMaker maker);
};

// Every registered target with its maker, in registration order.
const std::vector<std::pair<std::string, SeedMaker>>& RegisteredMakers();

} // namespace FuzzSeeds

// QUIVALA_FUZZ_SEEDS(object_stream, MakeObjectStreamSeeds) in the target's seed file.
#define QUIVALA_FUZZ_SEEDS(target, maker)                                                                  \
    namespace {                                                                                              \
    const ::FuzzSeeds::SeedRegistrar seedRegistrar_##target(#target, maker);                                 \
    }
