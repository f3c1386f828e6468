/*
 * Checks the power-of-two helpers: next gives the smallest power above n, previous the largest
 * below n but at least 1, and nearest rounds ties upwards, as 3 to 4, 6 to 8 and 384 to 512.
 */
#include "renderer/Renderer_PowerOfTwo.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct PowerOfTwoCase {
    std::int32_t n;
    bool isPower;
    std::int32_t next;
    std::int32_t previous;
    std::int32_t nearest;
};

TEST(PowerOfTwo, TableOfValues)
{
    const PowerOfTwoCase cases[] = {
        {0, false, 1, 1, 1},           {1, true, 2, 1, 1},          {2, true, 4, 1, 2},
        {3, false, 4, 2, 4},           {5, false, 8, 4, 4},         {6, false, 8, 4, 8},
        {8, true, 16, 4, 8},           {9, false, 16, 8, 8},        {200, false, 256, 128, 256},
        {300, false, 512, 256, 256},   {384, false, 512, 256, 512}, {1024, true, 2048, 512, 1024},
        {0x40000000, true, INT32_MIN, 0x20000000, 0x40000000},
    };
    for (const PowerOfTwoCase& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Renderer::IsPowerOfTwo(c.n), c.isPower);
        EXPECT_EQ(Renderer::NextPowerOfTwo(c.n), c.next);
        EXPECT_EQ(Renderer::PreviousPowerOfTwo(c.n), c.previous);
        EXPECT_EQ(Renderer::NearestPowerOfTwo(c.n), c.nearest);
    }
}

TEST(PowerOfTwo, HighestBitThirtyOne)
{
    // Bit 31 alone reads as INT32_MIN, so the next power after 0x40000000 is that value, and -1,
    // with all bits set, gives INT32_MIN both ways.
    EXPECT_TRUE(Renderer::IsPowerOfTwo(INT32_MIN));
    EXPECT_EQ(Renderer::NextPowerOfTwo(INT32_MIN), INT32_MIN);
    EXPECT_EQ(Renderer::NextPowerOfTwo(-1), INT32_MIN);
    EXPECT_EQ(Renderer::PreviousPowerOfTwo(-1), INT32_MIN);
}

} // namespace
