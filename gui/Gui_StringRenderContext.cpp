#include "gui/Gui_StringRenderContext.h"

namespace Engine {

// Emptied in place: the arrays keep their storage for the next build.
void StringRenderContext::Reset()
{
    indices.clear();
    effect = nullptr;
    texture = nullptr;
    depth = 0.0f;
    worldTransform = Math::Matrix4x4();
    textureMatrix = Math::Matrix4x4();
    vertices.clear();
    texCoords.clear();
    color = Math::Color();
    visible = true;
}

} // namespace Engine
