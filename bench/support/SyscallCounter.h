#pragma once

// System calls of a benchmark, counted by the kernel (the raw_syscalls:sys_enter
// tracepoint through a perf event): those of the thread that makes the counter and
// of every thread started after it. A started thread's calls join the count when the
// thread ends, so read the count once the threads of the measured run have ended.

#include <cstdint>

namespace BenchSupport {

class SyscallCounter {
public:
    SyscallCounter();
    ~SyscallCounter();
    SyscallCounter(const SyscallCounter&) = delete;
    SyscallCounter& operator=(const SyscallCounter&) = delete;

    // False where the system does not let the program count (no tracefs, no perf events).
    bool IsCounting() const { return handle_ >= 0; }
    // System calls since the counter was made; -1 when not counting.
    std::int64_t Read() const;

private:
    int handle_ = -1;
};

} // namespace BenchSupport
