/*
 * Runs end-to-end tests of Qel_Session over loopback, with RawStream and RawDatagram as the far
 * end. They cover socket ids and closes, listening and accepted connections, exact wire frames for
 * sends, and malformed frames. They also cover non-blocking connects, synchronous Receive,
 * outgoing queues and datagram batches, handler ownership of blocks, and closes racing another
 * thread. Every session comes from the fixture's MakeSession, so its events are recorded, and a
 * polled session delivers them only while a wait pumps it. The local helpers wait for the accept
 * event of each raw client, so later steps can name a peer by the address the session saw.
 */
#include "network/Network_Manager.h"
#include "network/Network_Message.h"
#include "network/Network_Session.h"
#include "tests/network/SessionFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

using Network::NetworkEvent;
using Network::Socket;
using NetworkTest::Bytes;
using NetworkTest::Frame;
using NetworkTest::SeenEvent;

// Port 0 lets the system choose a free port for each socket opened on this address.
const Network::Address kLoopback("127.0.0.1", 0);
// StartListening's socket is looked up under this id. kClient is the id the tests give their
// outgoing stream sockets.
constexpr std::int32_t kListening = 2;
constexpr std::int32_t kClient = 3;

Bytes Hi()
{
    // A 3-byte payload, so every frame of it is 11 bytes.
    return Bytes{'h', 'i', 0};
}

class SessionTest : public NetworkTest::SessionTest {
protected:
    // Listening session plus raw clients connected to it, each seen as accepted.
    Network::Address Listen(Network::Qel_Session* session)
    {
        // Backlog 8. The bound port is then read back through the listening id.
        EXPECT_TRUE(session->StartListening(kLoopback, 8));
        Network::Address address;
        EXPECT_TRUE(session->GetSocketAddress(kListening, address));
        return address;
    }
    Network::Address ConnectClient(NetworkTest::RawStream& client, const Network::Address& host)
    {
        EXPECT_TRUE(client.Connect(host));
        Network::Address peer;
        socklen_t length = sizeof(sockaddr_in);
        // The session sees the client's own local address as the peer, so that address is read
        // from the raw socket to match the accept event.
        getsockname(client.GetHandle(), reinterpret_cast<sockaddr*>(&peer.GetSocketAddress()), &length);
        EXPECT_TRUE(WaitForEvent([&](const SeenEvent& event) {
            return event.kind == NetworkEvent::ConnectionAccepted && event.address == peer && event.flag == 0;
        }));
        return peer;
    }
    // A session client socket, blocking and not served, connected to a raw listener.
    Socket* ConnectedClient(Network::Qel_Session* session, NetworkTest::RawStream& server, std::int32_t options = 0)
    {
        EXPECT_TRUE(server.Listen());
        Socket* socket = session->OpenSocket(kClient, Socket::kStream, kLoopback, 0, options);
        EXPECT_NE(socket, nullptr);
        // The connect can complete before Accept is called, because the kernel finishes the
        // handshake into the listener's queue.
        EXPECT_TRUE(session->Connect(kClient, server.GetLocalAddress()));
        EXPECT_TRUE(server.Accept());
        return socket;
    }
    bool WaitUntilMessage(const Network::Address& from, const Bytes& message)
    {
        return WaitForEvent([&](const SeenEvent& event) {
            // Matching on kind, sender and exact bytes keeps an earlier message from the same peer
            // from satisfying a later wait.
            return event.kind == NetworkEvent::MessageReceived && event.address == from && event.message == message;
        });
    }
};

} // namespace

TEST_F(SessionTest, CloseReportsEverySocketAndConnectionThenTheSession)
{
    Network::Qel_Session* session = MakeSession();
    EXPECT_EQ(session->GetLocalAddressText(), Core::String("127.0.0.1"));
    // Initialize has already reported exactly one SessionStarted.
    EXPECT_EQ(EventsOfKind(NetworkEvent::SessionStarted).size(), 1u);
    const Network::Address host = Listen(session);
    ASSERT_NE(session->OpenSocket(5, Socket::kDatagram, kLoopback, 1, 64), nullptr);
    NetworkTest::RawStream client;
    const Network::Address peer = ConnectClient(client, host);
    EXPECT_TRUE(session->Validate());

    ASSERT_TRUE(session->Close());
    // A second Close finds nothing left to close.
    EXPECT_FALSE(session->Close());
    const std::vector<SeenEvent> socketsClosed = EventsOfKind(NetworkEvent::SocketClosed);
    ASSERT_EQ(socketsClosed.size(), 2u);
    // The listening socket's close is expected before socket 5's.
    EXPECT_EQ(socketsClosed[0].socketId, kListening);
    EXPECT_EQ(socketsClosed[1].socketId, 5);
    const std::vector<SeenEvent> connectionsClosed = EventsOfKind(NetworkEvent::ConnectionClosed);
    ASSERT_EQ(connectionsClosed.size(), 1u);
    EXPECT_EQ(connectionsClosed[0].address, peer);
    EXPECT_EQ(EventsOfKind(NetworkEvent::SessionClosed).size(), 1u);
    EXPECT_EQ(CountEvents([](const SeenEvent&) { return true; }), 1u + 2u + 1u + 3u + 1u);
    // The accepted connection is closed with the session, and the raw client sees end of stream or
    // a reset.
    EXPECT_TRUE(client.WaitForClose());
}

