/*
 * Translates the renderer's integer codes into OpenGL enums. Most codes index a fixed table in
 * which position is the code, so code 0 of BlendFactor is GL_ZERO. A code outside the table gets
 * that function's fallback instead of failing. PrimitiveMode and VertexCount together turn a
 * primitive kind and count into a draw mode and vertex total.
 */
#include "renderer/Internal_OGLCodes.h"

#include "renderer/Renderer_StateCodes.h"

#include <array>

namespace Renderer::OGLCodes {

namespace {

// The entry for a code, or the fallback outside the table.
template <std::size_t Size>
GLenum Lookup(const std::array<GLenum, Size>& table, std::int32_t code, GLenum fallback)
{
    // Negative codes and codes at or past the size take the fallback; code 11 with 11 factors
    // gives GL_ZERO.
    return code >= 0 && static_cast<std::size_t>(code) < Size ? table[static_cast<std::size_t>(code)] : fallback;
}

} // namespace

GLenum BlendFactor(std::int32_t code)
{
    static constexpr std::array<GLenum, 11> kFactors{
        GL_ZERO,      GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR,
        GL_ONE_MINUS_DST_COLOR,     GL_SRC_ALPHA,           GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
        GL_ONE_MINUS_DST_ALPHA,     GL_SRC_ALPHA_SATURATE};
    return Lookup(kFactors, code, GL_ZERO);
}

GLenum Compare(std::int32_t code)
{
    static constexpr std::array<GLenum, 8> kFunctions{GL_NEVER,   GL_LESS,   GL_EQUAL,    GL_LEQUAL,
                                                      GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
    return Lookup(kFunctions, code, GL_NEVER);
}

GLenum StencilOperation(std::int32_t code)
{
    static constexpr std::array<GLenum, 6> kOperations{GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return Lookup(kOperations, code, GL_KEEP);
}

GLenum FogMode(std::int32_t code)
{
    static constexpr std::array<GLenum, 2> kModes{GL_LINEAR, GL_EXP};
    // Code 2 and any other out-of-range code give GL_EXP2.
    return Lookup(kModes, code, GL_EXP2);
}

GLenum FillMode(std::int32_t code)
{
    static constexpr std::array<GLenum, 2> kModes{GL_POINT, GL_LINE};
    // Codes past 1 give GL_FILL.
    return Lookup(kModes, code, GL_FILL);
}

GLenum ShadeMode(std::int32_t code)
{
    // Any code other than Smooth gives flat shading.
    return code == Renderer::ShadeMode::Smooth ? GL_SMOOTH : GL_FLAT;
}

GLenum CullFace(std::int32_t code)
{
    // Any code other than Back gives GL_FRONT.
    return code != Renderer::CullFace::Back ? GL_FRONT : GL_BACK;
}

GLenum TextureEnvironment(std::int32_t code)
{
    static constexpr std::array<GLenum, 3> kModes{GL_REPLACE, GL_DECAL, GL_MODULATE};
    // Codes outside 0 to 2 give GL_BLEND.
    return Lookup(kModes, code, GL_BLEND);
}

GLenum TextureWrap(std::int32_t code)
{
    static constexpr std::array<GLenum, 4> kWraps{GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
    // The fallback GL_CLAMP is the same as entry 1.
    return Lookup(kWraps, code, GL_CLAMP);
}

TextureFilters TextureFilter(std::int32_t code, bool mipmapped)
{
    // The first enum is the plain filter; the second switches to its mipmapped variant when
    // mipmapped is set. Unknown codes give nearest for both.
    switch (code) {
    case Renderer::TextureFilter::Nearest:
        return {GL_NEAREST, static_cast<GLenum>(mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)};
    case Renderer::TextureFilter::Linear:
        return {GL_LINEAR, static_cast<GLenum>(mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)};
    default:
        return {GL_NEAREST, GL_NEAREST};
    }
}

bool PrimitiveMode(std::int32_t kind, GLenum& mode)
{
    // Slot 3 holds 0 and is never returned, because the check below rejects kind 3.
    static constexpr std::array<GLenum, 7> kModes{GL_POINTS,    GL_LINES,          GL_LINE_STRIP,  0,
                                                  GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    // Rejected kinds leave mode unchanged and return false.
    if (kind < 0 || kind > PrimitiveKind::TriangleFan || kind == 3) {
        return false;
    }
    mode = kModes[static_cast<std::size_t>(kind)];
    return true;
}

// Worked counts: 4 line-strip segments need 5 vertices, 3 strip or fan triangles need 5, and 3
// separate triangles need 9. Unknown kinds give 0.
std::int32_t VertexCount(std::int32_t kind, std::int32_t primitiveCount)
{
    switch (kind) {
    case PrimitiveKind::Points:
        return primitiveCount;
    case PrimitiveKind::Lines:
        return 2 * primitiveCount;
    case PrimitiveKind::LineStrip:
        return primitiveCount + 1;
    case PrimitiveKind::Triangles:
        return 3 * primitiveCount;
    case PrimitiveKind::TriangleStrip:
    case PrimitiveKind::TriangleFan:
        return primitiveCount + 2;
    default:
        return 0;
    }
}

} // namespace Renderer::OGLCodes
