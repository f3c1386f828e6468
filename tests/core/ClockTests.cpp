/*
 * Checks the core timing and start-up types against real sleeps: Core::GetTime counts in
 * milliseconds, a Stopwatch keeps the time of its first Start until Reset zeroes and stops it, and
 * Initializer objects are counted so that only the first one turns the memory lock on and only the
 * last one turns it off. The initializer test needs a live count of zero when it begins.
 */
#include "core/Core_Initializer.h"
#include "core/Core_MemoryLock.h"
#include "core/Core_Stopwatch.h"
#include "core/Core_Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

void SleepMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

TEST(Clock, AdvancesInMilliseconds)
{
    const double before = Core::GetTime();
    SleepMilliseconds(5);
    const double after = Core::GetTime();
    EXPECT_GE(after - before, 5.0);
}

TEST(Stopwatch, StartsAtZeroAndKeepsItsFirstStart)
{
    Core::Stopwatch stopwatch;
    EXPECT_FALSE(stopwatch.IsRunning());
    EXPECT_EQ(stopwatch.GetElapsedMilliseconds(), 0.0);

    stopwatch.Start();
    SleepMilliseconds(5);
    // A second Start while running must not restart the count, so the 5 ms slept before it still
    // shows in the elapsed time.
    stopwatch.Start();
    EXPECT_TRUE(stopwatch.IsRunning());
    EXPECT_GE(stopwatch.GetElapsedMilliseconds(), 5.0);

    EXPECT_FALSE(stopwatch.Reset());
    EXPECT_FALSE(stopwatch.IsRunning());
    EXPECT_EQ(stopwatch.GetElapsedMilliseconds(), 0.0);
}

TEST(Initializer, OnlyTheFirstStartsAndTheLastStopsTheCore)
{
    ASSERT_EQ(Core::Initializer::GetLiveCount(), 0);
    EXPECT_FALSE(Core::IsMemoryLockActive());
    {
        Core::Initializer first;
        EXPECT_TRUE(first.IsHighResolutionClock());
        EXPECT_TRUE(Core::IsMemoryLockActive());
        {
            Core::Initializer second;
            EXPECT_EQ(Core::Initializer::GetLiveCount(), 2);
        }
        EXPECT_EQ(Core::Initializer::GetLiveCount(), 1);
        EXPECT_TRUE(Core::IsMemoryLockActive());
    }
    EXPECT_EQ(Core::Initializer::GetLiveCount(), 0);
    EXPECT_FALSE(Core::IsMemoryLockActive());
}
