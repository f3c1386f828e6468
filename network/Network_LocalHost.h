#pragma once

#include "core/Core_String.h"
#include "network/Network_Address.h"

namespace Network {

// The machine's name and the IPv4 address a session hosts and broadcasts on.
class LocalHost {
public:
    // Fixes the address for sessions initialised afterwards (dotted text; null
    // returns to finding it). Tests use 127.0.0.1.
    static void SetAddress(const char* dottedAddress);

    // The host name, and the address with port 0 and an empty host text: the set
    // address, else the first IPv4 address of an interface that is up, not loopback
    // and broadcast-capable (the host name alone often resolves to 127.0.1.1), else
    // the host name's address, else 127.0.0.1.
    static void Find(Core::String& hostName, Address& address);
};

} // namespace Network
