#pragma once

#include "network/Network_Address.h"

#include <cstdint>

namespace Network {

class Qel_Session;
class Socket;

// What a session hands to its handler, and the requests its I/O thread serves.
// Copies share the message block; destroying an event never frees it: the copy
// that is finally kept owns it (FreeData).
class NetworkEvent {
public:
    enum Kind : std::int32_t {
        kNone = -1,
        SessionStarted = 0,
        ConnectionAccepted = 1,
        ConnectResult = 2,
        MessageReceived = 3,
        SendResult = 4,
        SocketOpened = 5,
        SocketClosed = 6,
        ConnectionClosed = 7,
        SessionClosed = 8,
        ConnectRequest = 9,
        SendRequest = 10,
        CloseRequest = 11,
    };

    // Kind -1, socket id -1, message type -1, everything else null, 0 or empty.
    NetworkEvent() = default;
    // The data block (header and payload, or null) gives the total length, the
    // message type, the payload and its size.
    NetworkEvent(Kind kind, Qel_Session* session, void* context, std::int32_t socketId, Socket* extra,
                 const Address& address, std::uint8_t* data, std::uint8_t flag);

    // Frees the block (delete[]) and clears the data fields.
    void FreeData();
    // Forgets the block without freeing it.
    void ClearData();

    // The handler for events; the caller's completion flag (std::atomic<bool>) for a
    // close request, or null.
    void* context = nullptr;
    std::uint8_t* data = nullptr;
    std::int32_t totalLength = 0;
    std::int32_t kind = kNone;
    Qel_Session* session = nullptr;
    // For an accepted connection, the id of its listening socket; -1 for the whole session.
    std::int32_t socketId = -1;
    Socket* extra = nullptr;
    Address address;
    std::int32_t messageType = -1;
    std::uint8_t* payload = nullptr;
    std::int32_t payloadSize = 0;
    // Events: 1 means failure. Close requests: 1 targets an accepted connection.
    std::uint8_t flag = 0;
};

// Receives a session's events. For MessageReceived, true lets the transport free
// the block after the call; false hands the block to the handler, which frees it
// with delete[]. The event itself is valid only during the call.
using EventHandler = bool (*)(NetworkEvent* event);

} // namespace Network
