#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"

#include <cstdint>
#include <vector>

namespace Math {
class Color;
class Matrix4x4;
class Vector3D;
class Vector4D;
} // namespace Math

namespace Renderer {

class AlphaBlendingState;
class AlphaTestingState;
class ColorMaskState;
class CullingState;
class DepthBufferState;
class DitheringState;
class FillingState;
class FogState;
class IBuffer;
class ITexture;
class Light;
class LightingState;
class LineState;
class Material;
class NormalizeNormalsState;
class PointState;
class ScissorState;
class ShadingState;
class StencilBufferState;
class Surface;
class TextureUnit0State;
class TextureUnit1State;
class TextureUnit2State;
class TextureUnit3State;
class TextureUnit4State;
class TextureUnit5State;
class TextureUnit6State;
class TextureUnit7State;
class TriangleOffsetState;
struct DisplaySettings;
struct ViewportRect;

// The constant answer of IRenderer::GetTriple.
struct Triple {
    bool first;
    std::int32_t second;
    bool third;
};

// The drawing device. Every setter issues its OpenGL calls at once; every getter but
// GetViewport answers from the renderer's own copy of what was set.
class IRenderer : public Core::Object {
public:
    // Render states (one setter and one getter per state class).
    virtual void SetMaterial(const Material& state) = 0;
    virtual void SetNormalizeNormals(const NormalizeNormalsState& state) = 0;
    virtual void SetLighting(const LightingState& state) = 0;
    virtual void SetTextureUnit7(const TextureUnit7State& state) = 0;
    virtual void SetTextureUnit6(const TextureUnit6State& state) = 0;
    virtual void SetTextureUnit5(const TextureUnit5State& state) = 0;
    virtual void SetTextureUnit4(const TextureUnit4State& state) = 0;
    virtual void SetTextureUnit3(const TextureUnit3State& state) = 0;
    virtual void SetTextureUnit2(const TextureUnit2State& state) = 0;
    virtual void SetTextureUnit1(const TextureUnit1State& state) = 0;
    virtual void SetTextureUnit0(const TextureUnit0State& state) = 0;
    virtual void SetLine(const LineState& state) = 0;
    virtual void SetPoint(const PointState& state) = 0;
    virtual void SetDithering(const DitheringState& state) = 0;
    virtual void SetTriangleOffset(const TriangleOffsetState& state) = 0;
    virtual void SetStencilBuffer(const StencilBufferState& state) = 0;
    virtual void SetDepthBuffer(const DepthBufferState& state) = 0;
    virtual void SetShading(const ShadingState& state) = 0;
    virtual void SetFilling(const FillingState& state) = 0;
    virtual void SetFog(const FogState& state) = 0;
    virtual void SetCulling(const CullingState& state) = 0;
    virtual void SetAlphaTesting(const AlphaTestingState& state) = 0;
    virtual void SetAlphaBlending(const AlphaBlendingState& state) = 0;
    virtual void SetScissor(const ScissorState& state) = 0;
    virtual void SetColorMask(const ColorMaskState& state) = 0;

    virtual void GetMaterial(Material& state) = 0;
    virtual void GetNormalizeNormals(NormalizeNormalsState& state) = 0;
    virtual void GetLighting(LightingState& state) = 0;
    virtual void GetTextureUnit7(TextureUnit7State& state) = 0;
    virtual void GetTextureUnit6(TextureUnit6State& state) = 0;
    virtual void GetTextureUnit5(TextureUnit5State& state) = 0;
    virtual void GetTextureUnit4(TextureUnit4State& state) = 0;
    virtual void GetTextureUnit3(TextureUnit3State& state) = 0;
    virtual void GetTextureUnit2(TextureUnit2State& state) = 0;
    virtual void GetTextureUnit1(TextureUnit1State& state) = 0;
    virtual void GetTextureUnit0(TextureUnit0State& state) = 0;
    virtual void GetLine(LineState& state) = 0;
    virtual void GetPoint(PointState& state) = 0;
    virtual void GetDithering(DitheringState& state) = 0;
    virtual void GetTriangleOffset(TriangleOffsetState& state) = 0;
    virtual void GetStencilBuffer(StencilBufferState& state) = 0;
    virtual void GetDepthBuffer(DepthBufferState& state) = 0;
    virtual void GetShading(ShadingState& state) = 0;
    virtual void GetFilling(FillingState& state) = 0;
    virtual void GetFog(FogState& state) = 0;
    virtual void GetCulling(CullingState& state) = 0;
    virtual void GetAlphaTesting(AlphaTestingState& state) = 0;
    virtual void GetAlphaBlending(AlphaBlendingState& state) = 0;
    virtual void GetScissor(ScissorState& state) = 0;
    virtual void GetColorMask(ColorMaskState& state) = 0;