TEST_F(SessionTest, SocketIdsAndTheirCloses)
{
    Network::Qel_Session* session = MakeSession();
    ASSERT_NE(session->OpenSocket(3, Socket::kDatagram, kLoopback, 0, 0), nullptr);
    // An id already in use is refused.
    EXPECT_EQ(session->OpenSocket(3, Socket::kDatagram, kLoopback, 0, 0), nullptr);
    EXPECT_FALSE(session->CloseSocket(7, false));
    EXPECT_TRUE(session->CloseSocket(3, false));
    // The id leaves the session at once, though SocketClosed arrives only through dispatch.
    EXPECT_FALSE(session->CloseSocket(3, false));
    EXPECT_FALSE(session->HasSocket(3));
    ASSERT_TRUE(WaitForKind(NetworkEvent::SocketClosed, 3));
    // Once the event has been seen, the id can be reused, here for a stream socket.
    ASSERT_NE(session->OpenSocket(3, Socket::kStream, kLoopback, 0, 0), nullptr);
    EXPECT_TRUE(session->CloseSocket(3, true));
    // A type value other than kDatagram or kStream makes OpenSocket return null.
    EXPECT_EQ(session->OpenSocket(4, 7, kLoopback, 0, 0), nullptr);
    EXPECT_TRUE(session->Validate());

    // Listening twice, and again once the first close was served.
    ASSERT_TRUE(session->StartListening(kLoopback, 2));
    EXPECT_FALSE(session->StartListening(kLoopback, 2));
    EXPECT_TRUE(session->StopListening(true));
    EXPECT_TRUE(session->StartListening(kLoopback, 2));
}

TEST_F(SessionTest, SendPutsExactlyTheFrameOnTheWire)
{
    Network::Qel_Session* session = MakeSession();
    NetworkTest::RawStream server;
    ConnectedClient(session, server);
    const Network::Address peer = server.GetLocalAddress();
    std::int32_t sent = 0;
    ASSERT_TRUE(session->Send(kClient, 10, Hi().data(), 3, peer, &sent));
    // The count includes the header: 3 payload bytes plus 8 gives 11.
    EXPECT_EQ(sent, 11);
    EXPECT_EQ(server.Read(11), (Bytes{0x0A, 0, 0, 0, 0x0B, 0, 0, 0, 'h', 'i', 0}));
    ASSERT_TRUE(session->Send(kClient, 1, nullptr, 0, peer));
    // An empty payload goes out as a header alone, whose length field is 8.
    EXPECT_EQ(server.Read(8), (Bytes{1, 0, 0, 0, 8, 0, 0, 0}));
    // A client socket sends only to its connected peer, and any other address fails.
    EXPECT_FALSE(session->Send(kClient, 1, nullptr, 0, Network::Address("127.0.0.1", 9)));
    // kMaxLength bytes of payload plus the 8-byte header exceed the limit, so the send is refused.
    EXPECT_FALSE(session->Send(kClient, 1, Hi().data(), Network::Message::kMaxLength, peer));

    NetworkTest::RawDatagram receiver;
    ASSERT_NE(session->OpenSocket(5, Socket::kDatagram, kLoopback, 0, 0), nullptr);
    // A datagram socket sends to the address given, one frame per datagram.
    ASSERT_TRUE(session->Send(5, 10, Hi().data(), 3, receiver.GetLocalAddress()));
    EXPECT_EQ(receiver.Receive(), (Bytes{0x0A, 0, 0, 0, 0x0B, 0, 0, 0, 'h', 'i', 0}));
}

