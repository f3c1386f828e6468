/*
 * Exercises Network::Socket against real loopback sockets, checking effects through the operating
 * system rather than only through the class's getters. Stream tests use ConnectedPair, whose
 * constructor listens on a raw peer, creates and connects the socket, then accepts, so both ends
 * exist before the test body runs. Sent data is checked as raw bytes read at the peer. Received
 * data is checked by writing raw frames from the peer and polling until the socket reports them
 * waiting.
 */
#include "network/Network_Message.h"
#include "network/Network_Socket.h"
#include "tests/network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstring>

namespace {

using NetworkTest::Bytes;
using NetworkTest::Frame;

// Port 0 lets the system pick a free port at bind time; the options test checks that a nonzero
// port was assigned.
const Network::Address kLoopbackAnyPort("127.0.0.1", 0);

int ReadOption(int handle, int level, int name)
{
    // If getsockopt fails without writing, -1 comes back, which no check expecting 0 or 1 accepts.
    int value = -1;
    socklen_t length = sizeof(value);
    getsockopt(handle, level, name, &value, &length);
    return value;
}

bool IsNonBlocking(int handle)
{
    return (fcntl(handle, F_GETFL, 0) & O_NONBLOCK) != 0;
}

// A stream socket record connected to a raw listener.
struct ConnectedPair {
    Network::Socket socket;
    NetworkTest::RawStream peer;

    // EXPECT rather than ASSERT lets a failed step be recorded while the remaining setup still
    // runs.
    explicit ConnectedPair(std::int32_t options = 0)
    {
        EXPECT_TRUE(peer.Listen());
        EXPECT_TRUE(socket.Create(Network::Socket::kStream, kLoopbackAnyPort, options));
        EXPECT_EQ(socket.Connect(peer.GetLocalAddress()), Network::Socket::ConnectOutcome::kConnected);
        EXPECT_TRUE(peer.Accept());
    }
};

} // namespace

TEST(Socket, DatagramOptions81ReadBack)
{
    Network::Socket socket;
    ASSERT_TRUE(socket.Create(Network::Socket::kDatagram, kLoopbackAnyPort,
                              Network::Socket::kBroadcast | Network::Socket::kReuseAddress |
                                  Network::Socket::kNonBlocking));
    const int handle = socket.GetHandle();
    EXPECT_EQ(ReadOption(handle, SOL_SOCKET, SO_BROADCAST), 1);
    EXPECT_EQ(ReadOption(handle, SOL_SOCKET, SO_REUSEADDR), 1);
    EXPECT_TRUE(IsNonBlocking(handle));
    EXPECT_EQ(socket.GetOptions(), 81);
    EXPECT_EQ(socket.GetLocalAddress().GetByte(1), 127);
    EXPECT_NE(socket.GetLocalAddress().GetPort(), 0);

    // The linger bit means nothing to a datagram socket.
    linger before{};
    socklen_t length = sizeof(before);
    getsockopt(handle, SOL_SOCKET, SO_LINGER, &before, &length);
    // The three bits already set are kept so only the linger bit changes; SO_LINGER stays the
    // same, yet GetOptions records the bit.
    EXPECT_TRUE(socket.SetOptions(81 | Network::Socket::kLinger));
    linger after{};
    getsockopt(handle, SOL_SOCKET, SO_LINGER, &after, &length);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
    EXPECT_EQ(socket.GetOptions(), 81 | Network::Socket::kLinger);
}

// SetOptions stores the bits it was given and sets exactly those on the socket.
TEST(Socket, SetOptionsTurnsAbsentBitsOff)
{
    Network::Socket socket;
    ASSERT_TRUE(socket.Create(Network::Socket::kStream, kLoopbackAnyPort,
                              Network::Socket::kNonBlocking | Network::Socket::kNoDelay));
    // Shows TCP_NODELAY was on after Create, so the zero read below shows SetOptions cleared it.
    EXPECT_EQ(ReadOption(socket.GetHandle(), IPPROTO_TCP, TCP_NODELAY), 1);
    ASSERT_TRUE(socket.SetOptions(Network::Socket::kKeepAlive | Network::Socket::kLinger));
    EXPECT_EQ(socket.GetOptions(), Network::Socket::kKeepAlive | Network::Socket::kLinger);
    EXPECT_FALSE(IsNonBlocking(socket.GetHandle()));
    EXPECT_EQ(ReadOption(socket.GetHandle(), IPPROTO_TCP, TCP_NODELAY), 0);
    EXPECT_EQ(ReadOption(socket.GetHandle(), SOL_SOCKET, SO_KEEPALIVE), 1);
}

TEST(Socket, CreateFailsCleanly)
{
    Network::Socket first;
    ASSERT_TRUE(first.Create(Network::Socket::kStream, kLoopbackAnyPort, 0));
    // A second Create on an open socket is expected to report success while keeping the first
    // kind.
    EXPECT_TRUE(first.Create(Network::Socket::kDatagram, kLoopbackAnyPort, 0));
    EXPECT_EQ(first.GetKind(), Network::Socket::kStream);

    Network::Socket taken;
    // The port is already bound by first, so Create fails and the socket must behave as if never
    // created.
    EXPECT_FALSE(taken.Create(Network::Socket::kStream, first.GetLocalAddress(), 0));
    EXPECT_EQ(taken.GetHandle(), -1);
    EXPECT_EQ(taken.GetKind(), Network::Socket::kNone);
    EXPECT_FALSE(taken.Listen(1));
    EXPECT_EQ(taken.Receive(nullptr, 4), -1);
    EXPECT_TRUE(taken.Close());
}

