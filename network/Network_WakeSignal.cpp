#include "network/Network_WakeSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace Network {

WakeSignal::~WakeSignal()
{
    Close();
}

bool WakeSignal::Open()
{
    if (handle_.load() < 0) {
        handle_.store(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    }
    return handle_.load() >= 0;
}

void WakeSignal::Close()
{
    const int handle = handle_.exchange(-1);
    if (handle >= 0) {
        close(handle);
    }
}

void WakeSignal::Raise()
{
    const int handle = handle_.load();
    if (handle >= 0 && !raised_.exchange(true)) {
        const std::uint64_t one = 1;
        // A full counter (never reached) would only mean the wait ends anyway.
        [[maybe_unused]] const ssize_t written = write(handle, &one, sizeof(one));
    }
}

void WakeSignal::Clear()
{
    const int handle = handle_.load();
    if (handle >= 0) {
        // Lowered before the read: a Raise from now on writes again, and one whose
        // write comes after this read leaves the handle readable for the next wait.
        raised_.store(false);
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t taken = read(handle, &count, sizeof(count));
    }
}

} // namespace Network