TEST_F(SessionTest, HostConnectionsExchangeMessages)
{
    Network::Qel_Session* session = MakeSession();
    const Network::Address host = Listen(session);
    NetworkTest::RawStream first;
    NetworkTest::RawStream second;
    const Network::Address firstPeer = ConnectClient(first, host);
    const Network::Address secondPeer = ConnectClient(second, host);
    std::vector<Network::Address> peers;
    // Connections are listed under the listening id, one for each accepted peer.
    ASSERT_TRUE(session->GetConnections(kListening, peers));
    EXPECT_EQ(peers.size(), 2u);

    // Two messages in one write arrive as two events, in order, under the listening id.
    Bytes both = Frame(1, "one");
    const Bytes two = Frame(2, "two");
    both.insert(both.end(), two.begin(), two.end());
    ASSERT_TRUE(first.Write(both));
    // The wait is on the later frame, after which both frames are expected to have been recorded.
    ASSERT_TRUE(WaitForEvent([&](const SeenEvent& event) { return event.message == two; }));
    const std::vector<SeenEvent> received = EventsOfKind(NetworkEvent::MessageReceived);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, Frame(1, "one"));
    EXPECT_EQ(received[0].socketId, kListening);
    EXPECT_EQ(received[0].address, firstPeer);
    // Events from an accepted connection are expected to carry an extra.
    EXPECT_TRUE(received[0].hasExtra);

    // The listening socket sends to each connection by its peer.
    ASSERT_TRUE(session->Send(kListening, 3, Hi().data(), 3, secondPeer));
    EXPECT_EQ(second.Read(11), Frame(3, Hi()));
    // An address that is not a connection of this listener is refused.
    EXPECT_FALSE(session->Send(kListening, 3, Hi().data(), 3, Network::Address("127.0.0.1", 1)));

    // A peer that leaves is reported once.
    first.Close();
    ASSERT_TRUE(WaitForEvent([&](const SeenEvent& event) {
        return event.kind == NetworkEvent::ConnectionClosed && event.address == firstPeer;
    }));
    EXPECT_FALSE(session->HasConnection(kListening, firstPeer));
    EXPECT_TRUE(session->HasConnection(kListening, secondPeer));
    EXPECT_EQ(EventsOfKind(NetworkEvent::ConnectionClosed).size(), 1u);
}

// A header no peer may send closes that connection alone; the other keeps talking.
TEST_F(SessionTest, MalformedFramesCloseOnlyTheirConnection)
{
    Network::Qel_Session* session = MakeSession();
    const Network::Address host = Listen(session);
    NetworkTest::RawStream good;
    const Network::Address goodPeer = ConnectClient(good, host);
    // Each bad length gets a fresh connection, while the good one stays open through every round.
    for (std::int32_t length : {0, 7, -1, Network::Message::kMaxLength + 1}) {
        SCOPED_TRACE(length);
        NetworkTest::RawStream bad;
        const Network::Address badPeer = ConnectClient(bad, host);
        ASSERT_TRUE(bad.Write(NetworkTest::Header(5, length)));
        ASSERT_TRUE(WaitForEvent([&](const SeenEvent& event) {
            return event.kind == NetworkEvent::ConnectionClosed && event.address == badPeer;
        }));
        // The session closes its end of the bad connection, which the raw client sees.
        EXPECT_TRUE(bad.WaitForClose());

        // The payload differs each round, so a message from an earlier round cannot satisfy this
        // wait.
        const Bytes ping = Frame(9, std::to_string(length));
        ASSERT_TRUE(good.Write(ping));
        EXPECT_TRUE(WaitUntilMessage(goodPeer, ping));
        // The payload is the ping after its 8-byte header, so the echoed frame must equal the
        // received one byte for byte.
        ASSERT_TRUE(session->Send(kListening, 9, ping.data() + 8, static_cast<std::int32_t>(ping.size() - 8),
                                  goodPeer));
        EXPECT_EQ(good.Read(ping.size()), ping);
    }
    // The session's bookkeeping must still validate after four connections were dropped.
    EXPECT_TRUE(session->Validate());
}

// Datagrams that cannot hold their message are dropped and the socket stays.
TEST_F(SessionTest, ServedDatagramSocketDropsBadDatagrams)
{
    Network::Qel_Session* session = MakeSession();
    // Served by the I/O thread, so messages arrive as events rather than through Receive.
    ASSERT_NE(session->OpenSocket(5, Socket::kDatagram, kLoopback, Socket::kServedByIOThread, 64), nullptr);
    Network::Address address;
    ASSERT_TRUE(session->GetSocketAddress(5, address));
    NetworkTest::RawDatagram sender;
    Bytes claimsMore = NetworkTest::Header(1, 100);
    claimsMore.resize(20);
    // Three bytes, a length of 100 carried in 20 bytes, and an empty datagram all fail
    // CheckDatagram.
    for (const Bytes& bad : {Bytes{1, 2, 3}, claimsMore, Bytes{}}) {
        ASSERT_TRUE(sender.SendTo(bad, address));
    }
    const Bytes good = Frame(4, "good");
    // Sent after the bad ones, so by the time it is seen they have been dealt with.
    ASSERT_TRUE(sender.SendTo(good, address));
    ASSERT_TRUE(WaitUntilMessage(sender.GetLocalAddress(), good));
    // Only the good datagram may have produced a message.
    EXPECT_EQ(EventsOfKind(NetworkEvent::MessageReceived).size(), 1u);
    EXPECT_TRUE(session->HasSocket(5));
    EXPECT_EQ(EventsOfKind(NetworkEvent::SocketClosed).size(), 0u);
}

