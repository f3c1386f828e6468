/*
 * Captures every argument of a surface draw at construction and passes them to
 * OGLRenderer::DrawSurface, unchanged and in the same order, when executed. It keeps its own
 * SmartPointer to the surface until then.
 */
#include "renderer/Renderer_DrawSurfaceCommand.h"

#include "renderer/Internal_OGLRenderer.h"

namespace Renderer {

DrawSurfaceCommand::DrawSurfaceCommand(const Core::SmartPointer<Surface>& surface, std::int32_t x, std::int32_t y,
                                       std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                                       std::int32_t height, bool flipX, bool flipY)
    : surface_(surface), x_(x), y_(y), sourceX_(sourceX), sourceY_(sourceY), width_(width), height_(height),
      flipX_(flipX), flipY_(flipY)
{
}

void DrawSurfaceCommand::Execute(OGLRenderer& renderer)
{
    renderer.DrawSurface(surface_, x_, y_, sourceX_, sourceY_, width_, height_, flipX_, flipY_);
}

} // namespace Renderer
