/*
 * Measures a run's cost. Start snapshots the allocation count and process CPU microseconds. Stop
 * turns both fields into differences. Report divides those differences by the units of work to set
 * the benchmark counters.
 */
#include "bench/support/RunCost.h"

#include "bench/support/AllocationCounter.h"

#include <algorithm>
#include <ctime>

namespace BenchSupport {

double ProcessMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1.0e6 + static_cast<double>(now.tv_nsec) / 1.0e3;
}

void RunCost::Start()
{
    allocations_ = GetAllocationCount();
    cpuMicroseconds_ = ProcessMicroseconds();
}

void RunCost::Stop()
{
    // Stop must follow Start, or the fields hold raw snapshots instead of differences.
    allocations_ = GetAllocationCount() - allocations_;
    cpuMicroseconds_ = ProcessMicroseconds() - cpuMicroseconds_;
}

void RunCost::Report(benchmark::State& state, std::int64_t units, const std::string& unit) const
{
    // Zero or negative units count as one, so Report never divides by zero.
    const double count = static_cast<double>(std::max<std::int64_t>(units, 1));
    state.counters["allocs_per_" + unit] = static_cast<double>(allocations_) / count;
    state.counters["cpu_us_per_" + unit] = cpuMicroseconds_ / count;
    if (syscalls_.IsCounting()) {
        state.counters["syscalls_per_" + unit] = static_cast<double>(syscalls_.Read()) / count;
    }
}

} // namespace BenchSupport