    // Textures, lights and coordinate generation.
    virtual void SetTexture(std::int32_t unit, const Core::SmartPointer<ITexture>& texture) = 0;
    virtual Core::SmartPointer<ITexture> GetTexture(std::int32_t unit) = 0;
    virtual void SetLight(std::int32_t index, const Core::SmartPointer<Light>& light) = 0;
    virtual Core::SmartPointer<Light> GetLight(std::int32_t index) = 0;
    virtual void SetTexGenPlane(const Math::Vector4D& plane) = 0;

    // Geometry: client arrays, primitive kind and draws.
    virtual void SetCurrentColor(const Math::Color& color) = 0;
    virtual Math::Color GetCurrentColor() = 0;
    virtual void SetVertexArray(const float* positions) = 0;
    virtual void SetNormalArray(const float* normals) = 0;
    virtual void SetColorArray(const float* colors) = 0;
    // Colours of four bytes (r, g, b, a; 255 is 1) in place of four floats.
    virtual void SetByteColorArray(const std::uint8_t* colors) = 0;
    virtual void SetSecondaryColorArray(const float* colors) = 0;
    virtual void SetTexCoordArray(std::int32_t unit, const float* coordinates) = 0;
    virtual void SetIndexArray(const std::uint32_t* indices) = 0;
    virtual void SetIndexArray16(const std::uint16_t* indices) = 0;
    virtual void SetPrimitiveType(std::int32_t kind) = 0;
    virtual std::int32_t GetPrimitiveType() = 0;
    virtual void DrawRange(std::int32_t first, std::int32_t last) = 0;
    virtual void Draw(std::int32_t count) = 0;
    virtual void DrawArrays(std::int32_t kind, std::int32_t first, std::int32_t primitiveCount) = 0;
    virtual void DrawIndexed(std::int32_t kind, std::int32_t firstIndex, std::int32_t primitiveCount) = 0;
    virtual void SetVertexBuffer(std::int32_t stream, const Core::SmartPointer<IBuffer>& buffer) = 0;
    virtual void SetIndexBuffer(const Core::SmartPointer<IBuffer>& buffer) = 0;

    // Raster images drawn on top of the frame at the next Present.
    virtual void QueueDrawSurface(const Core::SmartPointer<Surface>& surface, std::int32_t x, std::int32_t y,
                                  std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                                  std::int32_t height, bool flipX, bool flipY) = 0;

    virtual void DrawRect(float x1, float y1, float x2, float y2) = 0;
    virtual void SetLineStipple(bool on) = 0;
    virtual bool GetLineStipple() = 0;
    virtual void SetLineStipplePattern(std::uint16_t pattern) = 0;
    virtual std::uint16_t GetLineStipplePattern() = 0;
    virtual void SetLineStippleFactor(std::int32_t factor) = 0;
    virtual std::int32_t GetLineStippleFactor() = 0;

    // Runs the raster commands and shows the frame; a window that shows its picture
    // scaled (PAL::Window::SetPictureSize) gets it whole at its place, black around it.
    virtual void Present() = 0;

    // Viewport, matrices, projection and clears.
    virtual void SetViewport(const ViewportRect& viewport) = 0;
    virtual ViewportRect GetViewport() = 0;
    virtual void SetWorldMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetWorldMatrix() = 0;
    virtual void SetViewMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetViewMatrix() = 0;
    virtual void SetProjectionMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetProjectionMatrix() = 0;
    virtual void SetTextureMatrix(std::int32_t unit, const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetTextureMatrix(std::int32_t unit) = 0;
    virtual bool Project(Math::Vector3D& out, const Math::Vector3D& in) = 0;
    virtual bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) = 0;
    virtual void ClearColor(const Math::Color& color) = 0;
    virtual void ClearDepth(float depth) = 0;
    virtual void ClearStencil(std::int32_t value) = 0;
    virtual void ClearAll(const Math::Color& color, float depth, std::int32_t stencil) = 0;
    // Reads the back buffer as RGB rows from the bottom up. The caller sizes the vector
    // to hold width x height pixels including the pack alignment of each row.
    virtual void ReadPixels(std::vector<std::uint8_t>& pixels) = 0;

    // Display.
    virtual void SetDisplaySettings(const DisplaySettings& settings) = 0;
    virtual DisplaySettings GetDisplaySettings() = 0;
    virtual Triple GetTriple() = 0;
    virtual void ToggleFullScreen() = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool IsVSync() = 0;
};

// Creates the process's renderer and makes it the current one.
Core::SmartPointer<IRenderer> CreateRenderer(const DisplaySettings& settings);
// The current renderer; null before CreateRenderer.
Core::SmartPointer<IRenderer> GetRenderer();
// True when the current renderer's OpenGL extension list holds the name exactly.
bool HasExtension(const char* name);

} // namespace Renderer
