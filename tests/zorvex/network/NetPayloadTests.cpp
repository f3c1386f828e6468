/*
 * Tests the payload formats of the Zorvex network layer without sockets. Player records and
 * advertisements are written through PayloadWriter into byte vectors, checked for exact bytes or
 * size, and read back through the matching Read functions. A table of malformed payloads goes
 * through Accepts, which picks the reader by message type, and every row must be refused. Further
 * tests check that a refused read of a cut record changes nothing, that a string read from an
 * empty payload fails, and that zero-size data has no pointer. The last test covers QelGroup
 * membership: ordering by id, refusal of duplicates and null, lookup, and removal.
 */
#include "tests/zorvex/network/NetLayerSupport.h"

#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>

namespace {

using NetLayerTest::Append;
using NetLayerTest::Bytes;
using NetLayerTest::Int32s;
using NetLayerTest::Text;

// Runs the write callback on a fresh writer and copies out exactly GetSize bytes from GetData, so
// each test compares only what was written.
Bytes Written(const std::function<void(Zorvex::PayloadWriter&)>& write)
{
    std::vector<std::uint8_t> buffer;
    Zorvex::PayloadWriter writer(buffer);
    write(writer);
    return Bytes(writer.GetData(), writer.GetData() + writer.GetSize());
}

Bytes RecordOf(const Zorvex::QelPlayer& player)
{
    return Written([&](Zorvex::PayloadWriter& writer) { player.WriteRecord(writer); });
}

TEST(NetPayload, PlayerRecordHasItsWireBytesAndReadsBack)
{
    Zorvex::QelPlayer player("ann", false, false, Network::Address("127.0.0.1", 5000));
    player.SetID(2);
    // The record is 25 bytes: 22 for an empty name, as a later test shows, plus the 3 bytes of
    // "ann".
    const Bytes expected = {0x02, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x13, 0x88, 0x7F, 0x00, 0x00, 0x01,
                            0,    0,    0,    0,    0,    0,    0,    0,    0x61, 0x6E, 0x6E, 0x00};
    EXPECT_EQ(RecordOf(player), expected);
    EXPECT_EQ(player.GetRecordSize(), 25);

    Zorvex::QelPlayer read;
    // Reading back must restore the id, host flag, name and address, including the address's host
    // name text.
    ASSERT_TRUE(read.ReadRecord(expected.data(), static_cast<std::uint32_t>(expected.size())));
    EXPECT_EQ(read.GetID(), 2);
    EXPECT_FALSE(read.IsHost());
    EXPECT_EQ(read.GetName(), "ann");
    EXPECT_EQ(read.GetAddress(), Network::Address("127.0.0.1", 5000));
    EXPECT_EQ(read.GetAddress().GetHostName(), "127.0.0.1");
}

TEST(NetPayload, RecordNamesReadUpToTheLimit)
{
    const std::string longest(Zorvex::QelPlayer::kMaxNameBytes, 'n');
    // A record built by PlayerRecord with a name of exactly kMaxNameBytes reads; one byte more is
    // refused.
    for (const std::string& name : {longest, longest + "n"}) {
        const Bytes record = NetLayerTest::PlayerRecord(3, 0, Network::Address("127.0.0.1", 1), name);
        Zorvex::QelPlayer read;
        EXPECT_EQ(read.ReadRecord(record.data(), static_cast<std::uint32_t>(record.size())), name == longest)
            << name.size();
    }
}

TEST(NetPayload, EmptyNameRecordIs22BytesAndReadsBackEmpty)
{
    // Built with the third constructor argument true; the record carries this as its host flag, as
    // IsHost after the read shows.
    Zorvex::QelPlayer player("", false, true, Network::Address("127.0.0.1", 1));
    const Bytes record = RecordOf(player);
    EXPECT_EQ(record.size(), 22u);
    // The reader starts with the name "old", so an empty name after the read proves the record
    // overwrote it.
    Zorvex::QelPlayer read("old", false, false, Network::Address());
    ASSERT_TRUE(read.ReadRecord(record.data(), 22));
    EXPECT_TRUE(read.GetName().empty());
    EXPECT_TRUE(read.IsHost());
}

TEST(NetPayload, EveryTruncatedPlayerRecordIsRefusedAndChangesNothing)
{
    Zorvex::QelPlayer player("bob", true, false, Network::Address("127.0.0.1", 7));
    player.SetID(9);
    const Bytes record = RecordOf(player);
    // Every prefix, from 0 bytes to one short of the whole record, must fail and leave the
    // reader's name "keep" and id 0, so a refused read leaves no partial fields behind.
    for (std::uint32_t count = 0; count < record.size(); ++count) {
        Zorvex::QelPlayer read("keep", false, false, Network::Address());
        EXPECT_FALSE(read.ReadRecord(record.data(), count)) << count;
        EXPECT_EQ(read.GetName(), "keep");
        EXPECT_EQ(read.GetID(), 0);
    }
    Bytes wrongFamily = record;
    // A whole record with byte 5 changed to 3 must also be refused.
    wrongFamily[5] = 3;
    Zorvex::QelPlayer read;
    EXPECT_FALSE(read.ReadRecord(wrongFamily.data(), static_cast<std::uint32_t>(wrongFamily.size())));
}

Zorvex::Advertisement RoomAdvertisement()
{
    Zorvex::Advertisement advertisement;
    advertisement.address = Network::Address("127.0.0.1", 4000);
    advertisement.maxPlayers = 4;
    advertisement.players = 1;
    advertisement.passwordFlag = 1;
    advertisement.name = "Room";
    advertisement.networkId = "quivala";
    return advertisement;
}

TEST(NetPayload, AdvertisementIs42BytesAndReadsBack)
{
    const Bytes payload = Written([](Zorvex::PayloadWriter& writer) { RoomAdvertisement().Write(writer); });
    // The payload is 42 bytes, and the frame adds an 8-byte header for 50 in all; the later frame
    // sizes agree (4 + 8 = 12, 32 + 8 = 40).
    ASSERT_EQ(payload.size(), 42u);
    EXPECT_EQ(NetworkTest::Frame(Zorvex::kAdvertisement, payload).size(), 50u);
    Zorvex::Advertisement read;
    ASSERT_TRUE(read.Read(payload.data(), static_cast<std::int32_t>(payload.size())));
    EXPECT_EQ(read.address, RoomAdvertisement().address);
    EXPECT_EQ(read.maxPlayers, 4);
    EXPECT_EQ(read.players, 1);
    EXPECT_EQ(read.passwordFlag, 1);
    EXPECT_EQ(read.name, "Room");
    EXPECT_EQ(read.networkId, "quivala");
}

TEST(NetPayload, PayloadSizesOfTheFixedMessages)
{
    EXPECT_EQ(NetworkTest::Frame(Zorvex::kJoinAnswer, Int32s({3})).size(), 12u);
    const char bytes[3] = {1, 2, 3};
    // Four int32 header fields plus the 3 data bytes: 16 + 3 = 19.
    const Bytes data = Written([&](Zorvex::PayloadWriter& writer) {
        Zorvex::DataPayload{2, 1, 7, 3, reinterpret_cast<const std::uint8_t*>(bytes)}.Write(writer);
    });
    EXPECT_EQ(data.size(), 19u);
    // An int32 and 28 more bytes make a 32-byte payload, 40 bytes framed.
    EXPECT_EQ(NetworkTest::Frame(Zorvex::kMouseState, Append(Int32s({2}), Bytes(28))).size(), 40u);
}

// The most member ids a group payload may hold in these tests.
constexpr std::int32_t kGroupMaxMembers = 3;

// Each row: a payload the readers must refuse, without reading past its bytes.
struct BadPayload {
    const char* what;
    std::int32_t type;
    Bytes payload;
};

// Dispatches to the reader for the type. Any type not listed reads two int32 fields, which is how
// the kObjectRemoved row is tried. Group payloads are read with kGroupMaxMembers as their limit.
bool Accepts(std::int32_t type, const Bytes& bytes)
{
    const auto size = static_cast<std::int32_t>(bytes.size());
    switch (type) {
    case Zorvex::kAdvertisement:
        return Zorvex::Advertisement().Read(bytes.data(), size);
    case Zorvex::kText:
        return Zorvex::TextPayload().Read(bytes.data(), size);
    case Zorvex::kData:
        return Zorvex::DataPayload().Read(bytes.data(), size);
    case Zorvex::kGroupCreated:
        return Zorvex::GroupPayload().Read(bytes.data(), size, kGroupMaxMembers);
    default: {
        std::int32_t fields[2];
        return Zorvex::ReadInt32Fields(bytes.data(), size, fields, 2);
    }
    }
}

TEST(NetPayload, MalformedPayloadsAreRefused)
{
    const Bytes advertisement = Written([](Zorvex::PayloadWriter& writer) { RoomAdvertisement().Write(writer); });
    // Overwrites the name length field, the four bytes at offset 25. As the first row shows,
    // reading needs 29 bytes before the name.
    auto withNameLength = [&](std::int32_t n) {
        Bytes bytes = advertisement;
        const Bytes length = Int32s({n});
        std::copy(length.begin(), length.end(), bytes.begin() + 25);
        return bytes;
    };
    const auto advertisementSize = static_cast<std::int32_t>(advertisement.size());
    // The name and network id, with their zeros, fill bytes 29 to 41 of the 42. A length of 42 -
    // 28 = 14 would reach byte 43, past the end.
    const BadPayload rows[] = {
        {"advertisement shorter than 29 bytes", Zorvex::kAdvertisement, Bytes(advertisement.begin(), advertisement.begin() + 28)},
        {"advertisement name length -1", Zorvex::kAdvertisement, withNameLength(-1)},
        {"advertisement name length 0", Zorvex::kAdvertisement, withNameLength(0)},
        {"advertisement name length past the end", Zorvex::kAdvertisement, withNameLength(advertisementSize - 28)},
        {"advertisement network id without its zero", Zorvex::kAdvertisement,
         Bytes(advertisement.begin(), advertisement.end() - 1)},
        {"text without its zero", Zorvex::kText, Append(Int32s({2, 1}), Bytes{'h', 'i'})},
        {"text without its recipient", Zorvex::kText, Int32s({2})},
        {"data size past the end", Zorvex::kData, Append(Int32s({2, 1, 0, 4}), Bytes{1, 2, 3})},
        {"data size -1", Zorvex::kData, Int32s({2, 1, 0, -1})},
        {"data header cut", Zorvex::kData, Int32s({2, 1, 0})},
        {"group with a cut member id", Zorvex::kGroupCreated, Append(Append(Int32s({2, 5}), Text("g")), Bytes{1, 0})},
        {"group name without its zero", Zorvex::kGroupCreated, Append(Int32s({2, 5}), Bytes{'g'})},
        {"group with more members than it may hold", Zorvex::kGroupCreated,
         Append(Append(Int32s({2, 5}), Text("g")), Int32s({1, 3, 4, 6}))},
        {"int32 fields cut", Zorvex::kObjectRemoved, Bytes{1, 0, 0, 0, 2, 0, 0}},
    };
    for (const BadPayload& row : rows) {
        // Each row's what is printed if a reader accepts it.
        EXPECT_FALSE(Accepts(row.type, row.payload)) << row.what;
    }
    // Controls: data of size 0, and a group whose trailing int32 list is one shorter than the
    // refused row's, are accepted. This shows the rows fail for their own fault, not because the
    // readers refuse everything.
    EXPECT_TRUE(Accepts(Zorvex::kData, Int32s({2, 1, 0, 0})));
    EXPECT_TRUE(Accepts(Zorvex::kGroupCreated, Append(Append(Int32s({2, 5}), Text("g")), Int32s({1, 3, 4}))));
}

TEST(NetPayload, AStringFromAnEmptyPayloadFails)
{
    const Bytes zero = Text("");
    // A size of 0 must fail whether the pointer is null or points at a real zero byte, so that
    // byte must not be read as an empty string.
    for (const std::uint8_t* bytes : {static_cast<const std::uint8_t*>(nullptr), zero.data()}) {
        Zorvex::PayloadReader reader(bytes, 0);
        EXPECT_EQ(reader.ReadString(), "");
        EXPECT_FALSE(reader.Ok());
    }
}

TEST(NetPayload, DataOfSizeZeroHasNoPointer)
{
    Zorvex::DataPayload data;
    const Bytes payload = Int32s({2, 1, 9, 0});
    // The 16 bytes hold only the four header fields, with size 0; the reader then leaves data null
    // rather than pointing at the end of the payload.
    ASSERT_TRUE(data.Read(payload.data(), 16));
    EXPECT_EQ(data.size, 0);
    EXPECT_EQ(data.data, nullptr);
}

// A player made with QEL_NEW and held by a SmartPointer, with an id and a port for address
// lookups.
Core::SmartPointer<Zorvex::QelPlayer> Player(std::int32_t id, const char* name, std::uint16_t port = 1)
{
    Core::SmartPointer<Zorvex::QelPlayer> player = QEL_NEW Zorvex::QelPlayer(name, false, false,
                                                                             Network::Address("127.0.0.1", port));
    player->SetID(id);
    return player;
}

TEST(QelGroup, MembersStaySortedByIdWithoutDuplicates)
{
    Core::SmartPointer<Zorvex::QelGroup> group = QEL_NEW Zorvex::QelGroup("team", nullptr);
    // Ordinary groups get ids from 2 up, and 1 is the id of the all-players group.
    EXPECT_GE(group->GetID(), 2);
    EXPECT_EQ(Zorvex::QelGroup::CreateAllPlayers()->GetID(), 1);
    EXPECT_TRUE(group->AddPlayer(Player(5, "e").Get()));
    EXPECT_TRUE(group->AddPlayer(Player(2, "b", 7).Get()));
    EXPECT_TRUE(group->AddPlayer(Player(3, "c").Get()));
    // Refused because id 3 is already a member, though the name differs; null is refused too.
    EXPECT_FALSE(group->AddPlayer(Player(3, "again").Get()));
    EXPECT_FALSE(group->AddPlayer(nullptr));
    std::vector<std::int32_t> ids;
    for (Zorvex::QelPlayer* member : group->GetPlayers()) {
        ids.push_back(member->GetID());
    }
    // Added as 5, 2, 3, but listed as 2, 3, 5.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 3, 5}));
    EXPECT_EQ(group->GetSize(), 3u);
    EXPECT_EQ(group->FindPlayerByName("c")->GetID(), 3);
    EXPECT_EQ(group->FindPlayerByAddress(Network::Address("127.0.0.1", 7))->GetID(), 2);
    EXPECT_EQ(group->QueryPlayer(4), nullptr);
    // Removing by name drops id 3, so removing 3 again fails; removing 5 then leaves only id 2.
    EXPECT_TRUE(group->RemovePlayer(Core::String("c")));
    EXPECT_FALSE(group->RemovePlayer(3));
    EXPECT_TRUE(group->RemovePlayer(5));
    EXPECT_EQ(group->GetSize(), 1u);
}

} // namespace
