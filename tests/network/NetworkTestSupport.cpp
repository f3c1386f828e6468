/*
 * Provides helpers shared by the network tests: frame builders over the library's own header
 * writer, resident-memory readings from /proc, a polling wait, and plain POSIX stream and datagram
 * sockets that stand at the far end of a test connection. A gtest global environment runs before
 * any test starts. It moves the process into a new network namespace when the system permits,
 * brings that namespace's loopback up, and installs IsLoopback as Socket's destination check.
 * RawStream and RawDatagram apply the same check to their own connects and sends. Reads, writes,
 * accepts and receives wait through poll with a deadline, so none of them blocks past kDeadline or
 * the timeout given.
 */
#include "tests/network/NetworkTestSupport.h"

#include "core/Core_Initializer.h"
#include "network/Network_Message.h"
#include "network/Network_Socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

namespace NetworkTest {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped to 0 once the deadline has passed, so poll then only checks readiness instead of getting
// a negative timeout, which would wait forever.
int RemainingMilliseconds(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int handle, short events, Clock::time_point deadline)
{
    pollfd entry{handle, events, 0};
    // True only when poll reports the one descriptor ready; a timeout (0) or an error (-1) gives
    // false. revents is not inspected, so an error or hang-up also counts as ready, and the recv
    // or send that follows reports it.
    return poll(&entry, 1, RemainingMilliseconds(deadline)) == 1;
}

bool IsLoopback(const Network::Address& destination)
{
    // Used both as the library's destination check and by RawStream::Connect and
    // RawDatagram::SendTo, so test sockets and library sockets are held to the same rule.
    return destination.GetByte(1) == 127;
}

// Brings the loopback interface of a fresh network namespace up.
void RaiseLoopback()
{
    // Failures here are ignored, and the loopback is then used as it already is.
    const int handle = socket(AF_INET, SOCK_DGRAM, 0);
    if (handle < 0) {
        return;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first and changed only when IFF_UP is clear, so the interface's other
    // flags are kept.
    if (ioctl(handle, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) == 0) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        ioctl(handle, SIOCSIFFLAGS, &request);
    }
    close(handle);
}

// Each test process gets a network of its own where the system allows it (as
// root, which CI is): fixed ports such as the discovery port are then private to
// it, and nothing can leave the machine. The main thread enters the namespace
// before any test starts a thread, so every thread of the process shares it.
// Whatever happens, no connect or datagram may leave 127.0.0.0/8.
class IsolatedNetwork : public testing::Environment {
public:
    void SetUp() override
    {
        // unshare needs privilege; when it fails the tests share the host's namespace, but the
        // destination check below is installed either way.
        if (unshare(CLONE_NEWNET) == 0) {
            RaiseLoopback();
        }
        Network::Socket::SetDestinationCheck(&IsLoopback);
        // Created only after the namespace and the check are in place, and kept until TearDown,
        // after the last test.
        core_ = std::make_unique<Core::Initializer>();
    }
    void TearDown() override { core_.reset(); }

private:
    std::unique_ptr<Core::Initializer> core_;
};

// Registered during static initialization, so it is in place before gtest runs any test; gtest
// takes ownership of the environment.
const testing::Environment* const isolatedNetwork = testing::AddGlobalTestEnvironment(new IsolatedNetwork());

sockaddr_in LoopbackAnyPort()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 so that bind picks a free one.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

Network::Address LocalAddressOf(int handle)
{
    Network::Address address;
    socklen_t length = sizeof(sockaddr_in);
    // Writes straight into the Address's sockaddr and then refreshes its host name from it.
    getsockname(handle, reinterpret_cast<sockaddr*>(&address.GetSocketAddress()), &length);
    address.UpdateHostName();
    return address;
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    // The condition is tested before the clock on each pass, so it is evaluated at least once even
    // with a zero timeout. Between tries the loop sleeps 1 ms.
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

Bytes Header(std::int32_t type, std::int32_t length)
{
    // A bare header carrying any length, including ones no frame could carry, for feeding
    // malformed input.
    Bytes bytes(Network::Message::kHeaderSize);
    Network::Message::WriteHeader(bytes.data(), type, length);
    return bytes;
}

Bytes Frame(std::int32_t type, const Bytes& payload)
{
    // Room for header plus payload; Message::Write fills both.
    Bytes bytes(payload.size() + Network::Message::kHeaderSize);
    Network::Message::Write(bytes.data(), type, payload.data(), static_cast<std::int32_t>(payload.size()));
    return bytes;
}

Bytes Frame(std::int32_t type, const std::string& payload)
{
    return Frame(type, Bytes(payload.begin(), payload.end()));
}

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    // The first two fields of statm are the total program size and the resident size, both counted
    // in pages.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool ResidentGrowthWithin(std::size_t before, std::size_t bound)
{
    return UnderAddressSanitizer() || ResidentBytes() <= before + bound;
}

bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines __SANITIZE_ADDRESS__. Clang reports AddressSanitizer only through __has_feature,
    // which is tested in a nested #if so that compilers lacking __has_feature never parse the
    // call.
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

Bytes TakeBlock(Network::MessageBuffer block)
{
    // The length is taken from the block's own header, so the block must begin with a complete
    // header.
    return Bytes(block.Get(), block.Get() + Network::Message::ReadLength(block.Get()));
}

RawStream::~RawStream()
{
    // The connected or accepted handle is closed first, then the listener if Listen opened one.
    Close();
    if (listener_ >= 0) {
        close(listener_);
    }
}

bool RawStream::Connect(const Network::Address& address)
{
    // The socket is created before the address is checked, so a non-loopback address returns false
    // without connecting, and the handle stays open until Close.
    handle_ = socket(AF_INET, SOCK_STREAM, 0);
    return handle_ >= 0 && IsLoopback(address) &&
           connect(handle_, reinterpret_cast<const sockaddr*>(&address.GetSocketAddress()), sizeof(sockaddr_in)) == 0;
}

bool RawStream::Listen()
{
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = LoopbackAnyPort();
    // Backlog of 4. The listener stays open beside the accepted handle until destruction.
    return listener_ >= 0 && bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
           listen(listener_, 4) == 0;
}

bool RawStream::Accept()
{
    // Waiting for readability first keeps accept from blocking past the deadline.
    if (!WaitFor(listener_, POLLIN, Clock::now() + kDeadline)) {
        return false;
    }
    handle_ = accept(listener_, nullptr, nullptr);
    return handle_ >= 0;
}

Network::Address RawStream::GetLocalAddress() const
{
    // The listener comes first, so after Accept this is still the address peers connect to rather
    // than the accepted socket's own.
    return LocalAddressOf(listener_ >= 0 ? listener_ : handle_);
}

bool RawStream::Write(const Bytes& bytes)
{
    std::size_t sent = 0;
    // A single deadline for the whole write, not one per chunk.
    const auto deadline = Clock::now() + kDeadline;
    while (sent < bytes.size()) {
        if (!WaitFor(handle_, POLLOUT, deadline)) {
            return false;
        }
        // MSG_NOSIGNAL turns a send to a closed peer into an error instead of SIGPIPE.
        const ssize_t result = send(handle_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(result);
    }
    return true;
}

std::size_t RawStream::Flood(const Bytes& pattern, std::size_t limit, std::chrono::milliseconds stall,
                             const std::function<bool()>& keepGoing)
{
    std::size_t written = 0;
    std::size_t offset = 0;
    // keepGoing is asked before every send, and limit is checked against the bytes counted so far.
    // A send that passes limit is not trimmed.
    while (written < limit && keepGoing()) {
        const ssize_t result = send(handle_, pattern.data() + offset, pattern.size() - offset,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        // A zero-byte send, EAGAIN or EWOULDBLOCK means the buffer is full, and the loop waits up
        // to stall for room. Any other error, or no room in time, ends the flood.
        if (result > 0) {
            written += static_cast<std::size_t>(result);
            // Each send resumes where the last one stopped inside the pattern. With a 10-byte
            // pattern, sends of 7 and 6 bytes move the offset from 0 to 7 to 3.
            offset = (offset + static_cast<std::size_t>(result)) % pattern.size();
        } else if (result < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            break;
        } else if (!WaitFor(handle_, POLLOUT, Clock::now() + stall)) {
            break;
        }
    }
    return written;
}

Bytes RawStream::Read(std::size_t count)
{
    Bytes bytes(count);
    std::size_t received = 0;
    const auto deadline = Clock::now() + kDeadline;
    // Stops early at the deadline, at end of stream (0) or on an error, and the result is trimmed
    // to what arrived.
    while (received < count && WaitFor(handle_, POLLIN, deadline)) {
        const ssize_t result = recv(handle_, bytes.data() + received, count - received, 0);
        if (result <= 0) {
            break;
        }
        received += static_cast<std::size_t>(result);
    }
    bytes.resize(received);
    return bytes;
}

bool RawStream::WaitForClose()
{
    const auto deadline = Clock::now() + kDeadline;
    std::uint8_t scratch[4096];
    // Data still arriving is read and thrown away. Only a recv of 0 (end of stream) or an error
    // such as a reset counts as the close.
    while (WaitFor(handle_, POLLIN, deadline)) {
        if (recv(handle_, scratch, sizeof(scratch), 0) <= 0) {
            return true;
        }
    }
    return false;
}

void RawStream::Close()
{
    if (handle_ >= 0) {
        close(handle_);
        // Reset to -1 so that a second Close or the destructor does not close a descriptor number
        // the system may have handed out again.
        handle_ = -1;
    }
}

RawDatagram::RawDatagram()
{
    handle_ = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in address = LoopbackAnyPort();
    // Bound at construction, so GetLocalAddress is valid before anything is sent.
    bind(handle_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

RawDatagram::~RawDatagram()
{
    close(handle_);
}

Network::Address RawDatagram::GetLocalAddress() const
{
    return LocalAddressOf(handle_);
}

bool RawDatagram::SendTo(const Bytes& bytes, const Network::Address& address)
{
    // A datagram counts as sent only when sendto took every byte.
    return IsLoopback(address) && sendto(handle_, bytes.data(), bytes.size(), 0,
                                         reinterpret_cast<const sockaddr*>(&address.GetSocketAddress()),
                                         sizeof(sockaddr_in)) == static_cast<ssize_t>(bytes.size());
}

Bytes RawDatagram::Receive(std::chrono::milliseconds timeout)
{
    if (!WaitFor(handle_, POLLIN, Clock::now() + timeout)) {
        return {};
    }
    // 65536 bytes fit any UDP datagram. A failed recv yields an empty result, the same as a
    // timeout.
    Bytes bytes(65536);
    const ssize_t result = recv(handle_, bytes.data(), bytes.size(), 0);
    bytes.resize(result > 0 ? static_cast<std::size_t>(result) : 0);
    return bytes;
}

} // namespace NetworkTest
