#pragma once

#include "network/Network_Address.h"
#include "network/Network_MessageBuffer.h"

#include <cstdint>

namespace Network {

class NetworkEvent;
class Qel_Session;
class Socket;

// Receives a session's events. For MessageReceived, true lets the transport
// release the block after the call; false means the handler may have taken it
// (TakeData) to keep it. The event itself is valid only during the call.
using EventHandler = bool (*)(NetworkEvent* event);

// What a session hands to its handler, and the requests its I/O thread serves.
// An event owns its message block: events are moved, never copied, and the block
// goes with the last holder.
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

    // Kind kNone, socket id -1, message type -1, everything else null, 0 or empty.
    NetworkEvent() = default;
    // The block (header and payload, or empty) gives the total length, the
    // message type, the payload and its size.
    NetworkEvent(Kind kind, Qel_Session* session, std::int32_t socketId, Socket* extra, const Address& address,
                 MessageBuffer data, std::uint8_t flag);
    NetworkEvent(NetworkEvent&&) noexcept = default;
    NetworkEvent& operator=(NetworkEvent&&) noexcept = default;
    NetworkEvent(const NetworkEvent&) = delete;
    NetworkEvent& operator=(const NetworkEvent&) = delete;

    // Releases the block and clears the data fields.
    void FreeData();
    // Hands the block over and clears the data fields.
    MessageBuffer TakeData();
    // The bytes the event holds in memory, its block's included.
    std::uint64_t GetFootprint() const;

    // Events: the session's handler.
    EventHandler handler = nullptr;
    // Close requests: set, under the session's wait mutex, once the close was
    // served; null when nobody waits for it.
    bool* completion = nullptr;
    MessageBuffer data;
    std::int32_t totalLength = 0;
    Kind kind = kNone;
    Qel_Session* session = nullptr;
    // For an accepted connection, the id of its listening socket; -1 for the whole session.
    std::int32_t socketId = -1;
    Socket* extra = nullptr;
    Address address;
    std::int32_t messageType = -1;
    // Points into the block; null once the event no longer holds one.
    std::uint8_t* payload = nullptr;
    std::int32_t payloadSize = 0;
    // Events: 1 means failure. Close requests: 1 targets an accepted connection.
    std::uint8_t flag = 0;

private:
    void ClearDataFields();
};

} // namespace Network
