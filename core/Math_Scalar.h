#pragma once

#include <cmath>

namespace Math {

// The engine-wide tolerance of near-zero tests.
inline constexpr float kTolerance = 0.0005f;

// Degree and radian factors. Angles are degrees at every interface; these turn
// them into the radians of the trigonometric functions and back.
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kHalfDegreesToRadians = 0.008726646f;
inline constexpr double kDegreesToRadiansExact = 0.017453292519943295;
inline constexpr float kRadiansToDegrees = 57.29578f;

inline float Abs(float value) { return std::fabs(value); }

// The larger of two floats; the second when they are equal.
inline float Max(float a, float b) { return a > b ? a : b; }

// True when value lies in [centre - tolerance, centre + tolerance].
inline bool IsInRange(float value, float centre, float tolerance)
{
    return centre - tolerance <= value && value <= centre + tolerance;
}

// Arc cosine and arc sine in radians.
inline float ArcCosine(float value) { return std::acos(value); }
inline float ArcSine(float value) { return std::asin(value); }

} // namespace Math
