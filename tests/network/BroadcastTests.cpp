/*
 * Tests the session's discovery broadcast over loopback. One session sends a framed payload on a
 * timer to a broadcast address built from its local address and a mode, and other sessions hear it
 * on their discovery sockets. Events reach the tests only through Pump, so each wait pumps between
 * checks. The cases cover starting and stopping, both of which refuse a repeated call, restarting
 * once socket 0 has closed, replacing the payload while its message type stays, and Close ending a
 * running broadcast.
 */
#include "network/Network_Session.h"
#include "tests/network/SessionFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Network::NetworkEvent;
using NetworkTest::Bytes;
using NetworkTest::Frame;
using NetworkTest::SeenEvent;

constexpr std::uint16_t kDiscoveryPort = 3000;
// The socket id that advertisements carry when a listening session receives them.
constexpr std::int32_t kDiscoverySocket = 1;
// Every address of 127.0.0.0/8 is the loopback interface's: mode 3 reaches every socket on the port.
constexpr std::int32_t kLoopbackBroadcastMode = 3;

class BroadcastTest : public NetworkTest::SessionTest {
protected:
    std::size_t AdvertisementsTo(Network::Qel_Session* session, const Bytes& message)
    {
        // Counts only MessageReceived events for this session on its discovery socket whose bytes
        // match the whole framed message.
        return CountEvents([&](const SeenEvent& event) {
            return event.kind == NetworkEvent::MessageReceived && event.session == session &&
                   event.socketId == kDiscoverySocket && event.message == message;
        });
    }
    bool WaitForAdvertisements(Network::Qel_Session* session, const Bytes& message, std::size_t count)
    {
        return NetworkTest::WaitUntil([&] {
            // Pumps before each count, so events that arrived since the last check are included.
            Pump();
            return AdvertisementsTo(session, message) >= count;
        });
    }
};

} // namespace

TEST(BroadcastAddress, ModeSetsTheHostBytes)
{
    const Network::Address local("192.168.1.20", 0);
    struct Case {
        std::int32_t mode;
        const char* expected;
    };
    for (const Case& c : {Case{1, "192.168.1.255"}, Case{2, "192.168.255.255"}, Case{3, "192.255.255.255"},
                          Case{0, "255.255.255.255"}, Case{4, "255.255.255.255"}}) {
        SCOPED_TRACE(c.mode);
        const Network::Address destination = Network::Qel_Session::GetBroadcastAddress(local, 40000, c.mode);
        EXPECT_EQ(destination, Network::Address(c.expected, 40000));
        EXPECT_EQ(destination.GetPort(), 40000);
    }
}

