// Seeds: one valid payload of each message type 0 to 18, made by the layer's own
// writers, behind its type byte.

#include "fuzz/support/FuzzSeeds.h"
#include "zorvex/Zorvex_NetPayload.h"
#include "zorvex/Zorvex_NetworkFile.h"
#include "zorvex/Zorvex_QelPlayer.h"

#include <functional>
#include <string>

namespace {

using FuzzSeeds::Bytes;

FuzzSeeds::Seed Seed(std::int32_t type, const std::function<void(Zorvex::PayloadWriter&)>& write)
{
    std::vector<std::uint8_t> buffer;
    Zorvex::PayloadWriter writer(buffer);
    writer.WriteByte(static_cast<std::uint8_t>(type));
    write(writer);
    return {"type-" + std::to_string(type), Bytes(writer.GetData(), writer.GetData() + writer.GetSize())};
}

void WriteRecord(Zorvex::PayloadWriter& writer)
{
    Zorvex::QelPlayer player("ann", false, false, Network::Address("127.0.0.1", 5000));
    player.SetID(2);
    player.WriteRecord(writer);
}

void WriteObjectList(Zorvex::PayloadWriter& writer)
{
    Zorvex::NetworkFile file;
    file << std::int32_t{1} << std::int32_t{0};
    file.WriteString("Bullet");
    writer.WriteBytes(file.GetData(), static_cast<std::int32_t>(file.GetSize()));
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    const char data[3] = {1, 2, 3};
    return {
        Seed(Zorvex::kAdvertisement,
             [](Zorvex::PayloadWriter& writer) {
                 Zorvex::Advertisement advertisement;
                 advertisement.address = Network::Address("127.0.0.1", 4000);
                 advertisement.maxPlayers = 4;
                 advertisement.players = 1;
                 advertisement.passwordFlag = 1;
                 advertisement.name = "Room";
                 advertisement.networkId = "quivala";
                 advertisement.Write(writer);
             }),
        Seed(Zorvex::kJoinRequest,
             [](Zorvex::PayloadWriter& writer) {
                 writer.WriteString("pw");
                 WriteRecord(writer);
             }),
        Seed(Zorvex::kJoinAnswer, [](Zorvex::PayloadWriter& writer) { writer.WriteInt32(2); }),
        Seed(Zorvex::kPlayerRecord, WriteRecord),
        Seed(Zorvex::kPlayerRemoved, WriteRecord),
        Seed(Zorvex::kGroupCreated,
             [](Zorvex::PayloadWriter& writer) { Zorvex::GroupPayload{2, 5, "team", {1, 3}}.Write(writer); }),
        Seed(Zorvex::kGroupDestroyed,
             [](Zorvex::PayloadWriter& writer) {
                 writer.WriteInt32(2);
                 writer.WriteInt32(5);
             }),
        Seed(Zorvex::kObjectCreated, WriteObjectList),
        Seed(Zorvex::kObjectRemoved,
             [](Zorvex::PayloadWriter& writer) {
                 writer.WriteInt32(1);
                 writer.WriteInt32(7);
             }),
        Seed(Zorvex::kObjectState,
             [](Zorvex::PayloadWriter& writer) {
                 writer.WriteInt32(1);
                 writer.WriteInt32(1);
                 writer.WriteInt32(7);
             }),
        Seed(Zorvex::kText, [](Zorvex::PayloadWriter& writer) { Zorvex::TextPayload{2, 1, "hello"}.Write(writer); }),
        Seed(Zorvex::kData,
             [&](Zorvex::PayloadWriter& writer) {
                 Zorvex::DataPayload{2, 1, 7, 3, reinterpret_cast<const std::uint8_t*>(data)}.Write(writer);
             }),
        Seed(Zorvex::kLevelName, [](Zorvex::PayloadWriter& writer) { writer.WriteString("GameLevel"); }),
        Seed(Zorvex::kFullObjectList, WriteObjectList),
        Seed(Zorvex::kKeyboardState,
             [](Zorvex::PayloadWriter& writer) {
                 writer.WriteInt32(2);
                 writer.WriteBytes(std::vector<std::uint8_t>(12, 1).data(), 12);
             }),
        Seed(Zorvex::kMouseState,
             [](Zorvex::PayloadWriter& writer) {
                 writer.WriteInt32(2);
                 writer.WriteBytes(std::vector<std::uint8_t>(28, 0).data(), 28);
             }),
        Seed(Zorvex::kLevelReady, [](Zorvex::PayloadWriter& writer) { writer.WriteInt32(2); }),
        Seed(Zorvex::kPing, [](Zorvex::PayloadWriter& writer) { writer.WriteInt32(1); }),
        Seed(Zorvex::kPingAnswer, [](Zorvex::PayloadWriter& writer) { writer.WriteInt32(2); }),
    };
}

} // namespace

QUIVALA_FUZZ_SEEDS(network_payload, MakeSeeds)
