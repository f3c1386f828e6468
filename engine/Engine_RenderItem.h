#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Math_Color.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Vector3D.h"
#include "engine/Engine_Mesh.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Engine {

// One draw handed to the render queue, copied by value (the effect, mesh and texture
// references are counted). An item either names a sub-mesh of its mesh or brings its
// own vertex array (which it keeps alive until the queue has drawn the pass).
struct RenderItem {
    Math::Matrix4x4 worldTransform;
    // Texture matrix of unit 0 for mesh items.
    Math::Matrix4x4 textureTransform;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Core::SmartPointer<Renderer::Effect> effect;
    Core::SmartPointer<Mesh> mesh;
    // Goes into texture slot 1 of the effect for quad and particle items.
    Core::SmartPointer<Renderer::ITexture> texture;
    // The renderer's numbering: 0 points, 1 lines, 2 line strip, 4 triangles,
    // 5 triangle strip, 6 triangle fan.
    std::int32_t primitiveType = 4;
    // Per-vertex colours of point items.
    const Math::Color* colorArray = nullptr;
    // Positions of items without a mesh.
    const Math::Vector3D* vertexArray = nullptr;
    // Written by the queue before sorting.
    float depthKey = 0.0f;
    std::int32_t subMesh = -1;
    std::int32_t vertexCount = 0;
    std::int32_t sourceBlend = Renderer::BlendFactor::SourceAlpha;
    std::int32_t destinationBlend = Renderer::BlendFactor::OneMinusSourceAlpha;
    // Drawn with an identity view matrix.
    bool eyeSpace = false;
    // Drawn as the queue's textured unit quad with the queue's textured effect.
    bool useQueueDefaults = false;
    // A HUD item, drawn in the pixel overlay after the last viewport pass.
    bool screenSpace = false;
    // Drawn with the queue's particle effect and the item's blend factors.
    bool takeQueueEffect = false;
};

} // namespace Engine
