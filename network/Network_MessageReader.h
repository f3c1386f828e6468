#pragma once

#include <cstdint>
#include <vector>

namespace Network {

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

    // Appends every whole message, in order, as a new[] block to the list. False
    // when a header carries a length Message::IsValidLength refuses: the stream can
    // no longer be framed and its connection must be closed; the messages before
    // the bad header are still appended, and the reader holds nothing afterwards.
    bool Extract(std::vector<std::uint8_t*>& messages);

    // Reserve, copy, Commit and Extract in one step (byte-buffer callers and tests).
    bool Feed(const std::uint8_t* bytes, std::uint32_t count, std::vector<std::uint8_t*>& messages);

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
};

} // namespace Network
