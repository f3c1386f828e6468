#pragma once

#include "core/Core_SmartPointer.h"
#include "renderer/Renderer_RasterCommand.h"
#include "renderer/Renderer_Surface.h"

#include <cstdint>

namespace Renderer {

// Draws a sub-rectangle of a surface with its lower-left corner at window pixel (x, y).
class DrawSurfaceCommand : public RasterCommand {
public:
    DrawSurfaceCommand(const Core::SmartPointer<Surface>& surface, std::int32_t x, std::int32_t y,
                       std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                       bool flipX, bool flipY);

    void Execute(OGLRenderer& renderer) override;

private:
    Core::SmartPointer<Surface> surface_;
    std::int32_t x_;
    std::int32_t y_;
    std::int32_t sourceX_;
    std::int32_t sourceY_;
    std::int32_t width_;
    std::int32_t height_;
    bool flipX_;
    bool flipY_;
};

} // namespace Renderer
