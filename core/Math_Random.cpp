/*
 * Keeps one global linear congruential state that every draw comes from. RandomRaw advances it and
 * Random scales the result to [0, 1]. The ranged float, int, point and colour helpers each call
 * Random once, so each advances the state by exactly one step.
 */
#include "core/Math_Random.h"

namespace Math {

namespace {
std::uint32_t generatorState = 1;
} // namespace

void SetRandomSeed(std::uint32_t seed)
{
    generatorState = seed;
}

std::uint32_t GetRandomState()
{
    return generatorState;
}

std::int32_t RandomRaw()
{
    // Unsigned arithmetic wraps modulo 2^32, and the recurrence relies on that.
    generatorState = generatorState * 214013U + 2531011U;
    // Bits 16 to 30 give a value from 0 to 32767.
    return static_cast<std::int32_t>((generatorState >> 16) & 0x7FFFU);
}

float Random()
{
    return static_cast<float>(RandomRaw()) / static_cast<float>(kRandomMaximum);
}

float RandomFloat(float max)
{
    return Random() * max;
}

float RandomFloat(float a, float b)
{
    return a + RandomFloat(b - a);
}

std::int32_t RandomInt(std::int32_t n)
{
    const std::int32_t sign = n < 0 ? -1 : 1;
    // The magnitude is widened to 64 bits so that the smallest int32 negates without overflow.
    const float scaled = Random() * static_cast<float>(n < 0 ? -static_cast<std::int64_t>(n) : n);
    const auto whole = static_cast<std::int32_t>(scaled);
    // Rounding: a scaled 3.5 gives 3 and a scaled 3.6 gives 4. The sign of n is then restored.
    return sign * (scaled - static_cast<float>(whole) > 0.5f ? whole + 1 : whole);
}

std::int32_t RandomInt(std::int32_t a, std::int32_t b)
{
    return a + RandomInt(b - a);
}

Point2D RandomPoint(const Point2D& a, const Point2D& b)
{
    return a + (b - a) * Random();
}

Color RandomColor(const Color& a, const Color& b)
{
    return a + (b - a) * Random();
}

} // namespace Math
