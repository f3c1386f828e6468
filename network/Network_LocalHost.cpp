/*
 * Finds the machine's name and the IPv4 address a session uses, with one process-wide mutex
 * guarding the address SetAddress may fix. Find copies that address under the mutex, then tries
 * the sources in turn: the fixed text, then an interface scan, then the host name, then loopback.
 */
#include "network/Network_LocalHost.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace Network {

namespace {

std::mutex setAddressMutex;
std::string setAddress;

// Returns the address in network byte order as s_addr holds it, or 0 when getifaddrs fails or no
// interface qualifies; the loop stops at the first match because found is tested with each step.
std::uint32_t FirstBroadcastInterfaceAddress()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return 0;
    }
    std::uint32_t found = 0;
    for (const ifaddrs* entry = interfaces; entry != nullptr && found == 0; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET && (flags & IFF_UP) != 0 &&
            (flags & IFF_LOOPBACK) == 0 && (flags & IFF_BROADCAST) != 0) {
            found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        }
    }
    // Only reached after getifaddrs succeeded, so the early return has no list to free.
    freeifaddrs(interfaces);
    return found;
}

} // namespace

void LocalHost::SetAddress(const char* dottedAddress)
{
    std::lock_guard<std::mutex> lock(setAddressMutex);
    setAddress = dottedAddress != nullptr ? dottedAddress : "";
}

void LocalHost::Find(Core::String& hostName, Address& address)
{
    char name[256] = {};
    // The buffer is zeroed and one byte short is passed, so name stays terminated even if
    // gethostname truncates without a terminator.
    gethostname(name, sizeof(name) - 1);
    hostName = name;
    std::string fixed;
    {
        std::lock_guard<std::mutex> lock(setAddressMutex);
        // Copying under the lock lets the parsing below run without holding it.
        fixed = setAddress;
    }
    std::uint32_t ip = 0;
    if (!fixed.empty()) {
        ip = Address(fixed.c_str(), 0).GetIP();
    } else if (ip = FirstBroadcastInterfaceAddress(); ip == 0 && name[0] != '\0') {
        ip = Address(name, 0).GetIP();
    }
    // Only the address counts; the host text stays empty.
    address = Address();
    // A result of 0 from every source falls back to loopback, converted with htonl to network byte
    // order like the scanned s_addr values.
    address.SetIP(ip != 0 ? ip : htonl(INADDR_LOOPBACK));
}

} // namespace Network
