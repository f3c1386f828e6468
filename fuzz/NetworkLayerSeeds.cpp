// Seeds: one valid message of each type 0 to 18 for the host and for the client,
// each on the way and from the sender that may send it (support/GamePayloads.h),
// framed by the session's own writer; and for the host a text cut in two reads and
// a stream whose header length no message may have.

#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/GamePayloads.h"
#include "fuzz/support/NetworkLayerInput.h"
#include "network/Network_Message.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <string>

namespace NetworkLayerSeeds {

namespace LayerInput = FuzzSupport::NetworkLayerInput;
using FuzzSeeds::Bytes;

Bytes Frame(std::int32_t type, const Bytes& payload)
{
    const Network::MessageBuffer block =
        Network::Message::Build(type, payload.data(), static_cast<std::int32_t>(payload.size()));
    return Bytes(block.Get(), block.Get() + payload.size() + Network::Message::kHeaderSize);
}

void AddRecord(Bytes& input, std::uint8_t route, const Bytes& bytes)
{
    input.push_back(route);
    input.push_back(static_cast<std::uint8_t>(bytes.size() & 0xFF));
    input.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
    input.insert(input.end(), bytes.begin(), bytes.end());
}

// Where each type reaches a host from its client, and a client from its host.
std::uint8_t HostRoute(std::int32_t type)
{
    const bool datagram = type == Zorvex::kKeyboardState || type == Zorvex::kMouseState || type == Zorvex::kPingAnswer;
    return LayerInput::Route(datagram ? LayerInput::kDatagram : LayerInput::kStream, LayerInput::kAnn);
}

std::uint8_t ClientRoute(std::int32_t type)
{
    if (type == Zorvex::kAdvertisement) {
        return LayerInput::Route(LayerInput::kOther, LayerInput::kStranger);
    }
    const bool datagram = type == Zorvex::kObjectState || type == Zorvex::kLevelName || type == Zorvex::kPing;
    return LayerInput::Route(datagram ? LayerInput::kDatagram : LayerInput::kStream, LayerInput::kHostPlayer);
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    std::vector<FuzzSeeds::Seed> seeds;
    for (const auto& [type, payload] : FuzzSupport::ValidGamePayloads()) {
        const Bytes frame = Frame(type, payload);
        Bytes host{LayerInput::kHost};
        AddRecord(host, HostRoute(type), frame);
        seeds.push_back({"host-type-" + std::to_string(type), host});
        Bytes client{LayerInput::kClient};
        AddRecord(client, ClientRoute(type), frame);
        seeds.push_back({"client-type-" + std::to_string(type), client});
    }
    const Bytes text = Frame(Zorvex::kText, FuzzSupport::ValidGamePayloads()[Zorvex::kText].second);
    Bytes split{LayerInput::kHost};
    AddRecord(split, HostRoute(Zorvex::kText), Bytes(text.begin(), text.begin() + 5));
    AddRecord(split, HostRoute(Zorvex::kText), Bytes(text.begin() + 5, text.end()));
    seeds.push_back({"host-text-split", split});
    Bytes badLength{LayerInput::kHost};
    AddRecord(badLength, HostRoute(Zorvex::kText),
              Bytes{10, 0, 0, 0, 0x01, 0x00, 0x40, 0x00});
    AddRecord(badLength, LayerInput::Route(LayerInput::kStream, LayerInput::kBob), text);
    seeds.push_back({"host-bad-length", badLength});
    return seeds;
}

} // namespace NetworkLayerSeeds

QUIVALA_FUZZ_SEEDS(network_layer, NetworkLayerSeeds::MakeSeeds)
