#pragma once

#include <cstdint>

namespace Network {

class MessagePool;

// Owns one message block (header and payload): a slot lent by a MessagePool, given
// back when the buffer is released, or a block of its own, freed then. Moved, never
// copied, so exactly one holder releases it. Releasing and moving are safe on any
// thread; one buffer is used by one thread at a time.
class MessageBuffer {
public:
    MessageBuffer() = default;
    ~MessageBuffer() { Release(); }
    MessageBuffer(MessageBuffer&& other) noexcept;
    MessageBuffer& operator=(MessageBuffer&& other) noexcept;
    MessageBuffer(const MessageBuffer&) = delete;
    MessageBuffer& operator=(const MessageBuffer&) = delete;

    // A block of its own with room for length bytes (contents undefined).
    static MessageBuffer Allocate(std::uint32_t length);

    // Gives the block back (to its pool, or frees it); the buffer is then empty.
    void Release();

    std::uint8_t* Get() const { return bytes_; }
    explicit operator bool() const { return bytes_ != nullptr; }
    // The bytes the block occupies, whatever part of it the message fills.
    std::uint32_t GetCapacity() const { return capacity_; }
    bool IsPooled() const { return pool_ != nullptr; }

private:
    friend class MessagePool;
    MessageBuffer(std::uint8_t* bytes, std::uint32_t capacity, MessagePool* pool)
        : bytes_(bytes), capacity_(capacity), pool_(pool)
    {
    }

    std::uint8_t* bytes_ = nullptr;
    std::uint32_t capacity_ = 0;
    MessagePool* pool_ = nullptr;
};

} // namespace Network
