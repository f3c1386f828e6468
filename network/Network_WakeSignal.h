#pragma once

#include <atomic>

namespace Network {

// Lets any thread end a wait of the session's I/O thread at once: the thread polls
// the signal's handle beside its sockets, and Raise makes it readable until the
// next Clear. Raising again before the Clear makes no system call. Thread-safe;
// Open and Close only while no other thread uses the signal.
class WakeSignal {
public:
    WakeSignal() = default;
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // False when the system gives no handle (Raise and Clear then do nothing).
    bool Open();
    void Close();
    void Raise();
    // After a wait that found the handle readable.
    void Clear();
    // -1 while not open: poll ignores such an entry.
    int GetHandle() const { return handle_.load(); }

private:
    std::atomic<int> handle_{-1};
    // Raised since the last Clear.
    std::atomic<bool> raised_{false};
};

} // namespace Network
