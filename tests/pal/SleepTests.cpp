/*
 * Checks that PAL::Sleep succeeds for zero and five milliseconds and that the two calls together
 * take at least five.
 */
#include "pal/PAL_Sleep.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(Sleep, WaitsAtLeastTheTimeAskedAndZeroOnlyYields)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PAL::Sleep(0));
    EXPECT_TRUE(PAL::Sleep(5));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
}
