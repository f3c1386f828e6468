#pragma once

#include "network/Network_Message.h"
#include "network/Network_MessageBuffer.h"

#include <cstdint>
#include <vector>

namespace Network {

class MessagePool;

// Cuts one stream socket's byte stream back into whole messages. It works on
// bytes only: the socket receives into the space Reserve gives, Commit counts
// what arrived, and Extract hands out every whole message. State lasts between
// calls, so a message cut anywhere, inside its header or its payload, is
// completed by later bytes. Not thread-safe: the socket's receive mutex guards it.
class MessageReader {
public:
    // At least minimum free bytes at the end of the held data (growing or
    // compacting the buffer); the pointer is valid until the next call.
    std::uint8_t* Reserve(std::uint32_t minimum);
    // The free bytes Reserve last made room for.
    std::uint32_t GetFreeSpace() const { return static_cast<std::uint32_t>(buffer_.size() - end_); }
    // Counts bytes written to the reserved space (at most GetFreeSpace).
    void Commit(std::uint32_t count);

    // Appends every whole message, in order, to the list, each in a slot of the
    // pool (a block of its own without one or when it is longer than a slot). False
    // when a header carries a length below the header's or above the reader's
    // limit: the stream can no longer be framed, or the peer may not send that
    // much, and its connection must be closed; the messages before the bad header
    // are still appended, and the reader holds nothing afterwards.
    bool Extract(std::vector<MessageBuffer>& messages, MessagePool* pool = nullptr);

    // Reserve, copy, Commit and Extract in one step (byte-buffer callers and tests).
    bool Feed(const std::uint8_t* bytes, std::uint32_t count, std::vector<MessageBuffer>& messages,
              MessagePool* pool = nullptr);

    // The longest total length a header may announce (at most Message::kMaxLength,
    // the default). A peer that has not proved itself gets a small one, so that
    // an unfinished message cannot pin much memory.
    void SetMaxLength(std::int32_t length);
    std::int32_t GetMaxLength() const { return maxLength_; }
    // Gives back the memory of a buffer larger than what is held needs.
    void Trim();

    // True while bytes of an unfinished message are held.
    bool HasPartialMessage() const { return end_ > start_; }
    // Bytes still to come before the first held message is whole (its header's
    // length when known, else the rest of the header); 0 when none is started.
    std::uint32_t GetMissingBytes() const;
    // Bytes held, whole messages not yet extracted included.
    std::uint32_t GetHeldBytes() const { return static_cast<std::uint32_t>(end_ - start_); }

private:
    // Moves the held bytes to the front of the buffer.
    void Compact();

    std::vector<std::uint8_t> buffer_;
    // Parse position and end of the received data.
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::int32_t maxLength_ = Message::kMaxLength;
};

} // namespace Network
