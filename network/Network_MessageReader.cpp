/*
 * Keeps one growable byte buffer in which start_ marks the next unparsed byte and end_ the end of
 * received data, with start_ <= end_ <= buffer_.size(). Reserve and Commit append received bytes.
 * Extract walks headers from start_, copies each whole message out and advances start_, then
 * compacts what remains to the front.
 */
#include "network/Network_MessageReader.h"

#include "network/Network_Message.h"
#include "network/Network_MessagePool.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace Network {

std::uint8_t* MessageReader::Reserve(std::uint32_t minimum)
{
    // Compacting first reuses the space of parsed messages before growing; e.g. size 100, start
    // 60, end 90 and minimum 40: free 10 is short, compacting makes end 30 and free 70.
    if (buffer_.size() - end_ < minimum) {
        Compact();
    }
    if (buffer_.size() - end_ < minimum) {
        // Growth resizes to exactly end_ + minimum and may reallocate, invalidating any pointer
        // from an earlier Reserve.
        buffer_.resize(end_ + minimum);
    }
    return buffer_.data() + end_;
}

void MessageReader::Commit(std::uint32_t count)
{
    assert(count <= GetFreeSpace());
    // The clamp holds when assertions are compiled out, so end_ never passes the buffer's size.
    end_ += std::min<std::size_t>(count, GetFreeSpace());
}

bool MessageReader::Extract(std::vector<MessageBuffer>& messages, MessagePool* pool)
{
    while (end_ - start_ >= static_cast<std::size_t>(Message::kHeaderSize)) {
        const std::uint8_t* front = buffer_.data() + start_;
        const std::int32_t length = Message::ReadLength(front);
        // A bad length drops everything held, the partial bytes included, and Trim frees the
        // memory; messages appended earlier in this call stay in the list.
        if (!Message::IsValidLength(length) || length > maxLength_) {
            start_ = end_ = 0;
            Trim();
            return false;
        }
        // An unfinished message stays held, its header unconsumed, until later bytes complete it.
        if (end_ - start_ < static_cast<std::size_t>(length)) {
            break;
        }
        // Copied out, so the reader's bytes can be reused by the next read.
        messages.push_back(Message::Copy(front, static_cast<std::uint32_t>(length), pool));
        start_ += static_cast<std::size_t>(length);
    }
    // Moving the rest once per read, not after every message, keeps a read of many
    // small messages linear.
    Compact();
    return true;
}

std::uint32_t MessageReader::GetMissingBytes() const
{
    const std::size_t held = end_ - start_;
    if (held == 0) {
        return 0;
    }
    // Example: 3 bytes held gives 5 missing, the rest of the header.
    if (held < static_cast<std::size_t>(Message::kHeaderSize)) {
        return static_cast<std::uint32_t>(Message::kHeaderSize - held);
    }
    const std::int32_t length = Message::ReadLength(buffer_.data() + start_);
    // An invalid length gives 0 because Extract will reject it; a length at most the held bytes
    // means the message is already whole and waits for Extract.
    if (!Message::IsValidLength(length) || static_cast<std::size_t>(length) <= held) {
        return 0;
    }
    // Example: a header saying 100 with 30 bytes held gives 70.
    return static_cast<std::uint32_t>(static_cast<std::size_t>(length) - held);
}

bool MessageReader::Feed(const std::uint8_t* bytes, std::uint32_t count, std::vector<MessageBuffer>& messages,
                         MessagePool* pool)
{
    if (count > 0) {
        // The pointer from Reserve is written before any other call can invalidate it.
        std::memcpy(Reserve(count), bytes, count);
        Commit(count);
    }
    return Extract(messages, pool);
}

void MessageReader::SetMaxLength(std::int32_t length)
{
    // Values below 8 become 8 and values above kMaxLength become kMaxLength.
    maxLength_ = std::clamp(length, Message::kHeaderSize, Message::kMaxLength);
}

void MessageReader::Trim()
{
    Compact();
    // The buffer shrinks to exactly the held bytes only when its capacity is more than twice them;
    // after a bad length end_ is 0, so any allocation is freed.
    if (buffer_.capacity() > end_ * 2) {
        std::vector<std::uint8_t>(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(end_)).swap(buffer_);
    }
}

void MessageReader::Compact()
{
    if (start_ == 0) {
        return;
    }
    // memmove because the held range may overlap the front of the buffer.
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
}

} // namespace Network
