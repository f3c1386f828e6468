/*
 * Counts system calls with a perf event on the raw_syscalls sys_enter tracepoint. The constructor
 * reads the tracepoint id from tracefs and opens the event. Read returns its total, and the
 * destructor closes the descriptor.
 */
#include "bench/support/SyscallCounter.h"

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>

namespace BenchSupport {

namespace {

// The tracepoint's id, from wherever tracefs is mounted; -1 when it is nowhere.
long long SysEnterId()
{
    // Tries the tracefs mount point first, then its place under debugfs.
    for (const char* path : {"/sys/kernel/tracing/events/raw_syscalls/sys_enter/id",
                             "/sys/kernel/debug/tracing/events/raw_syscalls/sys_enter/id"}) {
        std::ifstream file(path);
        long long id = -1;
        if (file >> id) {
            return id;
        }
    }
    return -1;
}

} // namespace

SyscallCounter::SyscallCounter()
{
    const long long id = SysEnterId();
    if (id < 0) {
        return;
    }
    perf_event_attr attributes{};
    attributes.type = PERF_TYPE_TRACEPOINT;
    attributes.size = sizeof(attributes);
    attributes.config = static_cast<unsigned long long>(id);
    // Inherit carries the count into threads started after this point. A sample period of 0 makes
    // it a plain counter, not a sampler.
    attributes.inherit = 1;
    attributes.sample_period = 0;
    // Pid 0 with cpu -1 follows the calling thread on any CPU. On failure the call returns -1, so
    // IsCounting stays false.
    handle_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
}

SyscallCounter::~SyscallCounter()
{
    if (handle_ >= 0) {
        close(handle_);
    }
}

std::int64_t SyscallCounter::Read() const
{
    std::uint64_t count = 0;
    // A missing handle or a short read gives -1, matching the not-counting result.
    if (handle_ < 0 || read(handle_, &count, sizeof(count)) != static_cast<ssize_t>(sizeof(count))) {
        return -1;
    }
    return static_cast<std::int64_t>(count);
}

} // namespace BenchSupport
