/*
 * Checks the global random generator: its raw sequence from seed 1, saving and restoring its
 * state, what each derived function returns at the extreme raw values, and how integer and float
 * ranges spread. SeedForNextRawValue searches for a seed so that a chosen raw value comes out of
 * the next call. All derived functions share the one global state, so each case reseeds right
 * before the call it checks.
 */
#include "core/Math_Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Seeds the generator so that its next raw value is the one asked for.
void SeedForNextRawValue(std::int32_t raw)
{
    // Tries seeds from 0 upward until one yields the wanted raw value, then sets that seed again
    // so the next call gives that value and not the one after it. The loop has no bound, so the
    // value must be one the generator produces first from some seed.
    for (std::uint32_t seed = 0;; ++seed) {
        Math::SetRandomSeed(seed);
        if (Math::RandomRaw() == raw) {
            Math::SetRandomSeed(seed);
            return;
        }
    }
}

} // namespace

TEST(Random, ClassicSequenceFromSeedOne)
{
    Math::SetRandomSeed(1);
    const std::array<std::int32_t, 5> expected = {41, 18467, 6334, 26500, 19169};
    for (std::int32_t value : expected) {
        EXPECT_EQ(Math::RandomRaw(), value);
    }
}

TEST(Random, StateReadBackContinuesTheSequence)
{
    Math::SetRandomSeed(1);
    Math::RandomRaw();
    // The state read after one draw, fed back as a seed, picks up from that point, so the draw
    // after it repeats next.
    const std::uint32_t state = Math::GetRandomState();
    const std::int32_t next = Math::RandomRaw();
    Math::RandomRaw();
    Math::SetRandomSeed(state);
    EXPECT_EQ(Math::RandomRaw(), next);
}

TEST(Random, GeneratorExtremesGiveTheRangeEnds)
{
    const Math::Point2D pointA(1.0f, -2.0f);
    const Math::Point2D pointB(5.0f, 6.0f);
    const Math::Color colorA(0.0f, 0.25f, 0.5f, 1.0f);
    const Math::Color colorB(1.0f, 0.75f, 0.0f, 0.0f);
    struct Case {
        std::int32_t raw;
        float random;
        float randomFloat5;
        std::int32_t randomInt3;
        std::int32_t randomIntMinus3;
        Math::Point2D point;
        Math::Color color;
    };
    // The maximum raw value maps to the upper end of each range and 0 maps to the lower end;
    // RandomInt(-3) reaches -3 at the maximum.
    const std::array<Case, 2> cases = {{
        {Math::kRandomMaximum, 1.0f, 5.0f, 3, -3, pointB, colorB},
        {0, 0.0f, 0.0f, 0, 0, pointA, colorA},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        SeedForNextRawValue(c.raw);
        EXPECT_EQ(Math::Random(), c.random);
        SeedForNextRawValue(c.raw);
        EXPECT_EQ(Math::RandomFloat(5.0f), c.randomFloat5);
        SeedForNextRawValue(c.raw);
        EXPECT_EQ(Math::RandomInt(3), c.randomInt3);
        SeedForNextRawValue(c.raw);
        EXPECT_EQ(Math::RandomInt(-3), c.randomIntMinus3);
        SeedForNextRawValue(c.raw);
        EXPECT_EQ(Math::RandomPoint(pointA, pointB), c.point);
        SeedForNextRawValue(c.raw);
        EXPECT_EQ(Math::RandomColor(colorA, colorB), c.color);
    }
}

TEST(Random, IntegersCoverTheirRangeWithHalfWeightEnds)
{
    Math::SetRandomSeed(7);
    std::array<int, 4> counts{};
    // Each draw also checks that RandomInt(0) gives 0 and that RandomInt(-3) stays between -3 and
    // 0.
    for (int draw = 0; draw < 60000; ++draw) {
        EXPECT_EQ(Math::RandomInt(0), 0);
        const std::int32_t negative = Math::RandomInt(-3);
        ASSERT_GE(negative, -3);
        ASSERT_LE(negative, 0);
        const std::int32_t shifted = Math::RandomInt(10, 13);
        ASSERT_GE(shifted, 10);
        ASSERT_LE(shifted, 13);
        ++counts[static_cast<std::size_t>(shifted - 10)];
    }
    // Weights 1, 2, 2, 1.
    for (int end : {counts[0], counts[3]}) {
        // An end value comes up about half as often as an inner one, so each end count divided by
        // an inner count lands near 0.5.
        EXPECT_NEAR(static_cast<double>(end) / counts[1], 0.5, 0.05);
        EXPECT_NEAR(static_cast<double>(end) / counts[2], 0.5, 0.05);
    }
}

TEST(Random, FloatRangesStayInsideTheirBounds)
{
    Math::SetRandomSeed(3);
    for (int draw = 0; draw < 1000; ++draw) {
        const float value = Math::RandomFloat(-2.0f, 4.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 4.0f);
    }
}
