#pragma once

#include "network/Network_MessageBuffer.h"

#include <cstdint>

namespace Network {

// The framing of every message, on stream and datagram sockets alike: an 8-byte
// header (int32 message type, int32 total length including the header, both
// little-endian) followed by the payload. In memory a message is one block,
// header and payload together, held by a MessageBuffer.
class Message {
public:
    static constexpr std::int32_t kHeaderSize = 8;
    // The largest total length taken from a peer or sent; a header above it marks the stream broken.
    static constexpr std::int32_t kMaxLength = 4 * 1024 * 1024;

    // The header of the block at bytes (at least kHeaderSize of them).
    static std::int32_t ReadType(const std::uint8_t* bytes);
    static std::int32_t ReadLength(const std::uint8_t* bytes);
    static void WriteHeader(std::uint8_t* bytes, std::int32_t type, std::int32_t length);

    // True for a total length a well-formed header may carry.
    static bool IsValidLength(std::int32_t length) { return length >= kHeaderSize && length <= kMaxLength; }
    // True when a message with this payload size may be sent (negative sizes never).
    static bool IsValidPayloadSize(std::int32_t size) { return size >= 0 && size <= kMaxLength - kHeaderSize; }

    // Writes the header and the payload (null with size 0 for none) to bytes, which
    // must hold size + kHeaderSize.
    static void Write(std::uint8_t* bytes, std::int32_t type, const void* payload, std::int32_t size);
    // A new block holding the message; empty for a size IsValidPayloadSize refuses.
    static MessageBuffer Build(std::int32_t type, const void* payload, std::int32_t size);

    // The total length of the message a datagram of received bytes carries, or 0
    // when it must be dropped: shorter than a header, or a header length below 8 or
    // above the bytes received.
    static std::int32_t CheckDatagram(const std::uint8_t* bytes, std::int64_t received);
    // The datagram's message in a slot of the pool (a block of its own without
    // one), or empty when CheckDatagram drops it.
    static MessageBuffer CopyDatagram(const std::uint8_t* bytes, std::int64_t received, MessagePool* pool);
    // The length bytes of a message in a slot of the pool, or a block of its own without one.
    static MessageBuffer Copy(const std::uint8_t* bytes, std::uint32_t length, MessagePool* pool);
};

} // namespace Network