// A reset closes a served datagram socket, except socket 4, which a client that
// went away must not close on the host.
TEST_F(SessionTest, ResetClosesDatagramSocketsButSocketFour)
{
    Network::Qel_Session* session = MakeSession();
    for (std::int32_t id : {4, 5}) {
        SCOPED_TRACE(id);
        // Opened unserved, so the datagram waits in the socket until the mode is switched below.
        ASSERT_NE(session->OpenSocket(id, Socket::kDatagram, kLoopback, 0, 64), nullptr);
        Network::Address address;
        ASSERT_TRUE(session->GetSocketAddress(id, address));
        NetworkTest::RawDatagram sender;
        ASSERT_TRUE(sender.SendTo(Frame(1, "x"), address));
        ASSERT_TRUE(NetworkTest::WaitUntil([&] {
            std::int32_t kind = 0;
            return session->GetSocketKind(id, kind);
        }));
        // The error is injected before the socket becomes served, so it is in place for the I/O
        // thread's receives.
        Socket::InjectReceiveError(ECONNRESET);
        ASSERT_TRUE(session->SetSocketMode(id, Socket::kServedByIOThread));
        if (id == 4) {
            // Socket 4 must still deliver a datagram sent after the reset.
            const Bytes after = Frame(2, "after");
            ASSERT_TRUE(sender.SendTo(after, address));
            ASSERT_TRUE(WaitUntilMessage(sender.GetLocalAddress(), after));
            EXPECT_TRUE(session->HasSocket(4));
        } else {
            ASSERT_TRUE(WaitForKind(NetworkEvent::SocketClosed, 5));
            EXPECT_FALSE(session->HasSocket(5));
        }
    }
}

TEST_F(SessionTest, NonBlockingConnectsReportTheirResult)
{
    Network::Qel_Session* session = MakeSession();
    // Refused: nothing listens on the port of a socket that is bound but not listening.
    Socket* closedPort = session->OpenSocket(6, Socket::kStream, kLoopback, 0, 0);
    ASSERT_NE(closedPort, nullptr);
    // The port is bound but nothing listens on it.
    const Network::Address refused = closedPort->GetLocalAddress();
    ASSERT_NE(session->OpenSocket(kClient, Socket::kStream, kLoopback, 0, Socket::kNonBlocking), nullptr);
    ASSERT_TRUE(session->Connect(kClient, refused));
    ASSERT_TRUE(WaitForKind(NetworkEvent::ConnectResult, kClient));
    SeenEvent result = EventsOfKind(NetworkEvent::ConnectResult)[0];
    // The refused connect is reported with flag 1; the successful connect below has flag 0.
    EXPECT_EQ(result.flag, 1);
    EXPECT_EQ(result.address, refused);
    // No request is left behind: a new connect may start, and this one succeeds.
    NetworkTest::RawStream server;
    ASSERT_TRUE(server.Listen());
    ASSERT_TRUE(session->Connect(kClient, server.GetLocalAddress()));
    ASSERT_TRUE(WaitForEvent([](const SeenEvent& event) {
        return event.kind == NetworkEvent::ConnectResult && event.flag == 0;
    }));
    // Each connect gives exactly one result.
    EXPECT_EQ(EventsOfKind(NetworkEvent::ConnectResult).size(), 2u);
    // The handshake completed in the listener's queue, so Accept can come after the result.
    ASSERT_TRUE(server.Accept());
    Network::Address peer;
    ASSERT_TRUE(session->GetPeerAddress(kClient, peer));
    // The peer is the raw listener's address.
    EXPECT_EQ(peer, server.GetLocalAddress());
    EXPECT_TRUE(session->Send(kClient, 1, Hi().data(), 3, peer));
    EXPECT_EQ(server.Read(11), Frame(1, Hi()));
}

// A listener whose queue is full drops new handshakes, so the connect stays under way.
TEST_F(SessionTest, SecondConnectWhileTheFirstIsUnderWayIsRefused)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in any = Network::Address("127.0.0.1", 0).GetSocketAddress();
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&any), sizeof(any)), 0);
    // Backlog 0, and the raw connect below takes the queue's only place, so the session's
    // handshake is expected to hang.
    ASSERT_EQ(listen(listener, 0), 0);
    Network::Address target;
    socklen_t length = sizeof(sockaddr_in);
    getsockname(listener, reinterpret_cast<sockaddr*>(&target.GetSocketAddress()), &length);
    NetworkTest::RawStream queued;
    ASSERT_TRUE(queued.Connect(target));

    Network::Qel_Session* session = MakeSession();
    Socket* socket = session->OpenSocket(kClient, Socket::kStream, kLoopback, 0, Socket::kNonBlocking);
    ASSERT_NE(socket, nullptr);
    ASSERT_TRUE(session->Connect(kClient, target));
    // Waits until the socket reports a connect in progress before trying a second one.
    ASSERT_TRUE(NetworkTest::WaitUntil([&] { return socket->IsConnecting(); }));
    EXPECT_FALSE(session->Connect(kClient, target));
    // 20 ms and a pump give a result the chance to arrive, and none may.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Pump();
    EXPECT_TRUE(socket->IsConnecting());
    EXPECT_EQ(EventsOfKind(NetworkEvent::ConnectResult).size(), 0u);
    // The raw listener has no wrapper, so it is closed by hand.
    close(listener);
}

