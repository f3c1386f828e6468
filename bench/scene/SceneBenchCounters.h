#pragma once

// Allocations per frame for the scene benchmark, from the benchmarks' allocation counter.

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace SceneBench {

// Counts the allocations between its construction and Report.
class AllocationWindow {
public:
    AllocationWindow() : start_(BenchSupport::GetAllocationCount()) {}
    void Report(benchmark::State& state) const
    {
        const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
        state.counters["allocs_per_frame"] =
            static_cast<double>(BenchSupport::GetAllocationCount() - start_) / frames;
    }

private:
    std::size_t start_;
};

} // namespace SceneBench
