// Seeds: messages written by the framing's own writer, in one read, cut inside a
// header (5 and 3 bytes) and inside a payload, byte by byte, and behind a header no
// peer may send.

#include "fuzz/support/FuzzSeeds.h"
#include "network/Network_Message.h"

namespace MessageFramingSeeds {

using FuzzSeeds::Bytes;

Bytes Message(std::int32_t type, std::size_t payloadSize)
{
    Bytes bytes(payloadSize + Network::Message::kHeaderSize);
    Bytes payload(payloadSize);
    for (std::size_t index = 0; index < payloadSize; ++index) {
        payload[index] = static_cast<std::uint8_t>(index * 7 + 3);
    }
    Network::Message::Write(bytes.data(), type, payload.data(), static_cast<std::int32_t>(payloadSize));
    return bytes;
}

// The read-size codes (ReadSize in the target: 0 to 63 read 1 to 64 bytes), then the stream.
Bytes Input(const Bytes& readCodes, const std::vector<Bytes>& messages)
{
    Bytes input{static_cast<std::uint8_t>(readCodes.size() - 1)};
    input.insert(input.end(), readCodes.begin(), readCodes.end());
    for (const Bytes& message : messages) {
        input.insert(input.end(), message.begin(), message.end());
    }
    return input;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    Bytes badHeader(Network::Message::kHeaderSize);
    Network::Message::WriteHeader(badHeader.data(), 1, 7);
    return {
        {"one-read", Input({255}, {Message(1, 3), Message(2, 0), Message(3, 8)})},
        {"byte-by-byte", Input({0}, {Message(4, 1), Message(5, 7)})},
        {"header-cut-5-and-3", Input({4, 2, 255}, {Message(6, 20)})},
        {"payload-cut", Input({11, 63, 70}, {Message(7, 600), Message(8, 0)})},
        {"large", Input({255, 200}, {Message(9, 65536)})},
        {"bad-length-after-a-message", Input({255}, {Message(10, 2), badHeader, Message(11, 4)})},
    };
}

} // namespace MessageFramingSeeds

QUIVALA_FUZZ_SEEDS(message_framing, MessageFramingSeeds::MakeSeeds)
