#pragma once

#include "tests/network/NetworkTestSupport.h"
#include "zorvex/Zorvex_Network.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zorvex {
class Game;
}

namespace NetLayerTest {

using NetworkTest::Bytes;

// What the layer of this process told the game, one line per message, in the
// words the peer program uses ("added 2:ann", "text 3:bob hello", ...).
std::vector<std::string>& ReceivedMessages();
std::size_t CountMessages(const std::string& line);
// The test callback: records every message; join requests are answered by
// AcceptJoins (true by default).
bool RecordMessage(Zorvex::NetMessage* message);
void SetAcceptJoins(bool accept);

// One frame of this process's layer (UpdatePlayerInput and Update with the real
// time since the last frame), then a short sleep.
void Frame(Zorvex::QelNet& net);
// Runs frames until the condition holds; false once the test deadline passed.
bool PumpUntil(Zorvex::QelNet& net, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = NetworkTest::kDeadline);
// Runs frames for the time.
void PumpFor(Zorvex::QelNet& net, std::chrono::milliseconds time);
// Runs frames of 1/60 s of the game, each followed by a short sleep that gives
// peer processes their turn, until the condition holds; false at the test deadline.
bool RunGameFramesUntil(Zorvex::Game& game, const std::function<bool()>& condition);

// A layer of this process on 127.0.0.1 with the recording callback; shut down
// after each test.
class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Zorvex::QelNet net;
};

// A network-layer peer in a process of its own (the peer program), driven
// through its standard input; its output lines are collected as they come.
class PeerProcess {
public:
    // The network-layer peer program, or another program that speaks the same way:
    // one line per command and per answer, "ready" once it has started.
    PeerProcess() : PeerProcess(QUIVALA_NET_PEER) {}
    explicit PeerProcess(const char* program);
    // Asks the peer to quit and waits for it (killing it past the deadline).
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool IsRunning() const { return pid_ > 0; }
    void Send(const std::string& line);
    // Reads what the peer wrote so far.
    void Poll();
    // The first line not taken yet that starts with the prefix, taken; running
    // frames of the local layer (when given) while waiting. Empty at the deadline.
    std::string Expect(const std::string& prefix, Zorvex::QelNet* local = nullptr,
                       std::chrono::milliseconds timeout = NetworkTest::kDeadline);
    // Lines so far equal to the line, taken or not.
    std::size_t Count(const std::string& line);

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    std::vector<bool> taken_;
};

// A client made of plain sockets: a stream to the host and a datagram socket
// bound to the stream's local address, as the layer's clients have. Reads run
// frames of the host's layer while they wait.
class RawClient {
public:
    explicit RawClient(Zorvex::QelNet& host);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connect(const Network::Address& hostAddress);
    // Sends a join request and reads the answer: the id, a refusal, or INT32_MIN
    // when none came.
    std::int32_t Join(const std::string& name, const std::string& password);
    bool SendStream(const Bytes& bytes) { return stream_.Write(bytes); }
    bool SendDatagram(const Bytes& bytes);
    // The next message on the stream as {type, payload}; type -1 when none came.
    std::pair<std::int32_t, Bytes> ReadMessage(std::chrono::milliseconds timeout = NetworkTest::kDeadline);
    // Reads stream messages until one of the type arrives; its payload, or empty
    // with found false.
    Bytes ReadUntil(std::int32_t type, bool& found, std::chrono::milliseconds timeout = NetworkTest::kDeadline);
    // The next datagram, with its type; -1 when none came.
    std::pair<std::int32_t, Bytes> ReadDatagram(std::chrono::milliseconds timeout = NetworkTest::kDeadline);
    // Waits until the host has closed the stream.
    bool WaitForClose();
    std::int32_t GetID() const { return id_; }
    Network::Address GetAddress() const { return stream_.GetLocalAddress(); }

private:
    bool WaitReadable(int handle, std::chrono::milliseconds timeout);

    Zorvex::QelNet& host_;
    NetworkTest::RawStream stream_;
    int datagram_ = -1;
    Network::Address hostAddress_;
    std::int32_t id_ = 0;
};

// A host made of plain sockets: a stream listener and a datagram socket at one
// address on 127.0.0.1. It answers a join as far as a joining layer needs and then
// says only what the test makes it say.
class RawHost {
public:
    static constexpr std::int32_t kHostId = 20000;
    static constexpr std::int32_t kClientId = 20001;

    RawHost();
    ~RawHost();
    RawHost(const RawHost&) = delete;
    RawHost& operator=(const RawHost&) = delete;

    // Takes the connection, reads the join request and answers it with kClientId and
    // the host's own record, sending the given messages first (run it on a thread of
    // its own while the joining layer waits). The request, header included; empty when
    // none came.
    Bytes AnswerJoin(const Bytes& beforeAnswer = {});
    bool SendStream(const Bytes& bytes) { return stream_.Write(bytes); }
    // A ping to the client's datagram socket, bound to the stream's local address.
    bool Ping() const;
    // A datagram that has come, whole, taken without waiting; empty when none has.
    Bytes TakeDatagram();
    Network::Address GetAddress() const { return stream_.GetLocalAddress(); }
    NetworkTest::RawStream& GetStream() { return stream_; }

private:
    NetworkTest::RawStream stream_;
    int datagram_ = -1;
    bool listening_ = false;
};

// The next whole message of the stream, header included; empty when none came whole.
Bytes ReadWholeMessage(NetworkTest::RawStream& stream);

// Payload building for the tests.
Bytes Int32s(std::initializer_list<std::int32_t> values);
Bytes Append(Bytes bytes, const Bytes& more);
Bytes Text(const std::string& text); // with its zero
Bytes PlayerRecord(std::int32_t id, std::uint8_t host, const Network::Address& address, const std::string& name);

} // namespace NetLayerTest