// Two sessions of one process hear one host; nothing is sent once the stop returned.
TEST_F(BroadcastTest, DiscoverySocketsHearEveryAdvertisementUntilTheStop)
{
    Network::Qel_Session* host = MakeSession();
    Network::Qel_Session* first = MakeSession();
    Network::Qel_Session* second = MakeSession(true);
    ASSERT_TRUE(first->OpenDiscoverySocket(kDiscoveryPort));
    ASSERT_TRUE(second->OpenDiscoverySocket(kDiscoveryPort));
    const std::string payload = "Quivala host";
    // Interval 250 and message type 0. The payload length counts the terminating zero, which the
    // expected frame below also includes.
    ASSERT_TRUE(host->StartBroadcast(kDiscoveryPort, kLoopbackBroadcastMode, 250, 0, payload.c_str(),
                                     static_cast<std::int32_t>(payload.size() + 1), 0));
    // A second start is refused while a broadcast is already running.
    EXPECT_FALSE(host->StartBroadcast(kDiscoveryPort, kLoopbackBroadcastMode, 250, 0, nullptr, 0, 0));
    const Bytes advertisement = Frame(0, Bytes(payload.c_str(), payload.c_str() + payload.size() + 1));
    // Waiting for two arrivals on each listener shows that the timer repeats, not just that one
    // send arrived.
    ASSERT_TRUE(WaitForAdvertisements(first, advertisement, 2));
    ASSERT_TRUE(WaitForAdvertisements(second, advertisement, 2));

    Network::Address sender;
    ASSERT_TRUE(host->GetSocketAddress(0, sender));
    const SeenEvent firstHeard = EventsOfKind(NetworkEvent::MessageReceived).front();
    EXPECT_EQ(firstHeard.address, Network::Address("127.0.0.1", sender.GetPort()));
    Network::Address destination;
    ASSERT_TRUE(host->GetPeerAddress(0, destination));
    EXPECT_EQ(destination, Network::Address("127.255.255.255", kDiscoveryPort));

    ASSERT_TRUE(host->StopBroadcast());
    // A second stop is refused because nothing is running.
    EXPECT_FALSE(host->StopBroadcast());
    // What was sent before the stop may still be read; then silence for longer than
    // two intervals.
    std::size_t heard = 0;
    // Loops until a 600 ms window adds no new advertisements. 600 ms is longer than two 250 ms
    // intervals, so a timer that was still running would have added some.
    EXPECT_TRUE(NetworkTest::WaitUntil([&] {
        const std::size_t before = heard;
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        Pump();
        heard = AdvertisementsTo(first, advertisement) + AdvertisementsTo(second, advertisement);
        return heard == before;
    }));

    // Socket 0's close is served by the I/O thread; then a broadcast may start again.
    ASSERT_TRUE(NetworkTest::WaitUntil([&] { return !host->HasSocket(0); }));
    // The start is retried because it fails until socket 0's close has been served. Null data with
    // size 0 sends an empty payload, framed as type 0 with no bytes.
    ASSERT_TRUE(NetworkTest::WaitUntil([&] {
        return host->StartBroadcast(kDiscoveryPort, kLoopbackBroadcastMode, 250, 0, nullptr, 0, 0);
    }));
    ASSERT_TRUE(WaitForAdvertisements(first, Frame(0, Bytes{}), 1));
    // After the close, socket id 1 is gone from the session at once.
    EXPECT_TRUE(first->CloseDiscoverySocket(true));
    EXPECT_FALSE(first->HasSocket(kDiscoverySocket));
}

TEST_F(BroadcastTest, NewPayloadsKeepTheMessageType)
{
    Network::Qel_Session* host = MakeSession();
    Network::Qel_Session* client = MakeSession();
    // No broadcast is running yet, so the new data is refused.
    EXPECT_FALSE(host->SetBroadcastData("x", 1));
    ASSERT_TRUE(client->OpenDiscoverySocket(kDiscoveryPort));
    ASSERT_TRUE(host->StartBroadcast(kDiscoveryPort, kLoopbackBroadcastMode, 10, 7, "medium", 6, 0));
    ASSERT_TRUE(WaitForAdvertisements(client, Frame(7, "medium"), 1));
    // A payload shorter than the first and then a longer one both arrive framed with type 7, the
    // type given at the start.
    ASSERT_TRUE(host->SetBroadcastData("tiny", 4));
    ASSERT_TRUE(WaitForAdvertisements(client, Frame(7, "tiny"), 1));
    ASSERT_TRUE(host->SetBroadcastData("a good deal longer", 18));
    ASSERT_TRUE(WaitForAdvertisements(client, Frame(7, "a good deal longer"), 1));
    // Null data is refused even with a nonzero size.
    EXPECT_FALSE(host->SetBroadcastData(nullptr, 3));
}

// Close ends a running broadcast before it closes socket 0.
TEST_F(BroadcastTest, CloseEndsARunningBroadcast)
{
    Network::Qel_Session* host = MakeSession();
    // An interval of 1 and the 10 ms sleep let the timer run before Close is called.
    ASSERT_TRUE(host->StartBroadcast(kDiscoveryPort, kLoopbackBroadcastMode, 1, 0, "busy", 4, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(host->Close());
    EXPECT_FALSE(host->IsBroadcasting());
    // Exactly one SocketClosed event, so Close reports socket 0's close once.
    EXPECT_EQ(EventsOfKind(NetworkEvent::SocketClosed).size(), 1u);
}