TEST(Socket, EnsureBufferGrowsOnlyWhenAsked)
{
    Network::Socket socket;
    ASSERT_TRUE(socket.EnsureBuffer(16, Network::Socket::kSendBuffer));
    std::uint8_t* buffer = socket.GetBuffer(Network::Socket::kSendBuffer);
    buffer[0] = 42;
    // Requests of the same or a smaller size must keep the pointer and the marker byte, so nothing
    // is reallocated or cleared.
    ASSERT_TRUE(socket.EnsureBuffer(16, Network::Socket::kSendBuffer));
    ASSERT_TRUE(socket.EnsureBuffer(3, Network::Socket::kSendBuffer));
    EXPECT_EQ(socket.GetBuffer(Network::Socket::kSendBuffer), buffer);
    EXPECT_EQ(buffer[0], 42);
    EXPECT_EQ(socket.GetBuffer(Network::Socket::kReceiveBuffer), nullptr);
}

TEST(Socket, StreamSendPutsTheFrameOnTheWire)
{
    ConnectedPair pair;
    // These 11 bytes are the first argument 10 and the length 11 (8 header bytes plus 3 payload),
    // each as four little-endian bytes, then the payload.
    const Bytes message = Frame(10, std::string("hi\0", 3));
    EXPECT_EQ(pair.socket.SendWhole(message.data(), static_cast<std::int32_t>(message.size())),
              Network::Socket::SendOutcome::kSent);
    EXPECT_EQ(pair.peer.Read(11), (Bytes{0x0A, 0, 0, 0, 0x0B, 0, 0, 0, 'h', 'i', 0}));
}

// What the socket does not take waits, whole and in order, for the next flush; a
// peer that never reads makes the queue overflow instead of growing without end.
TEST(Socket, UntakenBytesWaitInTheOutgoingQueue)
{
    ConnectedPair pair;
    const Bytes large = Frame(1, Bytes(Network::Message::kMaxLength - 8, 0x5A));
    Network::Socket::SendOutcome outcome = Network::Socket::SendOutcome::kSent;
    int sends = 0;
    // The cap of 16 sends makes the loop end even if the queue never overflows.
    while (outcome != Network::Socket::SendOutcome::kOverflow && sends < 16) {
        outcome = pair.socket.SendWhole(large.data(), static_cast<std::int32_t>(large.size()));
        ++sends;
    }
    EXPECT_EQ(outcome, Network::Socket::SendOutcome::kOverflow);
    EXPECT_TRUE(pair.socket.HasOutgoing());

    // The reader drains; flushing hands over every queued byte.
    std::size_t expected = static_cast<std::size_t>(sends - 1) * large.size();
    std::size_t received = 0;
    bool intact = true;
    while (received < expected) {
        pair.socket.FlushOutgoing();
        const Bytes got = pair.peer.Read(std::min<std::size_t>(expected - received, 1 << 20));
        ASSERT_FALSE(got.empty());
        for (std::size_t index = 0; index < got.size(); ++index) {
            // All frames are identical, so stream byte p must equal frame byte p modulo the frame
            // length; a lost, repeated or reordered chunk breaks this.
            const std::size_t offset = (received + index) % large.size();
            intact = intact && got[index] == large[offset];
        }
        received += got.size();
    }
    EXPECT_TRUE(intact);
    EXPECT_FALSE(pair.socket.HasOutgoing());
}

TEST(Socket, ReadMessagesReportsTheEndOfTheStream)
{
    ConnectedPair pair;
    const Bytes message = Frame(2, "abc");
    ASSERT_TRUE(pair.peer.Write(message));
    // Waiting for all 11 bytes makes ReadMessages see the whole frame at once.
    ASSERT_TRUE(NetworkTest::WaitUntil([&] { return pair.socket.GetWaitingBytes() == 11; }));
    std::vector<Network::MessageBuffer> blocks;
    // false means the stream is still open; after the peer closes, it returns true with no blocks.
    EXPECT_FALSE(pair.socket.ReadMessages(blocks));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(NetworkTest::TakeBlock(std::move(blocks[0])), message);

    pair.peer.Close();
    blocks.clear();
    EXPECT_TRUE(pair.socket.ReadMessages(blocks));
    EXPECT_TRUE(blocks.empty());
}

TEST(Socket, DatagramCarriesOneMessage)
{
    Network::Socket socket;
    ASSERT_TRUE(socket.Create(Network::Socket::kDatagram, kLoopbackAnyPort, 0));
    NetworkTest::RawDatagram peer;
    const Bytes message = Frame(10, std::string("hi\0", 3));
    EXPECT_EQ(socket.SendTo(message.data(), static_cast<std::int32_t>(message.size()), peer.GetLocalAddress()), 11);
    EXPECT_EQ(peer.Receive(), message);

    // Nothing leaves the loopback network in the tests.
    EXPECT_EQ(socket.SendTo(message.data(), 11, Network::Address("10.0.0.1", 9)), -1);
    EXPECT_EQ(socket.Connect(Network::Address("10.0.0.1", 9)), Network::Socket::ConnectOutcome::kFailed);
}
