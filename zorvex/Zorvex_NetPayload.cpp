/*
 * Encodes and decodes the network payloads. PayloadReader walks a received byte range with a
 * sticky ok flag, so a decoder can read every field in order and check Ok once at the end.
 * PayloadWriter appends little-endian int32s, raw bytes, addresses and zero-terminated strings to
 * a growing buffer. Each payload's Write lays out its fields in the order its Read expects.
 * Advertisement::Read changes the object only on success, while the other Reads fill fields as
 * they go.
 */
#include "zorvex/Zorvex_NetPayload.h"

#include "core/Core_ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace Zorvex {

namespace {

// Name length field and the fields before it.
constexpr std::int32_t kAdvertisementFixedSize = 29;
// The four int32 fields, sender, recipient, dataType and size, that come before the data bytes.
constexpr std::int32_t kDataHeaderSize = 16;

} // namespace

// Null bytes are accepted only with size 0, and a negative size fails the reader before any read.
PayloadReader::PayloadReader(const std::uint8_t* bytes, std::int32_t size)
    : bytes_(bytes), size_(size), ok_(bytes != nullptr || size == 0)
{
    if (size < 0) {
        size_ = 0;
        ok_ = false;
    }
}

const std::uint8_t* PayloadReader::ReadBytes(std::int32_t count)
{
    // Once one read fails, every later read fails too. Comparing against size_ - position_ keeps
    // position_ + count from overflowing: with size 10 and position 8, ReadBytes(4) fails because
    // 4 > 2.
    if (!ok_ || count < 0 || count > size_ - position_) {
        ok_ = false;
        return nullptr;
    }
    const std::uint8_t* start = bytes_ + position_;
    position_ += count;
    // A zero-length read succeeds but gives null, so null alone does not mean failure.
    return count > 0 ? start : nullptr;
}

std::int32_t PayloadReader::ReadInt32()
{
    const std::uint8_t* bytes = ReadBytes(4);
    if (bytes == nullptr) {
        return 0;
    }
    // The lowest byte comes first, matching WriteInt32.
    return static_cast<std::int32_t>(Core::ReadLittleEndian<std::uint32_t>({bytes, 4}));
}

std::uint8_t PayloadReader::ReadByte()
{
    const std::uint8_t* byte = ReadBytes(1);
    return byte != nullptr ? *byte : 0;
}

Network::Address PayloadReader::ReadAddress()
{
    Network::Address address;
    const std::uint8_t* bytes = ReadBytes(Network::Address::kWireSize);
    // Bytes that ReadWire rejects fail the reader like a short read does.
    if (bytes == nullptr || !address.ReadWire(bytes)) {
        ok_ = false;
        return Network::Address();
    }
    address.UpdateHostName();
    return address;
}

Core::String PayloadReader::ReadString(std::uint32_t maxLength)
{
    // An empty rest may come with no bytes at all (a null pointer), which memchr must not see.
    if (!ok_ || position_ >= size_) {
        ok_ = false;
        return Core::String();
    }
    // The zero is looked for no further than a string of the longest length allows.
    const std::size_t searched = std::min<std::size_t>(static_cast<std::size_t>(size_ - position_),
                                                       static_cast<std::size_t>(maxLength) + 1);
    const void* end = std::memchr(bytes_ + position_, 0, searched);
    if (end == nullptr) {
        ok_ = false;
        return Core::String();
    }
    const auto length = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(end) - (bytes_ + position_));
    Core::String text(reinterpret_cast<const char*>(bytes_ + position_), static_cast<std::uint32_t>(length));
    // Skips the terminating zero as well.
    position_ += length + 1;
    return text;
}

std::uint8_t* PayloadWriter::Append(std::int32_t count)
{
    // buffer_ only grows here, and size_ counts the bytes written.
    const auto end = static_cast<std::size_t>(size_ + count);
    if (buffer_.size() < end) {
        buffer_.resize(end);
    }
    // The pointer stays valid only until the next Append, which may reallocate the buffer.
    std::uint8_t* start = buffer_.data() + size_;
    size_ += count;
    return start;
}

void PayloadWriter::WriteInt32(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    std::uint8_t* bytes = Append(4);
    bytes[0] = static_cast<std::uint8_t>(bits);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
    bytes[2] = static_cast<std::uint8_t>(bits >> 16);
    bytes[3] = static_cast<std::uint8_t>(bits >> 24);
}

void PayloadWriter::WriteByte(std::uint8_t value)
{
    *Append(1) = value;
}

void PayloadWriter::WriteAddress(const Network::Address& address)
{
    address.WriteWire(Append(Network::Address::kWireSize));
}

void PayloadWriter::WriteString(const Core::String& text)
{
    // The + 1 writes the zero terminator that ReadString looks for.
    WriteBytes(text.c_str(), static_cast<std::int32_t>(text.Size()) + 1);
}

