/*
 * Moves and releases message blocks. A moved-from buffer is left empty, so only one holder ever
 * gives a block back.
 */
#include "network/Network_MessageBuffer.h"

#include "network/Network_MessagePool.h"

#include <utility>

namespace Network {

MessageBuffer::MessageBuffer(MessageBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      pool_(std::exchange(other.pool_, nullptr))
{
}

MessageBuffer& MessageBuffer::operator=(MessageBuffer&& other) noexcept
{
    // Without this check a self-move would release the block it is about to take.
    if (this != &other) {
        Release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        pool_ = std::exchange(other.pool_, nullptr);
    }
    return *this;
}

MessageBuffer MessageBuffer::Allocate(std::uint32_t length)
{
    // Paired with delete[] in Release; a null pool marks the block as its own.
    return MessageBuffer(new std::uint8_t[length], length, nullptr);
}

void MessageBuffer::Release()
{
    if (bytes_ == nullptr) {
        return;
    }
    if (pool_ != nullptr) {
        // The capacity is the slot's size, which GiveBack uses to find its size class.
        pool_->GiveBack(bytes_, capacity_);
    } else {
        delete[] bytes_;
    }
    // Reset so a second Release, or the destructor after one, does nothing.
    bytes_ = nullptr;
    capacity_ = 0;
    pool_ = nullptr;
}

} // namespace Network
