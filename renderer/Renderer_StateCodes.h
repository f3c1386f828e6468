#pragma once

#include <cstdint>

// The value codes that render-state fields carry. The renderer turns them into
// OpenGL enums; a value outside a list maps to the fallback its setter names.
namespace Renderer {

namespace Compare {
inline constexpr std::int32_t Never = 0;
inline constexpr std::int32_t Less = 1;
inline constexpr std::int32_t Equal = 2;
inline constexpr std::int32_t LessOrEqual = 3;
inline constexpr std::int32_t Greater = 4;
inline constexpr std::int32_t GreaterOrEqual = 5;
inline constexpr std::int32_t NotEqual = 6;
inline constexpr std::int32_t Always = 7;
} // namespace Compare

namespace BlendFactor {
inline constexpr std::int32_t Zero = 0;
inline constexpr std::int32_t One = 1;
inline constexpr std::int32_t SourceColor = 2;
inline constexpr std::int32_t OneMinusSourceColor = 3;
inline constexpr std::int32_t DestinationColor = 4;
inline constexpr std::int32_t OneMinusDestinationColor = 5;
inline constexpr std::int32_t SourceAlpha = 6;
inline constexpr std::int32_t OneMinusSourceAlpha = 7;
inline constexpr std::int32_t DestinationAlpha = 8;
inline constexpr std::int32_t OneMinusDestinationAlpha = 9;
inline constexpr std::int32_t SourceAlphaSaturate = 10;
} // namespace BlendFactor

namespace StencilOperation {
inline constexpr std::int32_t Keep = 0;
inline constexpr std::int32_t Zero = 1;
inline constexpr std::int32_t Replace = 2;
inline constexpr std::int32_t Increment = 3;
inline constexpr std::int32_t Decrement = 4;
inline constexpr std::int32_t Invert = 5;
} // namespace StencilOperation

namespace TextureEnvironment {
inline constexpr std::int32_t Replace = 0;
inline constexpr std::int32_t Decal = 1;
inline constexpr std::int32_t Modulate = 2;
inline constexpr std::int32_t Blend = 3;
} // namespace TextureEnvironment

namespace TextureFilter {
inline constexpr std::int32_t Nearest = 0;
inline constexpr std::int32_t Linear = 1;
} // namespace TextureFilter

namespace TextureWrap {
inline constexpr std::int32_t Repeat = 0;
inline constexpr std::int32_t Clamp = 1;
inline constexpr std::int32_t ClampToEdge = 2;
inline constexpr std::int32_t ClampToBorder = 3;
} // namespace TextureWrap

namespace FogMode {
inline constexpr std::int32_t Linear = 0;
inline constexpr std::int32_t Exponential = 1;
inline constexpr std::int32_t ExponentialSquared = 2;
} // namespace FogMode

namespace FillMode {
inline constexpr std::int32_t Points = 0;
inline constexpr std::int32_t Lines = 1;
inline constexpr std::int32_t Filled = 2;
} // namespace FillMode

namespace ShadeMode {
inline constexpr std::int32_t Flat = 0;
inline constexpr std::int32_t Smooth = 1;
} // namespace ShadeMode

namespace CullFace {
inline constexpr std::int32_t Back = 0;
inline constexpr std::int32_t Front = 1;
} // namespace CullFace

// Primitive kinds of the draw operations; 3 and anything above 6 draw nothing.
namespace PrimitiveKind {
inline constexpr std::int32_t Points = 0;
inline constexpr std::int32_t Lines = 1;
inline constexpr std::int32_t LineStrip = 2;
inline constexpr std::int32_t Triangles = 4;
inline constexpr std::int32_t TriangleStrip = 5;
inline constexpr std::int32_t TriangleFan = 6;
} // namespace PrimitiveKind

} // namespace Renderer
