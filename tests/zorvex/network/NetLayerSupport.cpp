/*
 * Gives network tests a way to drive the QelNet layer and watch it. Each message the layer
 * delivers is turned into a text line in a shared list, and the pump helpers run frames until a
 * condition holds or a deadline passes. PeerProcess spawns a peer program and exchanges
 * newline-ended text lines with it over its stdin and stdout. RawClient and RawHost speak the wire
 * protocol over plain sockets: each stream message has an 8-byte header holding the type and the
 * total length. The builders at the end assemble payloads from little-endian int32s, NUL-ended
 * text and player records.
 */
#include "tests/zorvex/network/NetLayerSupport.h"

#include "network/Network_LocalHost.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <thread>

// Passed to posix_spawn so the peer inherits the test's environment, such as its display.
extern char** environ;

namespace NetLayerTest {

namespace {

using Clock = std::chrono::steady_clock;

// A peer makes its window, GL context and sound device before it is ready: under
// ThreadSanitizer on a busy machine that alone can take longer than an answer's deadline.
constexpr std::chrono::seconds kPeerStartDeadline{30};

// What RecordMessage answers to join requests; LayerFixture::SetUp resets it to true.
bool acceptJoins = true;
// Time of the previous Frame call, shared by every QelNet pumped here, from which each frame's dt
// is measured.
Clock::time_point lastFrame = Clock::now();

// Formats a player as "id:name", e.g. id 3 named ann gives "3:ann", and gives "none" for null.
std::string PlayerText(const Zorvex::QelPlayer* player)
{
    return player != nullptr ? std::to_string(player->GetID()) + ":" + player->GetName().ToStd() : "none";
}

// Produces the line stored for each message; tests match these lines exactly, e.g. "removed 2:cli"
// or "lost". Each cast follows from the message type checked in its case.
std::string Describe(Zorvex::NetMessage* message)
{
    switch (message->GetType()) {
    case Zorvex::NetMessage::kJoinRequest:
        return "request " + PlayerText(static_cast<Zorvex::NetPlayerMessage*>(message)->GetPlayer());
    case Zorvex::NetMessage::kJoinAnswer:
        return "answer " + std::to_string(*static_cast<const std::int32_t*>(
                               static_cast<Zorvex::NetDataMessage*>(message)->GetData()));
    case Zorvex::NetMessage::kPlayerAdded:
        return "added " + PlayerText(static_cast<Zorvex::NetPlayerMessage*>(message)->GetPlayer());
    case Zorvex::NetMessage::kPlayerRemoved:
        return "removed " + PlayerText(static_cast<Zorvex::NetPlayerMessage*>(message)->GetPlayer());
    case Zorvex::NetMessage::kText: {
        const auto* text = static_cast<Zorvex::NetTextMessage*>(message);
        return "text " + PlayerText(text->GetSender()) + " " + text->GetText().ToStd();
    }
    case Zorvex::NetMessage::kData: {
        const auto* data = static_cast<Zorvex::NetDataMessage*>(message);
        // The final word only tells whether a data pointer was present, not what it holds.
        return "data " + PlayerText(data->GetSender()) + " " + std::to_string(data->GetDataType()) + " " +
               std::to_string(data->GetDataSize()) + (data->GetData() == nullptr ? " null" : " bytes");
    }
    case Zorvex::NetMessage::kSessionLost:
        return "lost";
    default:
        return "message " + std::to_string(message->GetType());
    }
}

} // namespace

// A function-local static, so the recording callback and every test share one list;
// LayerFixture::SetUp clears it.
std::vector<std::string>& ReceivedMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

std::size_t CountMessages(const std::string& line)
{
    std::size_t count = 0;
    for (const std::string& message : ReceivedMessages()) {
        count += message == line ? 1 : 0;
    }
    return count;
}

// Returns false only for a join request while joins are refused; every other message is accepted.
bool RecordMessage(Zorvex::NetMessage* message)
{
    ReceivedMessages().push_back(Describe(message));
    return message->GetType() != Zorvex::NetMessage::kJoinRequest || acceptJoins;
}

void SetAcceptJoins(bool accept)
{
    acceptJoins = accept;
}

void Frame(Zorvex::QelNet& net)
{
    const auto now = Clock::now();
    // Wall time is clamped to 0.1 s, so a 2 s stall between pumps advances the layer by only 0.1
    // s.
    const float dt = std::min(std::chrono::duration<float>(now - lastFrame).count(), 0.1f);
    lastFrame = now;
    net.UpdatePlayerInput();
    net.Update(dt);
    // Sleeps 1 ms so that a pumping loop does not spin at full speed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The condition is tested before each frame, so one that already holds returns true with no frame
// run. It is also tested again before the deadline check, so a condition that becomes true just at
// the deadline still wins.
bool PumpUntil(Zorvex::QelNet& net, const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        Frame(net);
    }
    return true;
}

// Runs frames for the whole time whatever happens, for tests that wait for something not to occur.
void PumpFor(Zorvex::QelNet& net, std::chrono::milliseconds time)
{
    const auto end = Clock::now() + time;
    while (Clock::now() < end) {
        Frame(net);
    }
}

// Advances the game in fixed 1/60 s steps whatever the wall time, sleeping 2 ms between frames,
// until the condition holds or NetworkTest::kDeadline passes.
bool RunGameFramesUntil(Zorvex::Game& game, const std::function<bool()>& condition)
{
    const auto deadline = Clock::now() + NetworkTest::kDeadline;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        game.UpdateFrame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Pins the local host address to loopback and clears any state left over from an earlier test.
void LayerFixture::SetUp()
{
    Network::LocalHost::SetAddress("127.0.0.1");
    ReceivedMessages().clear();
    SetAcceptJoins(true);
}

void LayerFixture::TearDown()
{
    net.Shutdown();
    Network::LocalHost::SetAddress(nullptr);
}

// Spawns the peer with one pipe as its stdin and another as its stdout, then waits for its "ready"
// line. A peer that gives no "ready" within kPeerStartDeadline is killed and reaped, and pid_ is
// set to -1. If a pipe cannot be made, the constructor returns before spawning.
PeerProcess::PeerProcess(const char* program)
{
    int toPeer[2];
    int fromPeer[2];
    if (pipe(toPeer) != 0) {
        return;
    }
    if (pipe(fromPeer) != 0) {
        close(toPeer[0]);
        close(toPeer[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPeer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromPeer[1], STDOUT_FILENO);
    // The child closes the parent's pipe ends, so closing input_ later gives the peer end-of-file.
    posix_spawn_file_actions_addclose(&actions, toPeer[1]);
    posix_spawn_file_actions_addclose(&actions, fromPeer[0]);
    std::string path(program);
    char* arguments[] = {path.data(), nullptr};
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, arguments, environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's pipe ends, so reads on output_ see end-of-file once the peer
    // exits.
    close(toPeer[0]);
    close(fromPeer[1]);
    input_ = toPeer[1];
    output_ = fromPeer[0];
    // Non-blocking, so Poll takes only what the peer has already written.
    fcntl(output_, F_SETFL, O_NONBLOCK);
    // A peer that has gone makes a later Send fail the test instead of ending the program.
    signal(SIGPIPE, SIG_IGN);
    if (IsRunning() && Expect("ready", nullptr, kPeerStartDeadline).empty()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

// Asks the peer to quit and closes its stdin. It then checks every 2 ms, for up to kDeadline,
// whether the peer has exited, and kills and reaps it if it has not.
PeerProcess::~PeerProcess()
{
    if (pid_ > 0) {
        Send("quit");
        close(input_);
        const auto deadline = Clock::now() + NetworkTest::kDeadline;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } else if (input_ >= 0) {
        close(input_);
    }
    if (output_ >= 0) {
        close(output_);
    }
}

void PeerProcess::Send(const std::string& line)
{
    const std::string text = line + "\n";
    // A short write, including one to a peer that has gone (SIGPIPE being ignored), fails the test
    // instead of throwing.
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "the peer did not take " << line;
    }
}

// Drains every byte available, then moves each complete line into lines_ with an untaken flag in
// taken_ at the same index; a trailing partial line waits in pending_.
void PeerProcess::Poll()
{
    char chunk[1024];
    for (ssize_t count = read(output_, chunk, sizeof(chunk)); count > 0; count = read(output_, chunk, sizeof(chunk))) {
        pending_.append(chunk, static_cast<std::size_t>(count));
    }
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        lines_.push_back(pending_.substr(0, end));
        taken_.push_back(false);
        pending_.erase(0, end + 1);
    }
}

// Returns the first untaken line that starts with the prefix and marks it taken, so repeated calls
// return later lines. Between polls it pumps local, if given, or sleeps 2 ms. It returns an empty
// string on timeout.
std::string PeerProcess::Expect(const std::string& prefix, Zorvex::QelNet* local, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        Poll();
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (!taken_[i] && lines_[i].rfind(prefix, 0) == 0) {
                taken_[i] = true;
                return lines_[i];
            }
        }
        if (Clock::now() > deadline) {
            return std::string();
        }
        if (local != nullptr) {
            Frame(*local);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

// Counts exact matches among all lines, taken or not.
std::size_t PeerProcess::Count(const std::string& line)
{
    Poll();
    std::size_t count = 0;
    for (const std::string& seen : lines_) {
        count += seen == line ? 1 : 0;
    }
    return count;
}

RawClient::RawClient(Zorvex::QelNet& host) : host_(host) {}

RawClient::~RawClient()
{
    if (datagram_ >= 0) {
        close(datagram_);
    }
}

// The datagram socket is bound to the stream's local address and port, so the host can answer
// datagrams to the address the stream shows it.
bool RawClient::Connect(const Network::Address& hostAddress)
{
    hostAddress_ = hostAddress;
    if (!stream_.Connect(hostAddress)) {
        return false;
    }
    const Network::Address local = stream_.GetLocalAddress();
    datagram_ = socket(AF_INET, SOCK_DGRAM, 0);
    return datagram_ >= 0 && bind(datagram_, reinterpret_cast<const sockaddr*>(&local.GetSocketAddress()),
                                  sizeof(sockaddr_in)) == 0;
}

// The request is the password text followed by a player record with id 0. The result is the id the
// host assigns, or INT32_MIN if sending fails or no 4-byte join answer arrives; messages before
// the answer are skipped.
std::int32_t RawClient::Join(const std::string& name, const std::string& password)
{
    const Bytes request = Append(Text(password), PlayerRecord(0, 0, stream_.GetLocalAddress(), name));
    if (!SendStream(NetworkTest::Frame(Zorvex::kJoinRequest, request))) {
        return INT32_MIN;
    }
    bool found = false;
    const Bytes answer = ReadUntil(Zorvex::kJoinAnswer, found);
    if (!found || answer.size() != 4) {
        return INT32_MIN;
    }
    std::memcpy(&id_, answer.data(), 4);
    return id_;
}

bool RawClient::SendDatagram(const Bytes& bytes)
{
    return sendto(datagram_, bytes.data(), bytes.size(), 0,
                  reinterpret_cast<const sockaddr*>(&hostAddress_.GetSocketAddress()),
                  sizeof(sockaddr_in)) == static_cast<ssize_t>(bytes.size());
}

// Polls with a zero timeout and runs one host frame per turn, so an in-process host gets to send
// while the client waits.
bool RawClient::WaitReadable(int handle, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        pollfd entry{handle, POLLIN, 0};
        if (poll(&entry, 1, 0) == 1) {
            return true;
        }
        if (Clock::now() > deadline) {
            return false;
        }
        Frame(host_);
    }
}

// The header holds the type and then the total length including the header; a length of 12 reads 4
// payload bytes, and 8 or less reads none. A type of -1 means a timeout or a short header.
std::pair<std::int32_t, Bytes> RawClient::ReadMessage(std::chrono::milliseconds timeout)
{
    if (!WaitReadable(stream_.GetHandle(), timeout)) {
        return {-1, {}};
    }
    const Bytes header = stream_.Read(8);
    if (header.size() != 8) {
        return {-1, {}};
    }
    std::int32_t type = 0;
    std::int32_t length = 0;
    std::memcpy(&type, header.data(), 4);
    std::memcpy(&length, header.data() + 4, 4);
    return {type, length > 8 ? stream_.Read(static_cast<std::size_t>(length - 8)) : Bytes()};
}

Bytes RawClient::ReadUntil(std::int32_t type, bool& found, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    found = false;
    while (Clock::now() < deadline) {
        // Each read gets only the time left before the shared deadline.
        auto [read, payload] = ReadMessage(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        if (read == type) {
            found = true;
            return payload;
        }
        // A timeout or broken read ends the search with found false and an empty payload.
        if (read < 0) {
            break;
        }
    }
    return {};
}

std::pair<std::int32_t, Bytes> RawClient::ReadDatagram(std::chrono::milliseconds timeout)
{
    if (!WaitReadable(datagram_, timeout)) {
        return {-1, {}};
    }
    // A datagram has to be at least 8 bytes, an 8-byte header; the payload is whatever follows it.
    Bytes bytes(65536);
    const ssize_t count = recv(datagram_, bytes.data(), bytes.size(), 0);
    if (count < 8) {
        return {-1, {}};
    }
    std::int32_t type = 0;
    std::memcpy(&type, bytes.data(), 4);
    return {type, Bytes(bytes.begin() + 8, bytes.begin() + count)};
}

// Discards incoming messages, and returns true once a read yields nothing and the socket is
// readable yet a one-byte peek returns 0, the sign of an orderly close by the host.
bool RawClient::WaitForClose()
{
    const auto deadline = Clock::now() + NetworkTest::kDeadline;
    while (Clock::now() < deadline) {
        if (ReadMessage(std::chrono::milliseconds(50)).first < 0) {
            pollfd entry{stream_.GetHandle(), POLLIN, 0};
            char byte = 0;
            if (poll(&entry, 1, 0) == 1 && recv(stream_.GetHandle(), &byte, 1, MSG_PEEK) == 0) {
                return true;
            }
        }
    }
    return false;
}

RawHost::RawHost()
{
    listening_ = stream_.Listen();
    datagram_ = socket(AF_INET, SOCK_DGRAM, 0);
    // listening_ is true only if listening, creating the datagram socket and binding it to the
    // stream's address all succeed.
    const Network::Address address = GetAddress();
    listening_ = listening_ && datagram_ >= 0 &&
                 bind(datagram_, reinterpret_cast<const sockaddr*>(&address.GetSocketAddress()),
                      sizeof(sockaddr_in)) == 0;
}

RawHost::~RawHost()
{
    if (datagram_ >= 0) {
        close(datagram_);
    }
}

// Accepts one connection and reads one message. If it is a join request, sends beforeAnswer, a
// join answer giving kClientId and the host's own player record in one write, and returns the
// request. Otherwise it returns empty, and nothing is written when the type does not match.
Bytes RawHost::AnswerJoin(const Bytes& beforeAnswer)
{
    if (!listening_ || !stream_.Accept()) {
        return {};
    }
    const Bytes request = ReadWholeMessage(stream_);
    std::int32_t type = -1;
    if (request.size() >= 4) {
        std::memcpy(&type, request.data(), 4);
    }
    const Bytes answer = Append(Append(beforeAnswer, NetworkTest::Frame(Zorvex::kJoinAnswer, Int32s({kClientId}))),
                                NetworkTest::Frame(Zorvex::kPlayerRecord, PlayerRecord(kHostId, 1, GetAddress(), "host")));
    return type == Zorvex::kJoinRequest && stream_.Write(answer) ? request : Bytes();
}

bool RawHost::Ping() const
{
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    const Bytes ping = NetworkTest::Frame(Zorvex::kPing, Int32s({kHostId}));
    // The ping goes by datagram to the address the stream's peer has, which RawClient binds its
    // datagram socket to.
    return getpeername(stream_.GetHandle(), reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
           sendto(datagram_, ping.data(), ping.size(), 0, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) ==
               static_cast<ssize_t>(ping.size());
}

Bytes RawHost::TakeDatagram()
{
    Bytes datagram(65536);
    // Does not block; with nothing waiting, the result is empty.
    const ssize_t count = recv(datagram_, datagram.data(), datagram.size(), MSG_DONTWAIT);
    datagram.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return datagram;
}

// Returns header and payload together, or empty when the header is short or its length is below 8.
Bytes ReadWholeMessage(NetworkTest::RawStream& stream)
{
    Bytes message = stream.Read(8);
    std::int32_t length = 0;
    if (message.size() == 8) {
        std::memcpy(&length, message.data() + 4, 4);
    }
    if (length < 8) {
        return {};
    }
    return Append(message, stream.Read(static_cast<std::size_t>(length - 8)));
}

Bytes Int32s(std::initializer_list<std::int32_t> values)
{
    Bytes bytes;
    for (std::int32_t value : values) {
        // Each value becomes four little-endian bytes: 1 gives 01 00 00 00 and -1 gives FF FF FF
        // FF.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    return bytes;
}

Bytes Append(Bytes bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

Bytes Text(const std::string& text)
{
    Bytes bytes(text.begin(), text.end());
    // NUL-terminated, so "hi" becomes three bytes.
    bytes.push_back(0);
    return bytes;
}

// Layout: the id as 4 little-endian bytes, one host-flag byte, the address in kWireSize bytes,
// then the name as NUL-ended text.
Bytes PlayerRecord(std::int32_t id, std::uint8_t host, const Network::Address& address, const std::string& name)
{
    Bytes record = Int32s({id});
    record.push_back(host);
    Bytes wire(Network::Address::kWireSize);
    address.WriteWire(wire.data());
    return Append(Append(record, wire), Text(name));
}

} // namespace NetLayerTest
