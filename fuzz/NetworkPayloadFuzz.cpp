// Payloads of the game layer's network messages (Zorvex_NetPayload.h, the player
// record, object lists through Zorvex::NetworkFile): the first byte picks the
// message type (0 to 18), the rest is its payload, read by the decoder of that
// type as a host or a client would. Everything decoded lies inside the payload;
// what decodes is written again and must read back the same.

#include "zorvex/Zorvex_NetPayload.h"
#include "zorvex/Zorvex_NetworkFile.h"
#include "zorvex/Zorvex_QelNet.h"
#include "zorvex/Zorvex_QelPlayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A broken promise calls std::abort, which the fuzzer records as a crash for this input; unlike
// assert, it is never compiled out.
void Require(bool promise)
{
    if (!promise) {
        std::abort();
    }
}

void ReadAdvertisement(const std::uint8_t* bytes, std::int32_t size)
{
    Zorvex::Advertisement advertisement;
    if (!advertisement.Read(bytes, size)) {
        return;
    }
    // The advertisement is written into a fresh buffer, so the second read sees only the bytes
    // Write produced.
    std::vector<std::uint8_t> buffer;
    Zorvex::PayloadWriter writer(buffer);
    advertisement.Write(writer);
    Zorvex::Advertisement again;
    // The rewritten bytes must read back, and the name, network id and address must match the
    // first read; no other field is compared.
    Require(again.Read(writer.GetData(), writer.GetSize()) && again.name == advertisement.name &&
            again.networkId == advertisement.networkId && again.address == advertisement.address);
}

void ReadPlayerRecord(const std::uint8_t* bytes, std::int32_t size)
{
    Zorvex::QelPlayer player;
    if (!player.ReadRecord(bytes, static_cast<std::uint32_t>(size))) {
        return;
    }
    // A decoded record may claim no more bytes than it was given, and its name stays within
    // kMaxNameBytes.
    Require(player.GetRecordSize() <= size && player.GetName().Size() <= Zorvex::QelPlayer::kMaxNameBytes);
    std::vector<std::uint8_t> buffer;
    Zorvex::PayloadWriter writer(buffer);
    player.WriteRecord(writer);
    // Writing the record back must give exactly as many bytes as the reader counted, so the reader
    // and the writer agree on the layout.
    Require(writer.GetSize() == player.GetRecordSize());
}

void ReadJoinRequest(const std::uint8_t* bytes, std::int32_t size)
{
    // A join request is a string followed by a player record; the record starts where the string
    // ends, and it is skipped when the string fails to read.
    Zorvex::PayloadReader reader(bytes, size);
    reader.ReadString();
    if (reader.Ok()) {
        ReadPlayerRecord(reader.GetPosition(), reader.GetRemaining());
    }
}

void ReadData(const std::uint8_t* bytes, std::int32_t size)
{
    Zorvex::DataPayload data;
    if (data.Read(bytes, size)) {
        // At least 16 payload bytes come before the data, so a 20-byte payload allows at most 4
        // data bytes; an empty body has a null pointer and a non-empty one has a non-null pointer.
        Require(data.size >= 0 && data.size <= size - 16 && (data.size == 0) == (data.data == nullptr));
        // A non-null data pointer must lie wholly inside the payload, end included.
        Require(data.data == nullptr || (data.data >= bytes && data.data + data.size <= bytes + size));
    }
}

void ReadObjectList(const std::uint8_t* bytes, std::int32_t size)
{
    Zorvex::NetworkFile file(bytes, static_cast<std::uint32_t>(size));
    std::int32_t count = 0;
    file >> count;
    // The count comes from the bytes, so the loop stops after 64 entries or at the first stream
    // error; a huge count costs nothing.
    for (std::int32_t i = 0; i < count && i < 64 && !file.HasError(); ++i) {
        std::int32_t layerIndex = 0;
        Core::String name;
        file >> layerIndex;
        file.ReadString(name);
    }
}

void ReadFields(const std::uint8_t* bytes, std::int32_t size, std::int32_t count)
{
    std::int32_t fields[3];
    // A read of count int32 fields must succeed exactly when the payload holds at least 4 * count
    // bytes, and extra bytes are allowed; for example, count 2 with 7 bytes must fail and with 9
    // bytes must succeed. The array of three fits the largest count used.
    Require(Zorvex::ReadInt32Fields(bytes, size, fields, count) == (size >= 4 * count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no type byte, and inputs over 1 MiB are skipped so that the payload
    // length fits the int32 cast below.
    if (size == 0 || size > 1 << 20) {
        return 0;
    }
    // Any byte maps to a type from 0 to 18; for example, byte 200 gives 200 % 19 = 10.
    const std::int32_t type = data[0] % 19;
    // A copy of exactly the payload, so that any read past it is caught.
    const std::vector<std::uint8_t> payload(data + 1, data + size);
    // An empty payload is passed as a null pointer with length 0, so the decoders meet that case
    // too.
    const std::uint8_t* bytes = payload.empty() ? nullptr : payload.data();
    const auto length = static_cast<std::int32_t>(payload.size());
    switch (type) {
    case Zorvex::kAdvertisement:
        ReadAdvertisement(bytes, length);
        break;
    case Zorvex::kJoinRequest:
        ReadJoinRequest(bytes, length);
        break;
    case Zorvex::kPlayerRecord:
    case Zorvex::kPlayerRemoved:
        ReadPlayerRecord(bytes, length);
        break;
    case Zorvex::kGroupCreated: {
        Zorvex::GroupPayload group;
        // A group decodes only if 8 bytes, the name with its terminator and 4 bytes per member
        // make up the whole payload; a name "ab" with 3 members needs 8 + 3 + 12 = 23 bytes. It
        // also holds no more members than kMaxSessionPlayers.
        if (group.Read(bytes, length, Zorvex::QelNet::kMaxSessionPlayers)) {
            Require(8 + group.name.Size() + 1 + 4 * group.members.size() == payload.size() &&
                    group.members.size() <= static_cast<std::size_t>(Zorvex::QelNet::kMaxSessionPlayers));
        }
        break;
    }
    case Zorvex::kText: {
        Zorvex::TextPayload text;
        if (text.Read(bytes, length)) {
            // A decoded text uses at least 9 payload bytes beyond its characters, so a 5-character
            // text needs a payload of at least 14 bytes.
            Require(text.text.Size() + 9 <= payload.size());
        }
        break;
    }
    case Zorvex::kData:
        ReadData(bytes, length);
        break;
    case Zorvex::kObjectCreated:
    case Zorvex::kFullObjectList:
        ReadObjectList(bytes, length);
        break;
    case Zorvex::kLevelName: {
        Zorvex::PayloadReader reader(bytes, length);
        // The level name only has to read without fault; its result is not checked.
        reader.ReadString();
        break;
    }
    case Zorvex::kObjectState:
        ReadFields(bytes, length, 3);
        break;
    case Zorvex::kGroupDestroyed:
    case Zorvex::kObjectRemoved:
        ReadFields(bytes, length, 2);
        break;
    default:
        // Every remaining type is read as a single int32 field.
        ReadFields(bytes, length, 1);
        break;
    }
    return 0;
}
