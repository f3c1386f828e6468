/*
 * Lends fixed-size slots through MessageBuffers and recycles returned ones into one idle list per
 * size. A lent counter keeps the pool alive after Abandon until the last slot returns. Take counts
 * a slot as lent under the mutex but allocates outside it. GiveBack keeps the slot when its list
 * has room and the pool is not abandoned, and deletes the pool when it was the last one out.
 */
#include "network/Network_MessagePool.h"

#include <algorithm>
#include <cstring>

namespace Network {

MessagePool::MessagePool()
{
    // Giving back never allocates under the mutex.
    for (std::size_t size = 0; size < kSlotSizes.size(); ++size) {
        // The reserved capacity becomes the cap GiveBack tests, e.g. 1 MiB / 64 = 16384 idle slots
        // of the smallest size and 1 MiB / 524288 = 2 of the largest; the max keeps at least one.
        idle_[size].reserve(std::max<std::size_t>(kMaxIdleBytes / kSlotSizes[size], 1));
    }
}

MessagePool::~MessagePool()
{
    // Runs only once nothing is lent, so the idle lists hold every slot left.
    for (std::vector<std::uint8_t*>& slots : idle_) {
        for (std::uint8_t* slot : slots) {
            delete[] slot;
        }
    }
}

void MessagePool::Abandon()
{
    std::unique_lock lock(mutex_);
    abandoned_ = true;
    // With slots still lent, the GiveBack that returns the last one deletes the pool instead; the
    // lock is released first because the mutex is a member destroyed with it.
    if (lent_ == 0) {
        lock.unlock();
        delete this;
    }
}

std::size_t MessagePool::ClassOf(std::uint32_t length)
{
    std::size_t size = 0;
    // Example: length 600 passes 64 and 512 and stops at 2048, class 2; 600000 exceeds every size
    // and gives 7, meaning none. An exact slot size maps to its own class.
    while (size < kSlotSizes.size() && kSlotSizes[size] < length) {
        ++size;
    }
    return size;
}

MessageBuffer MessagePool::Take(std::uint32_t length)
{
    const std::size_t size = ClassOf(length);
    if (size == kSlotSizes.size()) {
        // Oversized blocks carry no pool and are not counted in lent_, so releasing them frees
        // them directly.
        return MessageBuffer::Allocate(length);
    }
    std::uint8_t* slot = nullptr;
    {
        std::lock_guard lock(mutex_);
        ++lent_;
        if (!idle_[size].empty()) {
            slot = idle_[size].back();
            idle_[size].pop_back();
        }
    }
    if (slot == nullptr) {
        // Allocation happens outside the lock so the mutex is held for the list operation only.
        slot = new std::uint8_t[kSlotSizes[size]];
    }
    return MessageBuffer(slot, kSlotSizes[size], this);
}

MessageBuffer MessagePool::Copy(const std::uint8_t* bytes, std::uint32_t length)
{
    MessageBuffer buffer = Take(length);
    std::memcpy(buffer.Get(), bytes, length);
    return buffer;
}

void MessagePool::GiveBack(std::uint8_t* slot, std::uint32_t capacity)
{
    std::vector<std::uint8_t*>& idle = idle_[ClassOf(capacity)];
    std::unique_lock lock(mutex_);
    --lent_;
    const bool last = abandoned_ && lent_ == 0;
    // The capacity test means push_back never reallocates under the mutex; an abandoned pool keeps
    // nothing.
    if (!abandoned_ && idle.size() < idle.capacity()) {
        idle.push_back(slot);
        slot = nullptr;
    }
    lock.unlock();
    // A kept slot was nulled above, making this a no-op.
    delete[] slot;
    // last was decided under the lock, so exactly one GiveBack sees it true.
    if (last) {
        delete this;
    }
}

std::size_t MessagePool::GetLentCount()
{
    std::lock_guard lock(mutex_);
    return lent_;
}

std::size_t MessagePool::GetIdleCount()
{
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const std::vector<std::uint8_t*>& slots : idle_) {
        count += slots.size();
    }
    return count;
}

} // namespace Network
