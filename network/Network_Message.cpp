/*
 * Encodes and decodes the 8-byte little-endian header and copies whole messages into pooled or
 * owned blocks. Build and Write produce outgoing blocks, while CheckDatagram validates a received
 * datagram against its byte count before CopyDatagram copies just the framed length. Bytes past
 * that length are dropped.
 */
#include "network/Network_Message.h"

#include "core/Core_ByteOrder.h"
#include "network/Network_MessagePool.h"

#include <cstring>
#include <span>

namespace Network {

namespace {

// Header fields are little-endian whatever the host; the field at the offset of a
// whole header.
std::int32_t ReadHeaderField(const std::uint8_t* header, std::size_t offset)
{
    // The span covers exactly one header, so offsets 0 and 4 reach the type and the length.
    const std::span<const std::uint8_t> bytes(header, Message::kHeaderSize);
    return static_cast<std::int32_t>(Core::ReadLittleEndian<std::uint32_t>(bytes, offset));
}

void WriteInt32(std::uint8_t* bytes, std::int32_t value)
{
    // Converting to unsigned keeps the shifts well defined for negative values; byte i gets bits
    // 8i to 8i+7, so 0x01020304 is written 04 03 02 01.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int index = 0; index < 4; ++index) {
        bytes[index] = static_cast<std::uint8_t>(bits >> (8 * index));
    }
}

} // namespace

std::int32_t Message::ReadType(const std::uint8_t* bytes)
{
    return ReadHeaderField(bytes, 0);
}

std::int32_t Message::ReadLength(const std::uint8_t* bytes)
{
    return ReadHeaderField(bytes, 4);
}

void Message::WriteHeader(std::uint8_t* bytes, std::int32_t type, std::int32_t length)
{
    WriteInt32(bytes, type);
    WriteInt32(bytes + 4, length);
}

void Message::Write(std::uint8_t* bytes, std::int32_t type, const void* payload, std::int32_t size)
{
    // The length field counts the header: a 10-byte payload gives 18.
    WriteHeader(bytes, type, size + kHeaderSize);
    // A null payload or size 0 writes the header alone and leaves the payload bytes untouched.
    if (payload != nullptr && size > 0) {
        std::memcpy(bytes + kHeaderSize, payload, static_cast<std::size_t>(size));
    }
}

MessageBuffer Message::Build(std::int32_t type, const void* payload, std::int32_t size)
{
    // Checked before size + kHeaderSize is computed, so that sum never overflows and a negative
    // size never reaches the allocation.
    if (!IsValidPayloadSize(size)) {
        return {};
    }
    MessageBuffer block = MessageBuffer::Allocate(static_cast<std::uint32_t>(size + kHeaderSize));
    Write(block.Get(), type, payload, size);
    return block;
}

std::int32_t Message::CheckDatagram(const std::uint8_t* bytes, std::int64_t received)
{
    if (bytes == nullptr || received < kHeaderSize) {
        return 0;
    }
    const std::int32_t length = ReadLength(bytes);
    // Example: 20 bytes received and a header saying 12 gives 12, with the last 8 bytes ignored; a
    // header saying 24 gives 0. Only the received count bounds the length here, not kMaxLength.
    return length >= kHeaderSize && length <= received ? length : 0;
}

MessageBuffer Message::CopyDatagram(const std::uint8_t* bytes, std::int64_t received, MessagePool* pool)
{
    const std::int32_t length = CheckDatagram(bytes, received);
    return length == 0 ? MessageBuffer() : Copy(bytes, static_cast<std::uint32_t>(length), pool);
}

MessageBuffer Message::Copy(const std::uint8_t* bytes, std::uint32_t length, MessagePool* pool)
{
    // The pool picks a slot size; without one the block has exactly length bytes.
    if (pool != nullptr) {
        return pool->Copy(bytes, length);
    }
    MessageBuffer block = MessageBuffer::Allocate(length);
    std::memcpy(block.Get(), bytes, length);
    return block;
}

} // namespace Network
