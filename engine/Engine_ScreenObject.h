#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Math_Color.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Vector2D.h"
#include "core/Math_Vector3D.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

// A flat, textured quad (or list of quads) in window pixels that the render queue
// draws after the scene: viewport backgrounds and the GUI's images and strings.
class ScreenObject : public Core::Object {
public:
    // 0 for a textured quad, 1 for the GUI's string quads.
    virtual std::int32_t GetKind() const = 0;
    virtual Core::SmartPointer<Renderer::Effect> GetEffect() const = 0;
    virtual Core::SmartPointer<Renderer::ITexture> GetTexture() const = 0;
    virtual const Math::Matrix4x4& GetTransform() const = 0;
    // The texture matrix of unit 0.
    virtual const Math::Matrix4x4& GetTextureMatrix() const = 0;
    // Corner positions, texture coordinates and 16-bit indices; null while empty.
    virtual const Math::Vector3D* GetVertices() const = 0;
    virtual const Math::Vector2D* GetTexCoords() const = 0;
    virtual Math::Color GetColor() const = 0;
    virtual const std::uint16_t* GetIndices() const = 0;
    virtual std::int32_t GetIndexCount() const = 0;
    // Sort key of the screen-object lists: smaller is drawn first.
    virtual float GetDepth() const = 0;
    // Back to the constructor's state.
    virtual void Reset() = 0;
    // The GUI queues an object only while it is visible.
    virtual bool IsVisible() const = 0;
    virtual bool HasEffect() const = 0;
    // Called just before the object is drawn.
    virtual void PrepareDraw() = 0;
    // In the renderer's numbering.
    virtual std::int32_t GetPrimitiveType() const = 0;
    // What PrepareDraw writes into a shared effect: objects of one effect and texture
    // draw with the same states only when their variants are equal.
    virtual std::int32_t GetDrawVariant() const { return 0; }
    // Writes the variant into the shared effect again, as PrepareDraw does. The queue
    // prepares every object of a frame before it draws any, so by then the effect holds
    // the variant of the last one prepared; it calls this before each run's states.
    virtual void ApplyDrawVariant() {}
};

} // namespace Engine