TEST_F(SessionTest, ReceiveReadsWholeMessagesOnTheCallingThread)
{
    Network::Qel_Session* session = MakeSession();
    session->SetWaitLimit(2000);
    NetworkTest::RawStream server;
    ConnectedClient(session, server);
    std::vector<NetworkEvent> events;

    // Three messages in one read give three events.
    Bytes three;
    // Frames of 1, 2 and 3 payload bytes, written together so that one read can see all three.
    for (const char* text : {"a", "bb", "ccc"}) {
        const Bytes message = Frame(1, text);
        three.insert(three.end(), message.begin(), message.end());
    }
    ASSERT_TRUE(server.Write(three));
    // An unserved socket is read on the calling thread, one event per message.
    ASSERT_TRUE(session->Receive(kClient, events));
    ASSERT_EQ(events.size(), 3u);
    // "ccc" goes in without a terminator, so the payload is 3 bytes.
    EXPECT_EQ(events[2].payloadSize, 3);
    EXPECT_EQ(events[1].messageType, 1);
    // The list is handed back to the session before it is reused.
    session->FreeEventList(events);

    // A message cut by the end of a read is completed before the call returns.
    const Bytes whole = Frame(2, Bytes(5000, 7));
    // 13 bytes are the 8-byte header and 5 payload bytes, which leaves 4995 for the later write.
    ASSERT_TRUE(server.Write(Bytes(whole.begin(), whole.begin() + 13)));
    // The rest arrives 20 ms later from another thread, while Receive is already waiting.
    std::thread rest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        server.Write(Bytes(whole.begin() + 13, whole.end()));
    });
    EXPECT_TRUE(session->Receive(kClient, events));
    rest.join();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Bytes(events[0].data.Get(), events[0].data.Get() + events[0].totalLength), whole);
    // After dispatch the event no longer holds its block.
    session->DispatchEventList(events);
    EXPECT_FALSE(events[0].data);

    // A peer that closed ends the call instead of spinning.
    server.Close();
    events.clear();
    // End of stream makes Receive return false with no events.
    EXPECT_FALSE(session->Receive(kClient, events));
    EXPECT_TRUE(events.empty());
}

TEST_F(SessionTest, ReceiveRefusesServedAndEmptyNonBlockingSockets)
{
    Network::Qel_Session* session = MakeSession();
    ASSERT_NE(session->OpenSocket(5, Socket::kDatagram, kLoopback, Socket::kServedByIOThread, 64), nullptr);
    ASSERT_NE(session->OpenSocket(6, Socket::kDatagram, kLoopback, 0, 64), nullptr);
    std::vector<NetworkEvent> events;
    // A served socket, an unserved socket with nothing waiting, and an unknown id are all refused.
    EXPECT_FALSE(session->Receive(5, events));
    EXPECT_FALSE(session->Receive(6, events));
    EXPECT_FALSE(session->Receive(9, events));
    Network::Address address;
    ASSERT_TRUE(session->GetSocketAddress(6, address));
    NetworkTest::RawDatagram sender;
    ASSERT_TRUE(sender.SendTo(Frame(3, "one"), address));
    ASSERT_TRUE(sender.SendTo(Frame(3, "two"), address));
    // Each try must succeed and leave at least two events in the list.
    ASSERT_TRUE(NetworkTest::WaitUntil([&] { return session->Receive(6, events) && events.size() >= 2; }));
    EXPECT_EQ(events[0].address, sender.GetLocalAddress());
    session->FreeEventList(events);
}

// What the socket cannot take waits in its outgoing queue and reaches a slow
// reader whole.
TEST_F(SessionTest, LargeMessageReachesASlowReaderIntact)
{
    Network::Qel_Session* session = MakeSession();
    NetworkTest::RawStream server;
    ConnectedClient(session, server);
    // 3 MiB, more than the socket takes at once, so part of it must wait in the outgoing queue.
    Bytes payload(3 * 1024 * 1024);
    for (std::size_t index = 0; index < payload.size(); ++index) {
        // 251 is prime and divides no power of two, so a shifted or repeated chunk shows up in the
        // comparison.
        payload[index] = static_cast<std::uint8_t>(index % 251);
    }
    std::int32_t sent = 0;
    ASSERT_TRUE(session->Send(kClient, 8, payload.data(), static_cast<std::int32_t>(payload.size()),
                              server.GetLocalAddress(), &sent));
    // The reported size is the whole frame, payload plus 8.
    EXPECT_EQ(sent, static_cast<std::int32_t>(payload.size() + 8));
    ASSERT_TRUE(session->Send(kClient, 9, Hi().data(), 3, server.GetLocalAddress()));
    // The reader starts only after 50 ms, and the session must keep the rest queued until then.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Read(payload.size() + 8), Frame(8, payload));
    // The small message must follow the large one, not overtake it.
    EXPECT_EQ(server.Read(11), Frame(9, Hi()));
}

