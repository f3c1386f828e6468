// Peers that try to exhaust a host: the host's memory and work stay within stated
// bounds while a well-behaved client goes on being served. Every peer is on
// 127.0.0.1 and every flood is bounded in bytes and in time.

#include "network/Network_EventQueue.h"
#include "network/Network_Message.h"
#include "network/Network_Session.h"
#include "tests/network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <memory>
#include <mutex>
#include <thread>

// Named, not anonymous: the test sources are compiled together.
namespace HostilePeers {

using Network::NetworkEvent;
using Network::Socket;
using NetworkTest::Bytes;
using NetworkTest::Frame;

const Network::Address kLoopback("127.0.0.1", 0);
constexpr std::int32_t kListening = 2;
constexpr std::int32_t kDatagrams = 4;
constexpr std::int32_t kUnknownType = 999;
constexpr std::int32_t kMove = 7;
constexpr std::int32_t kAnswer = 8;

// The most a flood may write; the host must hold the peer back long before.
constexpr std::size_t kFloodLimit = 64u * 1024 * 1024;
// A peer that the stream takes nothing from for this long has been held back.
constexpr std::chrono::milliseconds kStall{250};

// What the host may hold, whatever a peer sends: the queue's high marks plus one
// read of one stream (128 KiB of 8-byte messages) or one pass of datagrams.
constexpr std::uint32_t kEventBound = Network::EventQueue::kHighWaterEvents + 16384 + 1024;
constexpr std::uint64_t kQueuedByteBound = 2 * Network::EventQueue::kHighWaterBytes;
constexpr std::size_t kResidentGrowthBound = 64u * 1024 * 1024;
// An admission time-out no client that joins comes near, however busy the machine.
constexpr std::int32_t kPatientAdmissionMilliseconds = 60000;
// Connections made at once stay well within the listening socket's backlog (1024): past
// it the system drops handshakes and retries them only seconds later.
constexpr std::size_t kConnectionBatch = 100;

// What the host's handler saw: every message counted, the good client's kept.
struct HostLog {
    std::atomic<std::uint64_t> messages{0};
    std::mutex mutex;
    Network::Address goodPeer;
    std::vector<std::int32_t> goodTypes;
    std::atomic<int> accepted{0};
    std::atomic<int> acceptFailures{0};
};
HostLog* hostLog = nullptr;

bool LogHostEvent(NetworkEvent* event)
{
    if (event->kind == NetworkEvent::ConnectionAccepted) {
        ++(event->flag == 0 ? hostLog->accepted : hostLog->acceptFailures);
    }
    if (event->kind != NetworkEvent::MessageReceived) {
        return true;
    }
    ++hostLog->messages;
    std::lock_guard<std::mutex> lock(hostLog->mutex);
    if (event->address == hostLog->goodPeer) {
        hostLog->goodTypes.push_back(event->messageType);
    }
    return true;
}

// 8-byte frames of a type nobody knows, back to back, as a hostile peer sends them.
Bytes UnknownFrames()
{
    Bytes frames;
    for (int frame = 0; frame < 8192; ++frame) {
        const Bytes one = Frame(kUnknownType, Bytes{});
        frames.insert(frames.end(), one.begin(), one.end());
    }
    return frames;
}

class HostilePeerTest : public testing::Test {
protected:
    void SetUp() override
    {
        hostLog = &log_;
        ASSERT_TRUE(host_.Initialize("host", "", false, &LogHostEvent, 0, false, 0, 0, 1));
        ASSERT_TRUE(host_.StartListening(kLoopback, 1024));
        ASSERT_TRUE(host_.GetSocketAddress(kListening, listening_));
        ASSERT_NE(host_.OpenSocket(kDatagrams, Socket::kDatagram, kLoopback, Socket::kServedByIOThread,
                                   Socket::kNonBlocking),
                  nullptr);
        ASSERT_TRUE(host_.GetSocketAddress(kDatagrams, datagrams_));
    }
    void TearDown() override
    {
        host_.Close();
        hostLog = nullptr;
    }

