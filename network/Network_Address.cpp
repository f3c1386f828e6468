/*
 * Converts IPv4 endpoints between forms. Set fills the socket address from a host and port,
 * resolving the host through Resolve, and the wire functions copy the port and address bytes into
 * and out of the 16-byte message form. The host text is kept apart from the socket address: only
 * Set and UpdateHostName change it, so ToString shows whatever text was last given or derived.
 */
#include "network/Network_Address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace Network {

namespace {

// Dotted text first, then the name service; 0 when neither knows the host.
// getaddrinfo, unlike gethostbyname, may run on several threads at once.
std::uint32_t Resolve(const char* host)
{
    in_addr dotted{};
    // A result of 1 means the text was a valid dotted address; it comes back already in network
    // byte order.
    if (inet_pton(AF_INET, host, &dotted) == 1) {
        return dotted.s_addr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // A failed lookup or an empty list gives 0, the same value as any interface.
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
        return 0;
    }
    std::uint32_t address = 0;
    // The first IPv4 entry wins; later entries are ignored.
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
            address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    freeaddrinfo(found);
    return address;
}

} // namespace

Address::Address()
{
    std::memset(&socketAddress_, 0, sizeof(socketAddress_));
    socketAddress_.sin_family = AF_INET;
}

Address::Address(const char* host, std::uint16_t port) : Address()
{
    Set(host, port);
}

void Address::Set(const char* host, std::uint16_t port)
{
    // Cleared first, so a null or unresolvable host leaves address 0 rather than the previous one.
    std::memset(&socketAddress_, 0, sizeof(socketAddress_));
    socketAddress_.sin_family = AF_INET;
    socketAddress_.sin_port = htons(port);
    if (host != nullptr) {
        hostName_ = host;
        socketAddress_.sin_addr.s_addr = Resolve(host);
    }
}

void Address::UpdateHostName()
{
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &socketAddress_.sin_addr, text, sizeof(text)) != nullptr) {
        hostName_ = text;
    }
}

Core::String Address::ToString() const
{
    return hostName_ + " : " + Core::String::FromInt(GetPort());
}

std::uint16_t Address::GetPort() const
{
    return ntohs(socketAddress_.sin_port);
}

void Address::SetPort(std::uint16_t port)
{
    socketAddress_.sin_port = htons(port);
}

std::uint8_t Address::GetByte(std::int32_t n) const
{
    if (n < 1 || n > 4) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&socketAddress_.sin_addr.s_addr);
    return bytes[n - 1];
}

void Address::WriteWire(std::uint8_t* bytes) const
{
    std::memset(bytes, 0, kWireSize);
    // Byte 1 stays zero, which ReadWire checks; port and address are copied raw, already in
    // network order.
    bytes[0] = AF_INET;
    std::memcpy(bytes + 2, &socketAddress_.sin_port, 2);
    std::memcpy(bytes + 4, &socketAddress_.sin_addr.s_addr, 4);
}

bool Address::ReadWire(const std::uint8_t* bytes)
{
    if (bytes[0] != AF_INET || bytes[1] != 0) {
        return false;
    }
    std::memcpy(&socketAddress_.sin_port, bytes + 2, 2);
    std::memcpy(&socketAddress_.sin_addr.s_addr, bytes + 4, 4);
    return true;
}

bool Address::operator==(const Address& other) const
{
    // The family and the host text play no part in equality.
    return socketAddress_.sin_port == other.socketAddress_.sin_port &&
           socketAddress_.sin_addr.s_addr == other.socketAddress_.sin_addr.s_addr;
}

} // namespace Network
