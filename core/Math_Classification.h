#pragma once

// The codes of every geometric classification: points, planes, frusta and the
// 2D shapes share one numbering.
namespace Math::Code {

inline constexpr int Intersecting = 0;     // one meeting point (line against circle: two)
inline constexpr int Disjoint = 1;         // the shapes do not meet
inline constexpr int Outside = 2;          // point outside the circle; circles apart; box outside the frustum
inline constexpr int Inside = 3;           // point inside the circle; this circle inside the other; box inside the frustum
inline constexpr int InFront = 8;          // point in front of a plane
inline constexpr int Behind = 9;           // point behind a plane
inline constexpr int Tangent = 13;         // one touching point
inline constexpr int OneCrossing = 14;     // one crossing point within the shape
inline constexpr int TwoCrossings = 15;    // two crossing points
inline constexpr int Overlapping = 19;     // collinear and overlapping; identical circles
inline constexpr int Parallel = 20;        // parallel, not collinear
inline constexpr int CollinearApart = 21;  // collinear without overlap
inline constexpr int RaysFacing = 22;      // collinear rays facing each other: the overlap is a segment
inline constexpr int RaysSameWay = 23;     // collinear rays pointing the same way: the overlap is a ray
inline constexpr int ContainsOther = 26;   // the other circle lies inside this one
inline constexpr int TouchingInside = 27;  // circles touching internally
inline constexpr int TouchingOutside = 28; // circles touching externally

} // namespace Math::Code
