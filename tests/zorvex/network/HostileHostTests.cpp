// A joined client against a host of plain sockets that sends what it likes, or
// nothing at all.
#include "tests/zorvex/network/NetLayerSupport.h"

#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

using NetLayerTest::Append;
using NetLayerTest::Bytes;
using NetLayerTest::Int32s;
using NetLayerTest::RawHost;
using NetworkTest::Frame;

constexpr std::int32_t kFirstStrangerId = 30000;
constexpr std::uint16_t kPlayersPort = 40000;

class HostileHost : public NetLayerTest::LayerFixture {
protected:
    // Joins the host; with an advertised maximum, as a client that heard the session
    // advertise it, else by the address alone. The host sends the given messages before
    // its answer.
    void Join(std::int32_t advertisedMaxPlayers, const Bytes& beforeAnswer = {})
    {
        host = std::make_unique<RawHost>();
        ASSERT_TRUE(net.Initialize(false, &NetLayerTest::RecordMessage, "", "", 5, 3, 60, 0, 0));
        if (advertisedMaxPlayers > 0) {
            Zorvex::Advertisement advertisement;
            advertisement.address = host->GetAddress();
            advertisement.maxPlayers = advertisedMaxPlayers;
            advertisement.players = 1;
            advertisement.name = "Room";
            net.AddDiscoveredSession(Zorvex::QelBroadcast(advertisement));
        }
        std::thread answering([&] { EXPECT_FALSE(host->AnswerJoin(beforeAnswer).empty()); });
        const bool joined = net.JoinSession("cli", host->GetAddress(), "");
        answering.join();
        ASSERT_TRUE(joined);
    }

    // A record of a player the host says is at a loopback address of its own.
    static Bytes Record(std::int32_t id, const std::string& name)
    {
        const Network::Address address("127.0.0.1", kPlayersPort);
        return Frame(Zorvex::kPlayerRecord, NetLayerTest::PlayerRecord(id, 0, address, name));
    }

    bool SendRecord(std::int32_t id, const std::string& name) { return host->SendStream(Record(id, name)); }

    // A text from the host's player, sent after the messages before it: once the
    // client has it, it has handled them.
    bool HandledAllSent()
    {
        const std::string line = "text " + std::to_string(RawHost::kHostId) + ":host end";
        return host->SendStream(Frame(Zorvex::kText, Append(Int32s({RawHost::kHostId, 1}), NetLayerTest::Text("end")))) &&
               NetLayerTest::PumpUntil(net, [&] { return NetLayerTest::CountMessages(line) == 1; });
    }

    std::unique_ptr<RawHost> host;
};

// Records of players with new ids without end: the client keeps as many players as
// the session it joined holds at most (the host and itself included), and never more
// than any session may hold when it joined by address alone.
TEST_F(HostileHost, ClientKeepsNoMorePlayersThanTheSessionHolds)
{
    struct Row {
        std::int32_t advertisedMaxPlayers;
        std::int32_t recordsSent;
        std::int32_t playersKept;
    };
    const Row rows[] = {
        {4, 10, 4},
        {2, 10, 2},
        {-1, Zorvex::QelNet::kMaxSessionPlayers + 10, Zorvex::QelNet::kMaxSessionPlayers},
        {Zorvex::QelNet::kMaxSessionPlayers * 4, Zorvex::QelNet::kMaxSessionPlayers + 10,
         Zorvex::QelNet::kMaxSessionPlayers},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.advertisedMaxPlayers);
        Join(row.advertisedMaxPlayers);
        for (std::int32_t i = 0; i < row.recordsSent; ++i) {
            ASSERT_TRUE(SendRecord(kFirstStrangerId + i, "p" + std::to_string(i)));
        }
        ASSERT_TRUE(HandledAllSent());
        EXPECT_EQ(net.GetSessionPlayersNumber(), row.playersKept);
        EXPECT_NE(net.QueryPlayer(RawHost::kHostId), nullptr);
        EXPECT_TRUE(net.IsConnected());
        net.Shutdown();
        NetLayerTest::ReceivedMessages().clear();
    }
}

// A name up to the limit is a player's; a longer one drops the record.
TEST_F(HostileHost, ClientDropsRecordsWhoseNamesPassTheLimit)
{
    Join(8);
    const std::size_t limit = Zorvex::QelPlayer::kMaxNameBytes;
    ASSERT_TRUE(SendRecord(kFirstStrangerId, std::string(limit, 'a')));
    ASSERT_TRUE(SendRecord(kFirstStrangerId + 1, std::string(limit + 1, 'b')));
    ASSERT_TRUE(SendRecord(kFirstStrangerId + 2, std::string(64 * 1024, 'c')));
    ASSERT_TRUE(HandledAllSent());
    ASSERT_NE(net.QueryPlayer(kFirstStrangerId), nullptr);
    EXPECT_EQ(net.QueryPlayer(kFirstStrangerId)->GetName().Size(), limit);
    EXPECT_EQ(net.QueryPlayer(kFirstStrangerId + 1), nullptr);
    EXPECT_EQ(net.QueryPlayer(kFirstStrangerId + 2), nullptr);
}

// Records that come before the join answer are dropped, among them one with the id the
// answer then gives the client: the session holds one player per id, each found by it.
TEST_F(HostileHost, ClientHoldsOnePlayerPerIdWhateverComesBeforeItsJoinAnswer)
{
    Join(8, Append(Record(RawHost::kClientId, "twin"), Record(kFirstStrangerId, "early")));
    ASSERT_TRUE(HandledAllSent());
    std::set<std::int32_t> ids;
    for (Zorvex::QelPlayer* player : net.GetSessionPlayers()) {
        EXPECT_TRUE(ids.insert(player->GetID()).second) << player->GetID();
        EXPECT_EQ(net.QueryPlayer(player->GetID()), player) << player->GetID();
    }
    EXPECT_EQ(ids, (std::set<std::int32_t>{RawHost::kHostId, RawHost::kClientId}));
    ASSERT_NE(net.QueryPlayer(RawHost::kClientId), nullptr);
    EXPECT_EQ(net.QueryPlayer(RawHost::kClientId)->GetName(), "cli");
    EXPECT_TRUE(net.IsConnected());
}

// A host that pings keeps the client joined however long the session lasts; one
// that falls silent is taken as lost once the silence has lasted its limit, counted
// in the client's frames, and the game hears of it as of any lost session.
TEST_F(HostileHost, ClientTakesASilentHostAsLost)
{
    Join(-1);
    const float frame = Zorvex::QelNet::kHostSilenceSeconds * 0.6f;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(host->Ping());
        // Its answer tells that the client has heard the ping.
        ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] {
            const Bytes datagram = host->TakeDatagram();
            return datagram.size() >= 4 && datagram[0] == Zorvex::kPingAnswer;
        }));
        net.Update(frame);
        ASSERT_TRUE(net.IsConnected()) << i;
    }
    // The last ping was heard 0.6 limits ago.
    net.Update(frame / 2);
    EXPECT_TRUE(net.IsConnected());
    EXPECT_EQ(NetLayerTest::CountMessages("lost"), 0u);
    net.Update(frame / 2);
    EXPECT_FALSE(net.IsConnected());
    EXPECT_EQ(NetLayerTest::CountMessages("lost"), 1u);
    EXPECT_EQ(NetLayerTest::CountMessages("removed " + std::to_string(RawHost::kClientId) + ":cli"), 1u);
}

} // namespace
