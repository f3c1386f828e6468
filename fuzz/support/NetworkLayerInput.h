#pragma once

// The input of the network_layer target: byte 0 picks the role (bit 0 set: a joined
// client, else a host), then records until the end, each a route byte, a
// little-endian uint16 count and that many bytes (fewer at the end). The route's
// low two bits pick the way in, the next two the sender:
// - host: 0 and 2 the stream of the sender's connection (socket 2), cut back into
//   messages as the session does; 1 datagrams (socket 4); 3 the sender's connection closes;
// - client: 0 the stream from the host (socket 3); 1 datagrams (socket 5); 2 the
//   discovery socket (1); 3 the stream to the host closes;
// - senders: 0 player 2 ("ann"), 1 player 3 ("bob"), 2 a stranger, 3 the host (player 1).

#include <cstdint>

namespace FuzzSupport::NetworkLayerInput {

enum Role : std::uint8_t { kHost = 0, kClient = 1 };
enum Way : std::uint8_t { kStream = 0, kDatagram = 1, kOther = 2, kClose = 3 };
enum Sender : std::uint8_t { kAnn = 0, kBob = 1, kStranger = 2, kHostPlayer = 3 };

constexpr std::uint8_t Route(Way way, Sender sender)
{
    return static_cast<std::uint8_t>(way | (sender << 2));
}

} // namespace FuzzSupport::NetworkLayerInput
