#pragma once

#include "network/Network_Address.h"
#include "network/Network_MessageBuffer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace NetworkTest {

using Bytes = std::vector<std::uint8_t>;

// Every wait of the network tests ends by this deadline.
constexpr std::chrono::milliseconds kDeadline{5000};

// The process's resident memory.
std::size_t ResidentBytes();
// True when the resident memory grew by at most bound bytes since before; always
// under AddressSanitizer, whose quarantine keeps freed memory resident.
bool ResidentGrowthWithin(std::size_t before, std::size_t bound);
// True in an AddressSanitizer build.
bool UnderAddressSanitizer();

// Polls until the condition holds; false once the time has passed.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kDeadline);

// A message as the wire carries it.
Bytes Frame(std::int32_t type, const Bytes& payload);
Bytes Frame(std::int32_t type, const std::string& payload);
// A header alone, with any length.
Bytes Header(std::int32_t type, std::int32_t length);

// The message a block holds, copied; the block is released.
Bytes TakeBlock(Network::MessageBuffer block);

// A plain POSIX stream socket for the far side of a test connection. Every call
// is bounded by the test deadline.
class RawStream {
public:
    RawStream() = default;
    ~RawStream();
    RawStream(const RawStream&) = delete;
    RawStream& operator=(const RawStream&) = delete;

    bool Connect(const Network::Address& address);
    // A listener on 127.0.0.1 at a free port; Accept takes one connection.
    bool Listen();
    bool Accept();
    Network::Address GetLocalAddress() const;
    bool Write(const Bytes& bytes);
    // Writes the pattern again and again without blocking, as fast as the stream
    // takes it, until limit bytes went, or the stream took nothing for the stall
    // time, or keepGoing says no. The bytes written.
    std::size_t Flood(const Bytes& pattern, std::size_t limit, std::chrono::milliseconds stall,
                      const std::function<bool()>& keepGoing);
    // Exactly count bytes, or what arrived before the deadline or the end of the stream.
    Bytes Read(std::size_t count);
    // True when the peer closed (or reset) the stream before the deadline.
    bool WaitForClose();
    void Close();
    int GetHandle() const { return handle_; }

private:
    int handle_ = -1;
    int listener_ = -1;
};

// A plain datagram socket on 127.0.0.1.
class RawDatagram {
public:
    RawDatagram();
    ~RawDatagram();
    RawDatagram(const RawDatagram&) = delete;
    RawDatagram& operator=(const RawDatagram&) = delete;

    Network::Address GetLocalAddress() const;
    bool SendTo(const Bytes& bytes, const Network::Address& address);
    // One datagram, empty when none came before the timeout.
    Bytes Receive(std::chrono::milliseconds timeout = kDeadline);

private:
    int handle_ = -1;
};

} // namespace NetworkTest
