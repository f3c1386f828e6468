#pragma once

// What a measured run costs the whole process, per unit of work (a message, a tick):
// heap allocations (global operator new, see AllocationCounter.h), the CPU time of
// every thread (user and system) and system calls (SyscallCounter.h).

#include "bench/support/SyscallCounter.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace BenchSupport {

// CPU time of the whole process, every thread, user and system, in microseconds.
double ProcessMicroseconds();

class RunCost {
public:
    // Make it before the run starts its threads: only then are their system calls counted.
    RunCost() = default;

    // Around the timed loop: allocations and CPU time count from Start to Stop.
    void Start();
    void Stop();
    // Sets allocs_per_<unit>, cpu_us_per_<unit> and, where the system counts them,
    // syscalls_per_<unit>. Call it once the run's threads have ended (their system
    // calls join the count then); the calls of setting up and ending the run are in
    // that figure too, a few hundred against the run's hundreds of thousands.
    void Report(benchmark::State& state, std::int64_t units, const std::string& unit) const;

private:
    SyscallCounter syscalls_;
    std::size_t allocations_ = 0;
    double cpuMicroseconds_ = 0.0;
};

} // namespace BenchSupport
