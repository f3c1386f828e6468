// Seeds: one valid payload of each message type 0 to 18, made by the layer's own
// writers, behind its type byte.

#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/GamePayloads.h"

#include <algorithm>
#include <string>

namespace NetworkPayloadSeeds {

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    std::vector<FuzzSeeds::Seed> seeds;
    for (const auto& [type, payload] : FuzzSupport::ValidGamePayloads()) {
        FuzzSeeds::Bytes bytes(1 + payload.size(), static_cast<std::uint8_t>(type));
        std::copy(payload.begin(), payload.end(), bytes.begin() + 1);
        seeds.push_back({"type-" + std::to_string(type), bytes});
    }
    return seeds;
}

} // namespace NetworkPayloadSeeds

QUIVALA_FUZZ_SEEDS(network_payload, NetworkPayloadSeeds::MakeSeeds)
