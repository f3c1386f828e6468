#pragma once

#include <GL/gl.h>

#include <cstdint>

// The OpenGL enums behind the engine's render-state codes. A code outside a list
// takes the fallback each function names.
namespace Renderer::OGLCodes {

// GL_ZERO for an unknown factor.
GLenum BlendFactor(std::int32_t code);
// GL_NEVER for an unknown function.
GLenum Compare(std::int32_t code);
// GL_KEEP for an unknown operation.
GLenum StencilOperation(std::int32_t code);
// GL_EXP2 for an unknown mode.
GLenum FogMode(std::int32_t code);
// GL_FILL for an unknown mode.
GLenum FillMode(std::int32_t code);
// GL_FLAT for anything but smooth.
GLenum ShadeMode(std::int32_t code);
// GL_FRONT for any non-zero code.
GLenum CullFace(std::int32_t code);
// GL_BLEND for an unknown mode.
GLenum TextureEnvironment(std::int32_t code);
// GL_CLAMP for an unknown wrap.
GLenum TextureWrap(std::int32_t code);

struct TextureFilters {
    GLenum magnification;
    GLenum minification;
};
// Nearest for an unknown filter, also when the texture has mipmaps.
TextureFilters TextureFilter(std::int32_t code, bool mipmapped);

// The drawing mode of a primitive kind; false for kind 3 and kinds outside 0 to 6.
bool PrimitiveMode(std::int32_t kind, GLenum& mode);
// Vertices that primitiveCount primitives of the kind take; 0 for an unknown kind.
std::int32_t VertexCount(std::int32_t kind, std::int32_t primitiveCount);

} // namespace Renderer::OGLCodes
