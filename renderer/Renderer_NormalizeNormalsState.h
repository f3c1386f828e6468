/*
 * A renormalise-normals flag as a render state: Apply and Retrieve go through IRenderer's
 * SetNormalizeNormals and GetNormalizeNormals, and Reset clears the flag.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// Whether OpenGL renormalises normals.
class NormalizeNormalsState final : public StateOf<NormalizeNormalsState> {
public:
    bool normalizeOn = false;

    static constexpr auto kSet = &IRenderer::SetNormalizeNormals;
    static constexpr auto kGet = &IRenderer::GetNormalizeNormals;
};

} // namespace Renderer
