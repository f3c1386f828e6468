#pragma once

#include "network/Network_MessageBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Network {

// Slots for received messages, lent as MessageBuffers and taken back when they
// are released, so that a steady stream of messages allocates nothing once the
// pool holds as many slots as are in flight at once. Slots come in a few sizes,
// each four times the one before from 512 bytes to 512 KiB, and a message takes
// the smallest that holds it; one longer than the largest (rare: a level's data)
// gets a block of its own. At most kMaxIdleBytes of each size wait unused (at least one
// slot); more are freed. So the pool keeps at most about seven times kMaxIdleBytes
// unused, however large the messages a peer sends.
//
// The owner makes the pool with Create and ends its hold with Abandon; the pool
// itself goes once every slot it lent is back, so a buffer a handler kept may
// outlive the session that received it. Thread-safe: the I/O thread takes slots,
// any thread gives them back (one mutex, held for a list operation only).
class MessagePool {
public:
    static constexpr std::array<std::uint32_t, 7> kSlotSizes{64, 512, 2048, 8192, 32768, 131072, 524288};
    static constexpr std::size_t kMaxIdleBytes = 1024 * 1024;

    static MessagePool* Create() { return new MessagePool(); }
    void Abandon();
    MessagePool(const MessagePool&) = delete;
    MessagePool& operator=(const MessagePool&) = delete;

    // The length bytes copied into a slot, or into a block of their own when they
    // do not fit one.
    MessageBuffer Copy(const std::uint8_t* bytes, std::uint32_t length);
    // Room for length bytes, as Copy chooses it.
    MessageBuffer Take(std::uint32_t length);

    // Slots lent and not yet back; slots waiting unused.
    std::size_t GetLentCount();
    std::size_t GetIdleCount();

private:
    friend class MessageBuffer;
    MessagePool();
    ~MessagePool();
    void GiveBack(std::uint8_t* slot, std::uint32_t capacity);
    // The size class of a slot of this capacity, or of the smallest slot that
    // holds length bytes; kSlotSizes.size() for none.
    static std::size_t ClassOf(std::uint32_t length);

    std::mutex mutex_;
    std::array<std::vector<std::uint8_t*>, kSlotSizes.size()> idle_;
    std::size_t lent_ = 0;
    bool abandoned_ = false;
};

} // namespace Network