void PayloadWriter::WriteBytes(const void* bytes, std::int32_t count)
{
    // A zero or negative count writes nothing and leaves bytes untouched.
    if (count > 0) {
        std::memcpy(Append(count), bytes, static_cast<std::size_t>(count));
    }
}

void Advertisement::Write(PayloadWriter& writer) const
{
    writer.WriteAddress(address);
    writer.WriteInt32(maxPlayers);
    writer.WriteInt32(players);
    writer.WriteByte(passwordFlag);
    // The length written counts the terminator, matching the zero-terminated name that follows.
    writer.WriteInt32(static_cast<std::int32_t>(name.Size()) + 1);
    writer.WriteString(name);
    writer.WriteString(networkId);
}

bool Advertisement::Read(const std::uint8_t* bytes, std::int32_t size)
{
    PayloadReader reader(bytes, size);
    Advertisement read;
    read.address = reader.ReadAddress();
    read.maxPlayers = reader.ReadInt32();
    read.players = reader.ReadInt32();
    read.passwordFlag = reader.ReadByte();
    const std::int32_t nameLength = reader.ReadInt32();
    // The name must fit in what follows the fixed fields: a 40-byte payload allows at most 11 name
    // bytes, so a length of 12 is refused.
    if (!reader.Ok() || nameLength < 1 || nameLength > size - kAdvertisementFixedSize) {
        return false;
    }
    const auto* nameBytes = reinterpret_cast<const char*>(reader.ReadBytes(nameLength));
    // strnlen stops at the first zero inside the field, and a field without one keeps all
    // nameLength bytes.
    read.name = Core::String(nameBytes, static_cast<std::uint32_t>(strnlen(nameBytes, nameLength)));
    read.networkId = reader.ReadString();
    if (!reader.Ok()) {
        return false;
    }
    *this = read;
    return true;
}

void TextPayload::Write(PayloadWriter& writer) const
{
    writer.WriteInt32(sender);
    writer.WriteInt32(recipient);
    writer.WriteString(text);
}

bool TextPayload::Read(const std::uint8_t* bytes, std::int32_t size)
{
    PayloadReader reader(bytes, size);
    sender = reader.ReadInt32();
    recipient = reader.ReadInt32();
    text = reader.ReadString();
    return reader.Ok();
}

void DataPayload::Write(PayloadWriter& writer) const
{
    writer.WriteInt32(sender);
    writer.WriteInt32(recipient);
    writer.WriteInt32(dataType);
    writer.WriteInt32(size);
    writer.WriteBytes(data, size);
}

bool DataPayload::Read(const std::uint8_t* bytes, std::int32_t payloadSize)
{
    PayloadReader reader(bytes, payloadSize);
    sender = reader.ReadInt32();
    recipient = reader.ReadInt32();
    dataType = reader.ReadInt32();
    size = reader.ReadInt32();
    // The data must fit after the 16-byte header: a 20-byte payload allows at most 4 data bytes.
    if (!reader.Ok() || size < 0 || size > payloadSize - kDataHeaderSize) {
        return false;
    }
    // data points into the received bytes, so it is valid only as long as they are, and it is null
    // when size is 0.
    data = reader.ReadBytes(size);
    return reader.Ok();
}

void GroupPayload::Write(PayloadWriter& writer) const
{
    writer.WriteInt32(creator);
    writer.WriteInt32(groupId);
    writer.WriteString(name);
    for (std::int32_t member : members) {
        writer.WriteInt32(member);
    }
}

bool GroupPayload::Read(const std::uint8_t* bytes, std::int32_t size, std::int32_t maxMembers)
{
    PayloadReader reader(bytes, size);
    creator = reader.ReadInt32();
    groupId = reader.ReadInt32();
    name = reader.ReadString();
    // What follows the name must be whole int32 members, at most maxMembers of them: 12 bytes left
    // means 3 members.
    if (!reader.Ok() || reader.GetRemaining() % 4 != 0 || reader.GetRemaining() / 4 > maxMembers) {
        return false;
    }
    // A refused payload returns before this point, so members keeps its old list even though
    // creator, groupId and name were already overwritten.
    members.clear();
    while (reader.GetRemaining() > 0) {
        members.push_back(reader.ReadInt32());
    }
    return true;
}

// Reads count int32s in order into values, which must hold count entries. Fields after a failed
// read become 0, and the result is then false.
bool ReadInt32Fields(const std::uint8_t* bytes, std::int32_t size, std::int32_t* values, std::int32_t count)
{
    PayloadReader reader(bytes, size);
    for (std::int32_t i = 0; i < count; ++i) {
        values[i] = reader.ReadInt32();
    }
    return reader.Ok();
}

} // namespace Zorvex
