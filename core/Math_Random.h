#pragma once

#include "core/Math_Color.h"
#include "core/Math_Point2D.h"

#include <cstdint>

namespace Math {

// Random numbers from the engine's own 15-bit generator (state * 214013 + 2531011,
// output bits 16 to 30), seeded 1 at start, so every machine draws the same
// sequence. Its maximum is kRandomMaximum. Meant for the main thread.
inline constexpr std::int32_t kRandomMaximum = 32767;

void SetRandomSeed(std::uint32_t seed);
// The generator's whole state: SetRandomSeed with it continues the same sequence
// (saved games keep it, so that a replay draws what its recording drew).
std::uint32_t GetRandomState();
// The next raw value, 0 ... kRandomMaximum.
std::int32_t RandomRaw();

// A float in [0, 1]; both ends are reachable.
float Random();
// Random() * max.
float RandomFloat(float max);
// a + RandomFloat(b - a).
float RandomFloat(float a, float b);
// 0 ... n with the sign of n, rounded to the nearest whole number (a fraction of
// exactly 0.5 goes down), so the two ends are half as likely as the values between.
std::int32_t RandomInt(std::int32_t n);
// a + RandomInt(b - a).
std::int32_t RandomInt(std::int32_t a, std::int32_t b);
// A point on the segment from a to b (one draw for both coordinates).
Point2D RandomPoint(const Point2D& a, const Point2D& b);
// A colour between a and b (one draw for all four channels).
Color RandomColor(const Color& a, const Color& b);

} // namespace Math
