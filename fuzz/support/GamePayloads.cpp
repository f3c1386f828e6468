/*
 * Builds one well-formed payload for each listed network message type, as pairs of the type
 * constant and the bytes the game's own writers produce, for seeding fuzz targets. Each entry
 * hands a write function to Payload, which runs it on a fresh PayloadWriter and copies out what
 * was written. WriteRecord and WriteObjectList are shared by entries written the same way, and the
 * number 2 used in several entries matches the id WriteRecord gives its player.
 */
#include "fuzz/support/GamePayloads.h"

#include "zorvex/Zorvex_NetPayload.h"
#include "zorvex/Zorvex_NetworkFile.h"
#include "zorvex/Zorvex_QelPlayer.h"

#include <functional>

namespace FuzzSupport {

namespace {

// Copies the bytes out of the writer before it and its local buffer go out of scope, so the
// returned seed owns its data.
std::pair<std::int32_t, FuzzSeeds::Bytes> Payload(std::int32_t type,
                                                  const std::function<void(Zorvex::PayloadWriter&)>& write)
{
    std::vector<std::uint8_t> buffer;
    Zorvex::PayloadWriter writer(buffer);
    write(writer);
    return {type, FuzzSeeds::Bytes(writer.GetData(), writer.GetData() + writer.GetSize())};
}

// A player record with id 2 and a loopback address, written by the player's own WriteRecord; used
// alone by two entries and after the password in the join request.
void WriteRecord(Zorvex::PayloadWriter& writer)
{
    Zorvex::QelPlayer player("ann", false, false, Network::Address("127.0.0.1", 5000));
    player.SetID(2);
    player.WriteRecord(writer);
}

// A NetworkFile holding two int32 values and a string, appended to the payload as one raw block;
// its size is narrowed to int32 for WriteBytes.
void WriteObjectList(Zorvex::PayloadWriter& writer)
{
    Zorvex::NetworkFile file;
    file << std::int32_t{1} << std::int32_t{0};
    file.WriteString("Bullet");
    writer.WriteBytes(file.GetData(), static_cast<std::int32_t>(file.GetSize()));
}

} // namespace

std::vector<std::pair<std::int32_t, FuzzSeeds::Bytes>> ValidGamePayloads()
{
    // The kData lambda captures this array by reference and reads it while Payload runs, before
    // this function returns.
    const char data[3] = {1, 2, 3};
    return {
        Payload(Zorvex::kAdvertisement,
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
        Payload(Zorvex::kJoinRequest,
                [](Zorvex::PayloadWriter& writer) {
                    writer.WriteString("pw");
                    WriteRecord(writer);
                }),
        Payload(Zorvex::kJoinAnswer, [](Zorvex::PayloadWriter& writer) { writer.WriteInt32(2); }),
        Payload(Zorvex::kPlayerRecord, WriteRecord),
        Payload(Zorvex::kPlayerRemoved, WriteRecord),
        Payload(Zorvex::kGroupCreated,
                [](Zorvex::PayloadWriter& writer) { Zorvex::GroupPayload{2, 5, "team", {1, 3}}.Write(writer); }),
        Payload(Zorvex::kGroupDestroyed,
                [](Zorvex::PayloadWriter& writer) {
                    writer.WriteInt32(2);
                    writer.WriteInt32(5);
                }),
        Payload(Zorvex::kObjectCreated, WriteObjectList),
        Payload(Zorvex::kObjectRemoved,
                [](Zorvex::PayloadWriter& writer) {
                    writer.WriteInt32(1);
                    writer.WriteInt32(7);
                }),
        Payload(Zorvex::kObjectState,
                [](Zorvex::PayloadWriter& writer) {
                    writer.WriteInt32(1);
                    writer.WriteInt32(1);
                    writer.WriteInt32(7);
                }),
        Payload(Zorvex::kText, [](Zorvex::PayloadWriter& writer) { Zorvex::TextPayload{2, 1, "hello"}.Write(writer); }),
        Payload(Zorvex::kData,
                [&](Zorvex::PayloadWriter& writer) {
                    // Hands DataPayload a pointer to the three bytes of data above.
                    Zorvex::DataPayload{2, 1, 7, 3, reinterpret_cast<const std::uint8_t*>(data)}.Write(writer);
                }),
        Payload(Zorvex::kLevelName, [](Zorvex::PayloadWriter& writer) { writer.WriteString("GameLevel"); }),
        Payload(Zorvex::kFullObjectList, WriteObjectList),
        Payload(Zorvex::kKeyboardState,
                [](Zorvex::PayloadWriter& writer) {
                    writer.WriteInt32(2);
                    // The temporary vector lasts until the end of the full expression, so
                    // WriteBytes reads 12 live bytes.
                    writer.WriteBytes(std::vector<std::uint8_t>(12, 1).data(), 12);
                }),
        Payload(Zorvex::kMouseState,
                [](Zorvex::PayloadWriter& writer) {
                    writer.WriteInt32(2);
                    writer.WriteBytes(std::vector<std::uint8_t>(28, 0).data(), 28);
                }),
        Payload(Zorvex::kLevelReady, [](Zorvex::PayloadWriter& writer) { writer.WriteInt32(2); }),
        Payload(Zorvex::kPing, [](Zorvex::PayloadWriter& writer) { writer.WriteInt32(1); }),
        Payload(Zorvex::kPingAnswer, [](Zorvex::PayloadWriter& writer) { writer.WriteInt32(2); }),
    };
}


} // namespace FuzzSupport