    // One frame of the game's network update: 5 ms of events at most, 3 ms of waiting.
    void PlayFrame()
    {
        std::int32_t handled = 0;
        std::int32_t remaining = 0;
        host_.DispatchEvents(5, 3, handled, remaining);
    }
    bool PlayUntil(const std::function<bool()>& condition)
    {
        return NetworkTest::WaitUntil([&] {
            PlayFrame();
            return condition();
        });
    }
    std::size_t GoodMessages()
    {
        std::lock_guard<std::mutex> lock(log_.mutex);
        return log_.goodTypes.size();
    }
    // A client that connects, is accepted, and is the one whose messages are watched.
    void ConnectGoodClient(NetworkTest::RawStream& client)
    {
        const int acceptedBefore = log_.accepted;
        ASSERT_TRUE(client.Connect(listening_));
        {
            std::lock_guard<std::mutex> lock(log_.mutex);
            log_.goodPeer = client.GetLocalAddress();
        }
        ASSERT_TRUE(PlayUntil([&] { return log_.accepted > acceptedBefore; }));
    }
    // The good client moves and the host answers, a few times over.
    void PlayRounds(NetworkTest::RawStream& client, int rounds)
    {
        for (int round = 0; round < rounds; ++round) {
            const std::size_t before = GoodMessages();
            ASSERT_TRUE(client.Write(Frame(kMove, "step")));
            ASSERT_TRUE(PlayUntil([&] { return GoodMessages() > before; }));
            ASSERT_TRUE(host_.Send(kListening, kAnswer, "ok", 2, log_.goodPeer));
            ASSERT_EQ(client.Read(10), Frame(kAnswer, "ok"));
        }
    }
    // Samples the host's queue until done says the attack is over; false (and
    // stop set) as soon as the queue passes a bound.
    bool QueueStaysBounded(const std::function<bool()>& done, std::atomic<bool>& stop)
    {
        while (!done()) {
            if (host_.GetQueuedEventCount() > kEventBound || host_.GetQueuedEventBytes() > kQueuedByteBound) {
                stop = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    HostLog log_;
    Network::Qel_Session host_;
    Network::Address listening_;
    Network::Address datagrams_;
};

// One connection that never joins floods the host while the owner is busy: the
// queue stops at its high water, the host stops reading, and TCP's own flow
// control holds the peer back. A client that plays meanwhile is still served.
TEST_F(HostilePeerTest, AStreamFloodIsHeldBackByItsOwnTransport)
{
    NetworkTest::RawStream good;
    ConnectGoodClient(good);
    NetworkTest::RawStream hostile;
    ASSERT_TRUE(hostile.Connect(listening_));
    ASSERT_TRUE(PlayUntil([&] { return log_.accepted == 2; }));
    const std::size_t residentBefore = NetworkTest::ResidentBytes();

    // The owner handles nothing while the flood comes: the worst case.
    const Bytes frames = UnknownFrames();
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::size_t written = 0;
    std::thread flood([&] {
        written = hostile.Flood(frames, kFloodLimit, kStall, [&] { return !stop.load(); });
        ended = true;
    });
    EXPECT_TRUE(QueueStaysBounded([&] { return ended.load(); }, stop));
    flood.join();
    EXPECT_LT(written, kFloodLimit);
    EXPECT_TRUE(NetworkTest::ResidentGrowthWithin(residentBefore, kResidentGrowthBound));

    // The flood goes on while the good client plays, frame by frame.
    stop = false;
    std::thread again([&] { hostile.Flood(frames, kFloodLimit, kStall, [&] { return !stop.load(); }); });
    PlayRounds(good, 3);
    stop = true;
    again.join();
    EXPECT_LE(host_.GetQueuedEventCount(), kEventBound);
    EXPECT_TRUE(NetworkTest::ResidentGrowthWithin(residentBefore, kResidentGrowthBound));
}

// Datagrams that come faster than the owner handles them are read and dropped above
// the high water; once the owner catches up, a datagram gets through again.
TEST_F(HostilePeerTest, ADatagramFloodIsDroppedAboveTheHighWater)
{
    NetworkTest::RawDatagram hostile;
    NetworkTest::RawDatagram good;
    {
        std::lock_guard<std::mutex> lock(log_.mutex);
        log_.goodPeer = good.GetLocalAddress();
    }
    const std::size_t residentBefore = NetworkTest::ResidentBytes();
    const Bytes frame = Frame(kUnknownType, Bytes{});
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::thread flood([&] {
        for (int datagram = 0; datagram < 200000 && !stop; ++datagram) {
            hostile.SendTo(frame, datagrams_);
        }
        ended = true;
    });
    EXPECT_TRUE(QueueStaysBounded([&] { return ended.load(); }, stop));
    flood.join();
    EXPECT_TRUE(NetworkTest::ResidentGrowthWithin(residentBefore, kResidentGrowthBound));

    ASSERT_TRUE(PlayUntil([&] { return host_.GetQueuedEventCount() == 0; }));
    ASSERT_TRUE(PlayUntil([&] {
        good.SendTo(Frame(kMove, "step"), datagrams_);
        return GoodMessages() > 0;
    }));
}

// Connections that never join: one that announces a message longer than a join
// request is closed at once, one that stays silent is closed after the time-out,
// and no more than the cap wait at once. A client that joins is then admitted and
// may send as much as any player.
TEST_F(HostilePeerTest, ConnectionsThatNeverJoinPinNothing)
{
    constexpr std::int32_t kMaxWaiting = 16;
    host_.SetAdmissionLimits({.maxMessageLength = 4096, .timeoutMilliseconds = 200, .maxWaiting = kMaxWaiting});
    const std::size_t residentBefore = NetworkTest::ResidentBytes();
    Bytes partial = NetworkTest::Header(kMove, Network::Message::kMaxLength);
    partial.resize(64 * 1024);
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "announcing 4 MiB");
        std::vector<std::unique_ptr<NetworkTest::RawStream>> hostile(silent ? 40 : 100);
        std::atomic<bool> stop{false};
        std::atomic<std::int32_t> mostWaiting{0};
        std::thread watch([&] {
            while (!stop) {
                mostWaiting = std::max(mostWaiting.load(), host_.GetWaitingConnectionCount());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        for (auto& peer : hostile) {
            peer = std::make_unique<NetworkTest::RawStream>();
            ASSERT_TRUE(peer->Connect(listening_));
            if (!silent) {
                peer->Write(partial);
            }
        }
        for (auto& peer : hostile) {
            EXPECT_TRUE(peer->WaitForClose());
        }
        stop = true;
        watch.join();
        EXPECT_LE(mostWaiting.load(), kMaxWaiting);
        ASSERT_TRUE(PlayUntil([&] { return host_.GetWaitingConnectionCount() == 0; }));
    }
    EXPECT_TRUE(NetworkTest::ResidentGrowthWithin(residentBefore, kResidentGrowthBound / 4));

    // The client that joins may take as long as a busy machine keeps it from writing.
    host_.SetAdmissionLimits({.maxMessageLength = 4096, .timeoutMilliseconds = kPatientAdmissionMilliseconds,
                              .maxWaiting = kMaxWaiting});
    NetworkTest::RawStream good;
    ConnectGoodClient(good);
    ASSERT_TRUE(good.Write(Frame(kMove, "join")));
    ASSERT_TRUE(PlayUntil([&] { return GoodMessages() == 1; }));
    ASSERT_TRUE(host_.AdmitConnection(kListening, log_.goodPeer));
    EXPECT_EQ(host_.GetWaitingConnectionCount(), 0);
    ASSERT_TRUE(good.Write(Frame(kMove, Bytes(64 * 1024, 5))));
    ASSERT_TRUE(PlayUntil([&] { return GoodMessages() == 2; }));
    PlayRounds(good, 1);
}

// The process runs out of descriptors while connections wait: the host leaves its
// listening socket alone for a while instead of trying again every pass, tells of
// the failure once, and goes on serving a client; once descriptors are free the
// waiting connections are accepted.
TEST_F(HostilePeerTest, OutOfDescriptorsTheHostBacksOffAndReportsOnce)
{
    constexpr int kWaiting = 4;
    NetworkTest::RawDatagram good;
    {
        std::lock_guard<std::mutex> lock(log_.mutex);
        log_.goodPeer = good.GetLocalAddress();
    }
    int release[2] = {-1, -1};
    ASSERT_EQ(pipe(release), 0);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Every descriptor number below the lowered limit taken: the next accept finds none.
    std::vector<int> fillers;
    rlimit lowered = limit;
    lowered.rlim_cur = static_cast<rlim_t>(fcntl(release[1], F_DUPFD, 0) + 8);
    close(static_cast<int>(lowered.rlim_cur) - 8);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    for (int handle = dup(0); handle >= 0; handle = dup(0)) {
        fillers.push_back(handle);
    }
    const auto freeDescriptors = [&] {
        for (int handle : fillers) {
            close(handle);
        }
        fillers.clear();
        setrlimit(RLIMIT_NOFILE, &limit);
    };
    // The connecting peer is a process of its own, which has descriptors to spare.
    const pid_t peer = fork();
    if (peer == 0) {
        for (int handle : fillers) {
            close(handle);
        }
        for (int connection = 0; connection < kWaiting; ++connection) {
            const int handle = socket(AF_INET, SOCK_STREAM, 0);
            connect(handle, reinterpret_cast<const sockaddr*>(&listening_.GetSocketAddress()), sizeof(sockaddr_in));
        }
        char byte = 0;
        close(release[1]);
        read(release[0], &byte, 1);
        _exit(0);
    }
    // The pipe's read end stays open here until the descriptors are freed: closed now, it
    // would free a number below the limit, and whether the host accepted into it before
    // or after its first failure would depend on which process ran first.
    const bool starved = PlayUntil([&] { return log_.acceptFailures > 0; });
    // The client goes on playing: each of its datagrams takes a pass of the I/O thread.
    bool played = starved;
    for (std::size_t round = 1; played && round <= 20; ++round) {
        played = PlayUntil([&] {
            good.SendTo(Frame(kMove, "step"), datagrams_);
            return GoodMessages() >= round;
        });
    }
    const int failures = log_.acceptFailures;
    freeDescriptors();
    close(release[0]);
    const bool acceptedLater = PlayUntil([&] { return log_.accepted == kWaiting; });
    close(release[1]);
    waitpid(peer, nullptr, 0);
    ASSERT_TRUE(starved);
    EXPECT_TRUE(played);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(acceptedLater);
}

// The socket records the host's I/O thread looks at per pass, over some passes while
// the connections stay silent.
double RecordsExaminedPerPass(const Network::Qel_Session& host)
{
    constexpr std::uint64_t kPasses = 50;
    const std::uint64_t firstPass = host.GetIOPassCount();
    const std::uint64_t start = host.GetIORecordsExamined();
    while (host.GetIOPassCount() < firstPass + kPasses) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return static_cast<double>(host.GetIORecordsExamined() - start) /
           static_cast<double>(host.GetIOPassCount() - firstPass);
}

// Silent connections cost each pass of the I/O thread the same small work apiece:
// with twenty times the connections a pass looks at records at most twenty times as
// often (a pass's work is a fixed amount per record plus a part that does not grow),
// where a pass that compared each with all the others would grow with the square of
// their number; and a client among them is served as before.
TEST_F(HostilePeerTest, SilentConnectionsCostAPassLinearly)
{
    NetworkTest::RawStream good;
    ConnectGoodClient(good);
    std::vector<std::unique_ptr<NetworkTest::RawStream>> silent;
    // A batch at a time, each accepted before the next connects.
    const auto connectSilent = [&](std::size_t count) {
        while (silent.size() < count) {
            const std::size_t batchEnd = std::min(count, silent.size() + kConnectionBatch);
            while (silent.size() < batchEnd) {
                silent.push_back(std::make_unique<NetworkTest::RawStream>());
                ASSERT_TRUE(silent.back()->Connect(listening_));
            }
            ASSERT_TRUE(PlayUntil([&] { return log_.accepted == static_cast<int>(batchEnd) + 1; }));
        }
    };
    connectSilent(100);
    const double hundred = RecordsExaminedPerPass(host_);
    connectSilent(2000);
    const double twoThousand = RecordsExaminedPerPass(host_);
    // Every connection is looked at in every pass, and no more than the linear bound allows.
    EXPECT_GE(twoThousand, 2000.0);
    EXPECT_LE(twoThousand, 20.0 * hundred) << hundred << " records per pass with 100, " << twoThousand
                                           << " with 2000";
    PlayRounds(good, 3);
}

} // namespace HostilePeers
