#pragma once

#include "network/Network_NetworkEvent.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Network {

// First-in first-out events in one ring that only grows: once it has room for the
// most events ever queued at once, queueing allocates nothing. Not thread-safe.
class EventRing {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    NetworkEvent& front() { return slots_[head_]; }

    void push_back(const NetworkEvent& event)
    {
        if (count_ == slots_.size()) {
            Grow();
        }
        slots_[(head_ + count_) % slots_.size()] = event;
        ++count_;
    }

    void pop_front()
    {
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }

    // Visits the queued events, front first.
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (std::size_t index = 0; index < count_; ++index) {
            visit(slots_[(head_ + index) % slots_.size()]);
        }
    }

private:
    void Grow()
    {
        std::vector<NetworkEvent> larger(slots_.empty() ? 64 : slots_.size() * 2);
        for (std::size_t index = 0; index < count_; ++index) {
            larger[index] = std::move(slots_[(head_ + index) % slots_.size()]);
        }
        slots_ = std::move(larger);
        head_ = 0;
    }

    std::vector<NetworkEvent> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

} // namespace Network