// Sends in quick succession gather in the outgoing queue and go out together: the
// last of them needs no later send to leave, and a close right after them still
// hands the peer every one, in order, before the end of the stream.
TEST_F(SessionTest, BurstOfSendsArrivesWholeInOrderEvenWhenClosedAtOnce)
{
    Network::Qel_Session* session = MakeSession();
    NetworkTest::RawStream server;
    ConnectedClient(session, server, Socket::kNoDelay);
    constexpr std::int32_t kMessages = 1000;
    Bytes expected;
    for (std::int32_t index = 0; index < kMessages; ++index) {
        // Payload lengths cycle from 0 to 4, and each byte is the index's low 8 bits, so every
        // frame differs from its neighbours.
        const Bytes frame = Frame(index, Bytes(static_cast<std::size_t>(index % 5), static_cast<std::uint8_t>(index)));
        // The payload handed to Send is the frame after its 8-byte header.
        ASSERT_TRUE(session->Send(kClient, index, frame.data() + 8, static_cast<std::int32_t>(frame.size() - 8),
                                  server.GetLocalAddress()));
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    // The close comes straight after the last send, and every queued byte must still reach the
    // peer before end of stream.
    ASSERT_TRUE(session->CloseSocket(kClient, false));
    EXPECT_EQ(server.Read(expected.size()), expected);
    EXPECT_TRUE(server.WaitForClose());
}

// Datagrams leave in batches: full ones at once, the rest on the I/O thread's pass
// or at the close, whichever comes first; a refused destination fails without
// holding up the others.
TEST_F(SessionTest, BatchedDatagramsArriveWholeInOrderEvenWhenClosedAtOnce)
{
    Network::Qel_Session* session = MakeSession();
    ASSERT_NE(session->OpenSocket(5, Socket::kDatagram, kLoopback, 0, 0), nullptr);
    NetworkTest::RawDatagram first;
    NetworkTest::RawDatagram second;
    // Two full batches and a part of one, to each receiver alternately.
    constexpr std::int32_t kMessages = Socket::kDatagramsPerSend + 40;
    // Each SendToEach call queues one datagram per address in the list.
    const std::vector<Network::Address> both{first.GetLocalAddress(), second.GetLocalAddress()};
    for (std::int32_t index = 0; index < kMessages; ++index) {
        const Bytes payload(static_cast<std::size_t>(index % 5), static_cast<std::uint8_t>(index));
        ASSERT_TRUE(session->SendToEach(5, index, payload.data(), static_cast<std::int32_t>(payload.size()), both));
    }
    // The tests' destination check refuses every address outside 127.0.0.0/8.
    const std::vector<Network::Address> refused{Network::Address("10.0.0.1", 9), first.GetLocalAddress()};
    // The first address is refused, but first still gets this frame of type kMessages with an
    // empty payload, which the loop expects after all the others.
    EXPECT_FALSE(session->SendToEach(5, kMessages, nullptr, 0, refused));
    ASSERT_TRUE(session->CloseSocket(5, false));
    for (std::int32_t index = 0; index <= kMessages; ++index) {
        const Bytes expected =
            Frame(index, Bytes(static_cast<std::size_t>(index % 5), static_cast<std::uint8_t>(index)));
        // Each receiver sees its datagrams in send order, and first gets one extra at the end.
        EXPECT_EQ(first.Receive(), index < kMessages ? expected : Frame(kMessages, Bytes())) << index;
        if (index < kMessages) {
            EXPECT_EQ(second.Receive(), expected) << index;
        }
    }
}

TEST_F(SessionTest, SendToAClosedPeerFailsOrReportsTheClose)
{
    Network::Qel_Session* session = MakeSession();
    NetworkTest::RawStream server;
    ConnectedClient(session, server);
    // Served by the I/O thread, so the close may be found there rather than by a Send.
    session->SetSocketMode(kClient, Socket::kServedByIOThread);
    const Network::Address peer = server.GetLocalAddress();
    server.Close();
    bool failed = false;
    // Up to 100 sends, 1 ms apart. A send can succeed into the buffers before the reset is known.
    for (int attempt = 0; attempt < 100 && !failed; ++attempt) {
        failed = !session->Send(kClient, 1, Hi().data(), 3, peer);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Either a send failed or the close was reported. In both cases SocketClosed must arrive.
    EXPECT_TRUE(failed || WaitForKind(NetworkEvent::SocketClosed, kClient));
    EXPECT_TRUE(WaitForKind(NetworkEvent::SocketClosed, kClient));
}

TEST_F(SessionTest, QueuedSendsGoOutOneAPassWithTheirResults)
{
    Network::Qel_Session* session = MakeSession();
    ASSERT_NE(session->OpenSocket(5, Socket::kDatagram, kLoopback, Socket::kQueuedSends, 64), nullptr);
    NetworkTest::RawDatagram receiver;
    // With kQueuedSends, each send later yields a SendResult event, delivered on dispatch.
    ASSERT_TRUE(session->Send(5, 1, "a", 1, receiver.GetLocalAddress()));
    ASSERT_TRUE(session->Send(5, 2, "b", 1, receiver.GetLocalAddress()));
    EXPECT_EQ(receiver.Receive(), Frame(1, "a"));
    EXPECT_EQ(receiver.Receive(), Frame(2, "b"));
    // Pumps until both results have been dispatched.
    ASSERT_TRUE(NetworkTest::WaitUntil([&] {
        Pump();
        return EventsOfKind(NetworkEvent::SendResult).size() == 2;
    }));
    for (const SeenEvent& result : EventsOfKind(NetworkEvent::SendResult)) {
        EXPECT_EQ(result.flag, 0);
        EXPECT_EQ(result.address, receiver.GetLocalAddress());
    }
    // No socket under the id: the failure comes as an event.
    ASSERT_TRUE(session->CloseSocket(5, true));
    EXPECT_FALSE(session->Send(5, 1, "a", 1, receiver.GetLocalAddress()));
}

// The dispatcher thread calls a handler that sends on its own session while the
// I/O thread keeps posting: neither waits for the other.
TEST_F(SessionTest, HandlerSendsWhileTheIOThreadPosts)
{
    // Threaded dispatch, so the handler runs on the session's own thread and no pump is needed.
    Network::Qel_Session* session = MakeSession(true);
    const Network::Address host = Listen(session);
    onEvent = [](NetworkEvent& event) {
        if (event.kind == NetworkEvent::MessageReceived) {
            // Echoes the payload to its sender under the same type, from the dispatcher thread.
            event.session->Send(event.socketId, event.messageType, event.payload, event.payloadSize, event.address);
        }
    };
    NetworkTest::RawStream client;
    ASSERT_TRUE(client.Connect(host));
    constexpr int kMessages = 3000;
    Bytes burst;
    for (int index = 0; index < kMessages; ++index) {
        const Bytes message = Frame(index, "echo");
        burst.insert(burst.end(), message.begin(), message.end());
    }
    // The write runs on a second thread while this one reads, so neither side's buffers fill up
    // and stall the echo.
    std::thread writer([&] { client.Write(burst); });
    const Bytes echoed = client.Read(burst.size());
    writer.join();
    EXPECT_EQ(echoed, burst);
}

TEST_F(SessionTest, ManagerOwnsItsSessions)
{
    Network::Qel_Network_Manager manager;
    EXPECT_TRUE(manager.Startup());
    // A second Startup is refused.
    EXPECT_FALSE(manager.Startup());
    Network::Qel_Session* first = manager.CreateSession("one", "", false, nullptr, 0, false, 0, 0, 1);
    // The second session is password protected and uses threaded dispatch with two handler
    // threads. Neither session is given a handler.
    Network::Qel_Session* second = manager.CreateSession("two", "secret", true, nullptr, 0, true, 2, 0, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsPasswordProtected());
    EXPECT_EQ(second->GetName(), Core::String("two"));
    EXPECT_FALSE(manager.RemoveSession(nullptr));
    Network::Qel_Session stranger;
    // A session the manager did not create is refused.
    EXPECT_FALSE(manager.RemoveSession(&stranger));
    ASSERT_TRUE(first->Close());
    // A closed session stays in the list, RemoveSession refuses it, and the count remains 2.
    EXPECT_FALSE(manager.RemoveSession(first));
    EXPECT_EQ(manager.GetSessions().size(), 2u);
    EXPECT_TRUE(manager.RemoveSession(second));
    EXPECT_EQ(manager.GetSessions().size(), 1u);
}

// A handler that returns false may take the block and keep it; true, or no
// handler, releases it.
TEST_F(SessionTest, HandlerDecidesWhoFreesAMessage)
{
    // Static so the capture-less lambda, which converts to EventHandler, can reach them.
    static Network::MessageBuffer kept;
    static bool keep = false;
    const Network::EventHandler handler = [](NetworkEvent* event) {
        if (keep) {
            kept = event->TakeData();
        }
        return !keep;
    };
    for (bool keepIt : {true, false}) {
        keep = keepIt;
        NetworkEvent event(NetworkEvent::MessageReceived, nullptr, 1, nullptr, Network::Address(),
                           Network::Message::Build(4, "abc", 3), 0);
        event.handler = handler;
        const std::uint8_t* block = event.data.Get();
        // Whatever the handler returns, the event ends with no block, payload or size.
        Network::Qel_Session::DeliverEvent(event);
        EXPECT_FALSE(event.data);
        EXPECT_EQ(event.payload, nullptr);
        EXPECT_EQ(event.payloadSize, 0);
        if (keepIt) {
            // The kept block is the very memory the event held, not a copy.
            EXPECT_EQ(kept.Get(), block);
            EXPECT_EQ(Bytes(kept.Get(), kept.Get() + 11), Frame(4, "abc"));
            // The test owns the block it took and releases it.
            kept.Release();
        }
    }
    NetworkEvent orphan(NetworkEvent::MessageReceived, nullptr, 1, nullptr, Network::Address(),
                        Network::Message::Build(4, "abc", 3), 0);
    // With no handler set, delivery still releases the block.
    Network::Qel_Session::DeliverEvent(orphan);
    EXPECT_FALSE(orphan.data);
}

// A close while another thread waits in a receive ends that receive at once; the
// record leaves once the receive has let go of it.
TEST_F(SessionTest, CloseWhileAnotherThreadUsesTheSocket)
{
    Network::Qel_Session* session = MakeSession();
    NetworkTest::RawStream server;
    ConnectedClient(session, server);
    std::atomic<int> result{-1};
    std::thread receiver([&] {
        std::vector<NetworkEvent> events;
        result = session->Receive(kClient, events) ? 1 : 0;
    });
    // A peer address shows the client is connected. The sleep below gives the receiver time to
    // block in Receive.
    ASSERT_TRUE(NetworkTest::WaitUntil([&] {
        Network::Address peer;
        return session->GetPeerAddress(kClient, peer);
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(session->CloseSocket(kClient, false));
    EXPECT_TRUE(server.WaitForClose());
    receiver.join();
    // The interrupted receive returns false.
    EXPECT_EQ(result.load(), 0);
    EXPECT_TRUE(WaitForKind(NetworkEvent::SocketClosed, kClient));
    EXPECT_TRUE(session->Validate());
}

// Closing the session while another thread waits in a receive ends that receive,
// and the record is freed only once the receive has let go of it.
TEST_F(SessionTest, SessionCloseWaitsForAnotherThreadsUse)
{
    Network::Qel_Session* session = MakeSession();
    NetworkTest::RawStream server;
    ConnectedClient(session, server);
    std::atomic<bool> started{false};
    std::atomic<int> result{-1};
    std::thread receiver([&] {
        std::vector<NetworkEvent> events;
        started = true;
        result = session->Receive(kClient, events) ? 1 : 0;
    });
    // The receiver thread has started, and the sleep lets it reach Receive before the close.
    ASSERT_TRUE(NetworkTest::WaitUntil([&] { return started.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(session->Close());
    EXPECT_TRUE(server.WaitForClose());
    receiver.join();
    EXPECT_EQ(result.load(), 0);
    // Only the client socket existed, so exactly one SocketClosed.
    EXPECT_EQ(EventsOfKind(NetworkEvent::SocketClosed).size(), 1u);
}

// Queued sends on a listening socket wait for their own connection.
TEST_F(SessionTest, QueuedSendWaitsForItsOwnConnection)
{
    Network::Qel_Session* session = MakeSession();
    const Network::Address host = Listen(session);
    // The listener is served and has queued sends at the same time.
    ASSERT_TRUE(session->SetSocketMode(kListening, Socket::kServedByIOThread | Socket::kQueuedSends));
    NetworkTest::RawStream first;
    NetworkTest::RawStream second;
    ConnectClient(first, host);
    const Network::Address secondPeer = ConnectClient(second, host);
    for (int index = 0; index < 3; ++index) {
        // All three sends name the second connection.
        ASSERT_TRUE(session->Send(kListening, index, Hi().data(), 3, secondPeer));
    }
    for (int index = 0; index < 3; ++index) {
        // They arrive on that connection in send order.
        EXPECT_EQ(second.Read(11), Frame(index, Hi()));
    }
    ASSERT_TRUE(NetworkTest::WaitUntil([&] {
        Pump();
        return EventsOfKind(NetworkEvent::SendResult).size() == 3;
    }));
    // Every result succeeded and names the second peer.
    for (const SeenEvent& result : EventsOfKind(NetworkEvent::SendResult)) {
        EXPECT_EQ(result.flag, 0);
        EXPECT_EQ(result.address, secondPeer);
    }
}
