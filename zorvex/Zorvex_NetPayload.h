#pragma once

#include "core/Core_String.h"
#include "network/Network_Address.h"

#include <cstdint>
#include <vector>

namespace Zorvex {

// The payloads of the game layer's messages: integers are 32-bit little-endian,
// flags one byte, strings zero-terminated, addresses the 16-byte socket form.
enum NetMessageType : std::int32_t {
    kAdvertisement = 0,
    kJoinRequest = 1,
    kJoinAnswer = 2,
    kPlayerRecord = 3,
    kPlayerRemoved = 4,
    kGroupCreated = 5,
    kGroupDestroyed = 6,
    kObjectCreated = 7,
    kObjectRemoved = 8,
    kObjectState = 9,
    kText = 10,
    kData = 11,
    kLevelName = 12,
    kFullObjectList = 13,
    kKeyboardState = 14,
    kMouseState = 15,
    kLevelReady = 16,
    kPing = 17,
    kPingAnswer = 18,
};

// Join answers below 0: why the host refused.
enum JoinRefusal : std::int32_t {
    kSessionFull = -1,
    kWrongPassword = -2,
    kNameInUse = -3,
    kRefusedByGame = -4,
};

// Reads one payload with a sticky failure: every read past the end, and every
// string without its zero inside the payload, fails the reader and gives 0 or an
// empty value; callers check Ok() once at the end and drop a failed message.
class PayloadReader {
public:
    PayloadReader(const std::uint8_t* bytes, std::int32_t size);

    std::int32_t ReadInt32();
    std::uint8_t ReadByte();
    Network::Address ReadAddress();
    // A string longer than maxLength bytes fails the reader too.
    Core::String ReadString(std::uint32_t maxLength = UINT32_MAX);
    // The next count bytes (null when count is 0 or they are not all there).
    const std::uint8_t* ReadBytes(std::int32_t count);

    std::int32_t GetRemaining() const { return ok_ ? size_ - position_ : 0; }
    const std::uint8_t* GetPosition() const { return bytes_ + position_; }
    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }

private:
    const std::uint8_t* bytes_;
    std::int32_t size_;
    std::int32_t position_ = 0;
    bool ok_;
};

// Builds payloads in a caller's buffer, which only grows: once it has reached the
// largest payload, building allocates nothing.
class PayloadWriter {
public:
    explicit PayloadWriter(std::vector<std::uint8_t>& buffer) : buffer_(buffer) {}

    void WriteInt32(std::int32_t value);
    void WriteByte(std::uint8_t value);
    void WriteAddress(const Network::Address& address);
    void WriteString(const Core::String& text);
    void WriteBytes(const void* bytes, std::int32_t count);
    // Room for count bytes at the end, written by the caller.
    std::uint8_t* Append(std::int32_t count);

    const std::uint8_t* GetData() const { return buffer_.data(); }
    std::int32_t GetSize() const { return size_; }

private:
    std::vector<std::uint8_t>& buffer_;
    std::int32_t size_ = 0;
};

// The advertisement (type 0): session address, max players, players, password
// flag, name length n with its zero, the name, the network id.
struct Advertisement {
    Network::Address address;
    std::int32_t maxPlayers = 0;
    std::int32_t players = 0;
    std::uint8_t passwordFlag = 0;
    Core::String name;
    Core::String networkId;

    void Write(PayloadWriter& writer) const;
    // False unless 1 <= n <= size - 29 and the network id ends inside the payload.
    // The name is the n bytes up to their first zero.
    bool Read(const std::uint8_t* bytes, std::int32_t size);
};

// Text (type 10): sender, recipient, text.
struct TextPayload {
    std::int32_t sender = 0;
    std::int32_t recipient = 0;
    Core::String text;

    void Write(PayloadWriter& writer) const;
    bool Read(const std::uint8_t* bytes, std::int32_t size);
};

// Data (type 11): sender, recipient, data type, size n, n bytes (0 <= n <= size - 16).
struct DataPayload {
    std::int32_t sender = 0;
    std::int32_t recipient = 0;
    std::int32_t dataType = 0;
    std::int32_t size = 0;
    // Into the received bytes; null when size is 0.
    const std::uint8_t* data = nullptr;

    void Write(PayloadWriter& writer) const;
    bool Read(const std::uint8_t* bytes, std::int32_t size);
};

// Group created (type 5): creator, group id, name, member ids to the end.
struct GroupPayload {
    std::int32_t creator = 0;
    std::int32_t groupId = 0;
    Core::String name;
    std::vector<std::int32_t> members;

    void Write(PayloadWriter& writer) const;
    // False also when the member ids do not fill the rest exactly, or when they are
    // more than maxMembers (told by the size alone, before any is read).
    bool Read(const std::uint8_t* bytes, std::int32_t size, std::int32_t maxMembers);
};

// A payload made of int32 fields alone (types 2, 6, 8, 16, 17, 18): true when it
// holds at least count of them, which are stored in values.
bool ReadInt32Fields(const std::uint8_t* bytes, std::int32_t size, std::int32_t* values, std::int32_t count);

} // namespace Zorvex
