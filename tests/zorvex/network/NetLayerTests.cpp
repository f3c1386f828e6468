/*
 * Tests the Zorvex network layer as it runs inside this process: the fixture's QelNet is
 * initialized as host or client, stepped with Update or pumped frames, and checked through its
 * getters and through the lines the recording callback collected. The tests cover tick pacing, the
 * once-per-process Initialize and Shutdown, hosting and its limits, and the list of discovered
 * sessions. A few tests hand advertisements straight to ClientDispatch or flood the discovery port
 * with datagrams. The fixture shuts the layer down after each test, so a test that shuts down
 * partway must initialize again before it uses net.
 */
#include "network/Network_Message.h"
#include "tests/zorvex/network/NetLayerSupport.h"

#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <memory>
#include <string>

namespace {

class NetLayer : public NetLayerTest::LayerFixture {
protected:
    // Initializes as host with the recording callback. The argument after the tick rate is the
    // discovery port (3000), as the flood test's kDiscoveryPort shows. The last argument is the
    // game port, 0 here so the system chooses one.
    bool StartHost(std::int32_t ticksPerSecond = 60)
    {
        return net.Initialize(true, &NetLayerTest::RecordMessage, "Room", "", 5, 3, ticksPerSecond, 3000, 0);
    }

    // Measured ticks after one second of frames of dt.
    std::int32_t TicksMeasuredWith(float dt)
    {
        // Frames run while time is below 1 + dt/2, so the last frame lands near the one-second
        // mark even when the float sum drifts a little above or below it.
        for (float time = 0.0f; time < 1.0f + dt / 2; time += dt) {
            net.Update(dt);
        }
        return net.GetTicksPerSecond();
    }

};

TEST_F(NetLayer, TicksFollowTheFramesAtMostOnePerFrame)
{
    ASSERT_TRUE(StartHost(60));
    // At 30 frames a second the layer can tick only once per frame, so it measures about the frame
    // rate, not the configured 60.
    const std::int32_t halfRate = TicksMeasuredWith(1.0f / 30.0f);
    // 31 when the float sum reaches 1.0 one frame late.
    EXPECT_TRUE(halfRate == 30 || halfRate == 31) << halfRate;
    // At 120 frames a second, the configured 60 caps the ticks.
    EXPECT_EQ(TicksMeasuredWith(1.0f / 120.0f), 60);
    net.Shutdown();

    // A fresh start leaves only these two frames. One second of time spread over two frames gives
    // 2 ticks, one per frame.
    ASSERT_TRUE(StartHost(60));
    net.Update(0.5f);
    net.Update(0.5f);
    EXPECT_EQ(net.GetTicksPerSecond(), 2);
}

TEST_F(NetLayer, ZeroTicksPerSecondCountsAsOne)
{
    // A rate of 0 is taken as 1, so four quarter-second frames carry a single tick.
    ASSERT_TRUE(StartHost(0));
    EXPECT_EQ(TicksMeasuredWith(0.25f), 1);
    EXPECT_EQ(net.GetTicksPerSecond(), 1);
}

TEST_F(NetLayer, InitializeOncePerProcessAndShutdownOnce)
{
    ASSERT_TRUE(StartHost());
    // A second Initialize fails while the layer is up, whether it is called on the same object or
    // on another QelNet.
    EXPECT_FALSE(StartHost());
    Zorvex::QelNet second;
    EXPECT_FALSE(second.Initialize(false, nullptr, "", "", 5, 3, 60, 3000, 0));
    EXPECT_TRUE(net.IsHost());
    EXPECT_TRUE(net.Shutdown());
    EXPECT_FALSE(net.IsConnected());
    // Shutdown after Shutdown returns false, and after it the other object may initialize.
    EXPECT_FALSE(net.Shutdown());
    EXPECT_TRUE(second.Initialize(false, nullptr, "", "", 5, 3, 60, 3000, 0));
    EXPECT_TRUE(second.Shutdown());
}

TEST_F(NetLayer, SendsNeedAnOpenSession)
{
    // Initialized as host but with no HostSession, then as a client that never joined: sends fail
    // in both cases.
    ASSERT_TRUE(StartHost());
    const char byte = 1;
    EXPECT_FALSE(net.Send(Zorvex::kData, &byte, 1, nullptr, true));
    EXPECT_FALSE(net.SendTextMessage(true, "hi", false));
    net.Shutdown();
    ASSERT_TRUE(net.Initialize(false, nullptr, "", "", 5, 3, 60, 3000, 0));
    EXPECT_FALSE(net.Send(Zorvex::kData, &byte, 1, nullptr, true));
}

TEST_F(NetLayer, HostingOnPortZeroCarriesTheChosenPortEverywhere)
{
    ASSERT_TRUE(StartHost());
    // Port 0 lets the system choose. The chosen port then appears in the host address and in the
    // local player's address.
    ASSERT_TRUE(net.HostSession("host", 4, 3, 0.25f));
    // A second HostSession while one is open is refused.
    EXPECT_FALSE(net.HostSession("again", 4, 3, 0.25f));
    const std::uint16_t port = net.GetHostAddress().GetPort();
    EXPECT_NE(port, 0);
    ASSERT_NE(net.GetLocalPlayer(), nullptr);
    EXPECT_EQ(net.GetLocalPlayer()->GetAddress().GetPort(), port);
    EXPECT_TRUE(net.GetLocalPlayer()->IsHost());
    EXPECT_TRUE(net.IsConnected());
    // The callback saw exactly two lines: "message 0", then the addition of the host's own player
    // under the hosted name.
    EXPECT_EQ(NetLayerTest::ReceivedMessages(),
              (std::vector<std::string>{"message 0", "added " + std::to_string(net.GetLocalPlayer()->GetID()) + ":host"}));
    // Nobody to send to: every send succeeded.
    EXPECT_TRUE(net.SendTextMessage(true, "alone", false));
    // The host's own player leaving ends the session once.
    EXPECT_TRUE(net.RemovePlayer(net.GetLocalPlayer()));
    // "lost" is counted once, because removing the host's own player ends the session and leaves
    // no players.
    EXPECT_EQ(NetLayerTest::CountMessages("lost"), 1u);
    EXPECT_FALSE(net.IsConnected());
    EXPECT_EQ(net.GetSessionPlayersNumber(), 0);
}

// A host opens no session larger than any client keeps, under no name longer than a
// client reads.
TEST_F(NetLayer, HostSessionRefusesSizesAndNamesPastTheLimits)
{
    ASSERT_TRUE(StartHost());
    const std::string longest(Zorvex::QelPlayer::kMaxNameBytes, 'n');
    // A name of kMaxNameBytes is accepted and one byte more is refused; the player count is
    // limited the same way at kMaxSessionPlayers.
    EXPECT_FALSE(net.HostSession((longest + "n").c_str(), 4, 3, 0.25f));
    EXPECT_FALSE(net.HostSession("host", Zorvex::QelNet::kMaxSessionPlayers + 1, 3, 0.25f));
    EXPECT_TRUE(net.HostSession(longest.c_str(), Zorvex::QelNet::kMaxSessionPlayers, 3, 0.25f));
}

TEST_F(NetLayer, FailedHostDoesNotEndTheNextHostOfTheSameFrame)
{
    // Another socket holds the game port, so the first attempt cannot listen.
    auto holder = std::make_unique<NetworkTest::RawStream>();
    // The holder listens on a system-chosen port, which becomes the layer's game port as the last
    // Initialize argument.
    ASSERT_TRUE(holder->Listen());
    const std::uint16_t port = holder->GetLocalAddress().GetPort();
    ASSERT_TRUE(net.Initialize(true, &NetLayerTest::RecordMessage, "Room", "", 5, 3, 60, 3000, port));
    EXPECT_FALSE(net.HostSession("host", 4, 3, 0.25f));
    // Freeing the port lets the retry in the same frame succeed.
    holder.reset();
    ASSERT_TRUE(net.HostSession("host", 4, 3, 0.25f));
    // The first attempt's socket closes meanwhile; the session hosted since stays.
    NetLayerTest::PumpFor(net, std::chrono::milliseconds(200));
    EXPECT_TRUE(net.IsConnected());
    EXPECT_EQ(net.GetSessionPlayersNumber(), 1);
    EXPECT_EQ(NetLayerTest::CountMessages("lost"), 0u);
}

TEST_F(NetLayer, DiscoveredSessionsMergeByAddressAndAgeOut)
{
    // Builds a discovered-session entry that differs only in port and player count.
    auto entry = [](std::uint16_t port, std::int32_t players) {
        Zorvex::Advertisement advertisement;
        advertisement.address = Network::Address("127.0.0.1", port);
        advertisement.players = players;
        return Zorvex::QelBroadcast(advertisement);
    };
    net.AddDiscoveredSession(entry(4000, 1));
    // The same address replaces the earlier entry, taking its player count 2, instead of adding a
    // second entry.
    net.AddDiscoveredSession(entry(4000, 2));
    ASSERT_EQ(net.GetSessionList().size(), 1u);
    EXPECT_EQ(net.GetSessionList()[0].GetPlayersNumber(), 2);
    net.AddDiscoveredSession(entry(4001, 1));
    EXPECT_EQ(net.GetSessionList().size(), 2u);

    // 4000 is refreshed every 0.25 s; 4001 is not and goes when its age reaches 0.5 s.
    net.ExpireSessions(0.25f);
    net.AddDiscoveredSession(entry(4000, 2));
    EXPECT_EQ(net.GetSessionList().size(), 2u);
    net.ExpireSessions(0.25f);
    ASSERT_EQ(net.GetSessionList().size(), 1u);
    EXPECT_EQ(net.GetSessionList()[0].GetSessionAddress().GetPort(), 4000);
    net.AddDiscoveredSession(entry(4000, 2));
    net.ExpireSessions(0.25f);
    EXPECT_EQ(net.GetSessionList().size(), 1u);
}

TEST_F(NetLayer, ClientDropsAdvertisementsThatDoNotComeOnItsDiscoverySocket)
{
    ASSERT_TRUE(net.Initialize(false, nullptr, "", "", 5, 3, 60, 3000, 0));
    std::vector<std::uint8_t> buffer;
    Zorvex::PayloadWriter writer(buffer);
    Zorvex::Advertisement advertisement;
    advertisement.address = Network::Address("127.0.0.1", 4000);
    advertisement.name = "Room";
    advertisement.Write(writer);
    std::vector<std::uint8_t> block = NetworkTest::Frame(Zorvex::kAdvertisement, buffer);
    auto deliver = [&](std::int32_t socketId) {
        Network::NetworkEvent event(Network::NetworkEvent::MessageReceived, net.GetSession(), socketId, nullptr,
                                    Network::Address("127.0.0.1", 9),
                                    Network::Message::Copy(block.data(), static_cast<std::uint32_t>(block.size()), nullptr), 0);
        Zorvex::QelNet::ClientDispatch(&event);
    };
    deliver(5);
    EXPECT_TRUE(net.GetSessionList().empty());
    deliver(1);
    ASSERT_EQ(net.GetSessionList().size(), 1u);
    EXPECT_EQ(net.GetSessionList()[0].GetHostName(), "Room");
}

// Advertisements from thousands of claimed sessions, some with 60 KB names: the
// client keeps a bounded list of short names, and once the flood ends the list
// drains and a real session is heard again.
TEST_F(NetLayer, AFloodOfAdvertisementsKeepsTheSessionListBounded)
{
    constexpr std::uint16_t kDiscoveryPort = 3100;
    // The discovery port is 3100, in the slot where the other tests pass 3000, so the flood below
    // reaches this client.
    ASSERT_TRUE(net.Initialize(false, nullptr, "", "", 5, 3, 60, kDiscoveryPort, 0));
    const Network::Address discovery("127.0.0.1", kDiscoveryPort);
    const auto advertising = [](std::uint32_t session, const std::string& name) {
        Zorvex::Advertisement advertisement;
        advertisement.address = Network::Address("10.0.0.0", 4000);
        advertisement.address.SetIP(htonl(0x0A000000u + session));
        advertisement.name = name;
        std::vector<std::uint8_t> buffer;
        Zorvex::PayloadWriter writer(buffer);
        advertisement.Write(writer);
        return NetworkTest::Frame(Zorvex::kAdvertisement, buffer);
    };
    // Every eighth datagram carries this 60000-byte name, always at session 1's address. The name
    // check after the flood shows that no entry kept it.
    const Bytes longName = advertising(1, std::string(60000, 'n'));
    NetworkTest::RawDatagram hostile;
    // Resident memory is taken before the flood and compared afterwards, with a 32 MiB allowance.
    const std::size_t residentBefore = NetworkTest::ResidentBytes();
    for (std::uint32_t session = 1; session <= 4000; ++session) {
        hostile.SendTo(session % 8 == 0 ? longName : advertising(session, "room"), discovery);
        // Every 100 sends, one frame reads what has arrived, and the list must already be within
        // kMaxDiscoveredSessions.
        if (session % 100 == 0) {
            NetLayerTest::Frame(net);
            ASSERT_LE(net.GetSessionList().size(), Zorvex::QelNet::kMaxDiscoveredSessions);
        }
    }
    // The kernel drops what a busy receiver does not read in time, so the list is
    // filled with further sessions until it holds as many as it may, never more.
    std::uint32_t nextSession = 4001;
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] {
        // Each wait step sends 64 new sessions, then runs a frame. The wait stops once the list is
        // exactly full.
        for (int burst = 0; burst < 64; ++burst) {
            hostile.SendTo(advertising(nextSession++, "room"), discovery);
        }
        EXPECT_LE(net.GetSessionList().size(), Zorvex::QelNet::kMaxDiscoveredSessions);
        return net.GetSessionList().size() == Zorvex::QelNet::kMaxDiscoveredSessions;
    }));
    for (const Zorvex::QelBroadcast& entry : net.GetSessionList()) {
        EXPECT_EQ(entry.GetHostName(), "room");
    }
    EXPECT_TRUE(NetworkTest::ResidentGrowthWithin(residentBefore, 32u * 1024 * 1024));

    // With the flood over, unrefreshed entries age out until the list is empty. After that, a new
    // advertisement named Room is listed again; it is resent every frame because single datagrams
    // may be dropped.
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return net.GetSessionList().empty(); }));
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] {
        hostile.SendTo(advertising(9999, "Room"), discovery);
        return net.GetSessionList().size() == 1 && net.GetSessionList()[0].GetHostName() == "Room";
    }));
}

} // namespace
