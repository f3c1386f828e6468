#pragma once

#include "core/Core_String.h"

#include <netinet/in.h>

#include <cstdint>

namespace Network {

// An IPv4 endpoint: the socket address the system calls take (family AF_INET,
// port and address in network byte order) and a host text kept for display only.
// Equality compares the port and the IPv4 address, nothing else.
class Address {
public:
    // Any interface, port 0, empty host text.
    Address();
    // See Set.
    Address(const char* host, std::uint16_t port);

    // Zeroes the socket address and stores the port (0 meaning any). A host is read
    // as dotted text first, else resolved by name (first IPv4 address); a host that
    // yields no address gives address 0. The host text becomes the host; a null host
    // gives address 0 and leaves the host text as it was.
    void Set(const char* host, std::uint16_t port);

    // The host text becomes the dotted text of the address.
    void UpdateHostName();
    const Core::String& GetHostName() const { return hostName_; }
    // Host text, " : ", port in decimal.
    Core::String ToString() const;

    // Host byte order.
    std::uint16_t GetPort() const;
    void SetPort(std::uint16_t port);
    // The address as stored (network byte order).
    std::uint32_t GetIP() const { return socketAddress_.sin_addr.s_addr; }
    void SetIP(std::uint32_t networkOrderAddress) { socketAddress_.sin_addr.s_addr = networkOrderAddress; }
    // Byte n of the dotted form for n from 1 to 4 (1 is the first number); 0 for any other n.
    std::uint8_t GetByte(std::int32_t n) const;

    // The 16-byte form messages carry: family 2 as a little-endian uint16, port and
    // address in network byte order, 8 zero bytes.
    static constexpr std::uint32_t kWireSize = 16;
    void WriteWire(std::uint8_t* bytes) const;
    // False, leaving the address unchanged, unless the family is 2. The host text is kept.
    bool ReadWire(const std::uint8_t* bytes);

    const sockaddr_in& GetSocketAddress() const { return socketAddress_; }
    sockaddr_in& GetSocketAddress() { return socketAddress_; }

    bool operator==(const Address& other) const;
    bool operator!=(const Address& other) const { return !(*this == other); }

private:
    sockaddr_in socketAddress_;
    Core::String hostName_;
};

} // namespace Network
