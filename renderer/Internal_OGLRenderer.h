/*
 * Declares the OpenGL 1.x fixed-function renderer behind IRenderer: a Set and a Get for each
 * render-state class, texture, light, vertex-buffer and matrix slots, client-array drawing, a
 * queue of raster commands, and display, full-screen and vertical-sync control. The renderer keeps
 * its own copy of every state class beside a GLStateRecord of what it has issued to OpenGL.
 * Texture objects tell that record about texture names they bind or delete, through the free
 * ForgetTextureState. Queued surface draws wait in the raster-command queue until Present runs
 * them and then swaps buffers, and a PictureScaler may show the frame scaled before that swap.
 */
#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Math_Color.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Vector4D.h"
#include "renderer/Internal_GLStateRecord.h"
#include "renderer/Internal_PictureScaler.h"
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_ColorMaskState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_DisplayMode.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_DitheringState.h"
#include "renderer/Renderer_ErrorLog.h"
#include "renderer/Renderer_FillingState.h"
#include "renderer/Renderer_FogState.h"
#include "renderer/Renderer_IBuffer.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Light.h"
#include "renderer/Renderer_LightParameters.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_LineState.h"
#include "renderer/Renderer_MaterialState.h"
#include "renderer/Renderer_NormalizeNormalsState.h"
#include "renderer/Renderer_PointState.h"
#include "renderer/Renderer_RasterCommand.h"
#include "renderer/Renderer_RenderingContext.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_ShadingState.h"
#include "renderer/Renderer_StateCodes.h"
#include "renderer/Renderer_StencilBufferState.h"
#include "renderer/Renderer_Surface.h"
#include "renderer/Renderer_TexturingState.h"
#include "renderer/Renderer_TriangleOffsetState.h"
#include "renderer/Renderer_ViewportRect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PAL {
class Window;
}

namespace Renderer {

// Only passed by reference to EnterFullScreen and LeaveFullScreen, so a forward declaration is
// enough here.
class Adapter;

// The OpenGL 1.x fixed-function renderer on the window's rendering context.
class OGLRenderer : public IRenderer {
public:
    // Length of textures_: more texture slots than the eight unit state classes or the
    // kTextureMatrixCount texture matrices.
    static constexpr std::int32_t kTextureUnitSlots = 32;
    static constexpr std::int32_t kTextureMatrixCount = 8;
    // Length of lights_, and so the range of light indices.
    static constexpr std::int32_t kLightCount = 8;
    // Length of vertexBuffers_, one buffer per stream.
    static constexpr std::int32_t kVertexStreamCount = 16;

    explicit OGLRenderer(const DisplaySettings& settings);
    ~OGLRenderer() override;

    // Per the note on the stored states below, a Set is what first issues a state class to OpenGL;
    // until then the stored copy is only the renderer's idea of it.
    void SetMaterial(const Material& state) override;
    void SetNormalizeNormals(const NormalizeNormalsState& state) override;
    void SetLighting(const LightingState& state) override;
    void SetTextureUnit7(const TextureUnit7State& state) override;
    void SetTextureUnit6(const TextureUnit6State& state) override;
    void SetTextureUnit5(const TextureUnit5State& state) override;
    void SetTextureUnit4(const TextureUnit4State& state) override;
    void SetTextureUnit3(const TextureUnit3State& state) override;
    void SetTextureUnit2(const TextureUnit2State& state) override;
    void SetTextureUnit1(const TextureUnit1State& state) override;
    void SetTextureUnit0(const TextureUnit0State& state) override;
    void SetLine(const LineState& state) override;
    void SetPoint(const PointState& state) override;
    void SetDithering(const DitheringState& state) override;
    void SetTriangleOffset(const TriangleOffsetState& state) override;
    void SetStencilBuffer(const StencilBufferState& state) override;
    void SetDepthBuffer(const DepthBufferState& state) override;
    void SetShading(const ShadingState& state) override;
    void SetFilling(const FillingState& state) override;
    void SetFog(const FogState& state) override;
    void SetCulling(const CullingState& state) override;
    void SetAlphaTesting(const AlphaTestingState& state) override;
    void SetAlphaBlending(const AlphaBlendingState& state) override;
    void SetScissor(const ScissorState& state) override;
    void SetColorMask(const ColorMaskState& state) override;

    void GetMaterial(Material& state) override;
    void GetNormalizeNormals(NormalizeNormalsState& state) override;
    void GetLighting(LightingState& state) override;
    void GetTextureUnit7(TextureUnit7State& state) override;
    void GetTextureUnit6(TextureUnit6State& state) override;
    void GetTextureUnit5(TextureUnit5State& state) override;
    void GetTextureUnit4(TextureUnit4State& state) override;
    void GetTextureUnit3(TextureUnit3State& state) override;
    void GetTextureUnit2(TextureUnit2State& state) override;
    void GetTextureUnit1(TextureUnit1State& state) override;
    void GetTextureUnit0(TextureUnit0State& state) override;
    void GetLine(LineState& state) override;
    void GetPoint(PointState& state) override;
    void GetDithering(DitheringState& state) override;
    void GetTriangleOffset(TriangleOffsetState& state) override;
    void GetStencilBuffer(StencilBufferState& state) override;
    void GetDepthBuffer(DepthBufferState& state) override;
    void GetShading(ShadingState& state) override;
    void GetFilling(FillingState& state) override;
    void GetFog(FogState& state) override;
    void GetCulling(CullingState& state) override;
    void GetAlphaTesting(AlphaTestingState& state) override;
    void GetAlphaBlending(AlphaBlendingState& state) override;
    void GetScissor(ScissorState& state) override;
    void GetColorMask(ColorMaskState& state) override;

    // Stored in textures_, which has kTextureUnitSlots entries whatever textureUnitCount_ the
    // driver reports.
    void SetTexture(std::int32_t unit, const Core::SmartPointer<ITexture>& texture) override;
    Core::SmartPointer<ITexture> GetTexture(std::int32_t unit) override;
    // Stored in lights_; ApplyLight expects an index this call has already checked.
    void SetLight(std::int32_t index, const Core::SmartPointer<Light>& light) override;
    Core::SmartPointer<Light> GetLight(std::int32_t index) override;
    // Kept in texGenPlane_.
    void SetTexGenPlane(const Math::Vector4D& plane) override;

    void SetCurrentColor(const Math::Color& color) override;
    Math::Color GetCurrentColor() override;
    // positions_ keeps only this pointer, not the data, so the array must stay alive until the
    // draws that read it.
    void SetVertexArray(const float* positions) override;
    void SetNormalArray(const float* normals) override;
    void SetColorArray(const float* colors) override;
    void SetByteColorArray(const std::uint8_t* colors) override;
    void SetSecondaryColorArray(const float* colors) override;
    void SetTexCoordArray(std::int32_t unit, const float* coordinates) override;
    // Both index setters share indices_; indices16_ records which element width it currently
    // points at.
    void SetIndexArray(const std::uint32_t* indices) override;
    void SetIndexArray16(const std::uint16_t* indices) override;
    // Kept in primitiveKind_, which starts as PrimitiveKind::Triangles.
    void SetPrimitiveType(std::int32_t kind) override;
    std::int32_t GetPrimitiveType() override;
    void DrawRange(std::int32_t first, std::int32_t last) override;
    void Draw(std::int32_t count) override;
    void DrawArrays(std::int32_t kind, std::int32_t first, std::int32_t primitiveCount) override;
    void DrawIndexed(std::int32_t kind, std::int32_t firstIndex, std::int32_t primitiveCount) override;
    // One buffer per stream, up to kVertexStreamCount streams held in vertexBuffers_.
    void SetVertexBuffer(std::int32_t stream, const Core::SmartPointer<IBuffer>& buffer) override;
    void SetIndexBuffer(const Core::SmartPointer<IBuffer>& buffer) override;

    // Unlike DrawSurface, nothing is drawn now: the command waits in rasterCommands_, counted by
    // GetQueuedRasterCommandCount, until Present runs the queue.
    void QueueDrawSurface(const Core::SmartPointer<Surface>& surface, std::int32_t x, std::int32_t y,
                          std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                          bool flipX, bool flipY) override;

    void DrawRect(float x1, float y1, float x2, float y2) override;
    // These three calls only read and write lineStipple_, lineStipplePattern_ and
    // lineStippleFactor_ as far as the fields show; the pattern is 16 bits like glLineStipple's.
    void SetLineStipple(bool on) override;
    bool GetLineStipple() override;
    void SetLineStipplePattern(std::uint16_t pattern) override;
    std::uint16_t GetLineStipplePattern() override;
    void SetLineStippleFactor(std::int32_t factor) override;
    std::int32_t GetLineStippleFactor() override;

    // Runs the queued raster commands, then swaps the window's buffers.
    void Present() override;

    void SetViewport(const ViewportRect& viewport) override;
    // Reads the viewport and depth range back from OpenGL.
    ViewportRect GetViewport() override;
    void SetWorldMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetWorldMatrix() override;
    void SetViewMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetViewMatrix() override;
    void SetProjectionMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetProjectionMatrix() override;
    // textureMatrices_ has kTextureMatrixCount entries, fewer than the texture slots.
    void SetTextureMatrix(std::int32_t unit, const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetTextureMatrix(std::int32_t unit) override;
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) override;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) override;
    void ClearColor(const Math::Color& color) override;
    void ClearDepth(float depth) override;
    void ClearStencil(std::int32_t value) override;
    void ClearAll(const Math::Color& color, float depth, std::int32_t stencil) override;
    void ReadPixels(std::vector<std::uint8_t>& pixels) override;

    // settings_ is what the full-screen mode comes from, per GetFullScreenMode.
    void SetDisplaySettings(const DisplaySettings& settings) override;
    DisplaySettings GetDisplaySettings() override;
    Triple GetTriple() override;
    void ToggleFullScreen() override;
    // The private SetVSync() overload applies the stored flag; swapControlAvailable_ tells whether
    // the driver offers swap control.
    void SetVSync(bool on) override;
    bool IsVSync() override;

    // True when the OpenGL extension list holds exactly this name.
    bool HasExtension(const char* name) const;
    // The three extension lists are returned by reference; HasExtension matches a whole name
    // exactly, never a prefix.
    const std::vector<std::string>& GetGLExtensions() const { return glExtensions_; }
    const std::vector<std::string>& GetGLUExtensions() const { return gluExtensions_; }
    const std::vector<std::string>& GetWGLExtensions() const { return wglExtensions_; }
    bool IsMultitextureAvailable() const { return multitextureAvailable_; }
    std::int32_t GetTextureUnitCount() const { return textureUnitCount_; }
    bool IsSwapControlAvailable() const { return swapControlAvailable_; }
    std::int32_t GetCurrentTextureUnit() const { return currentTextureUnit_; }
    std::size_t GetQueuedRasterCommandCount() const { return rasterCommands_.size(); }

    // Lets tests take the paths of weaker drivers: an extension the driver lists is
    // dropped from the list, and the texture units are cut to a count.
    void RemoveExtension(const char* name);
    // Forces the reported unit count down, so SelectTextureUnit's fallback to unit 0 can be
    // exercised.
    void LimitTextureUnits(std::int32_t count);
    // The texture name was made, bound or deleted outside the renderer.
    void ForgetTexture(std::uint32_t name);

    // Draws the sub-rectangle of a surface at window pixel (x, y), clipped to the
    // viewport and to the surface, mirrored on request.
    void DrawSurface(const Core::SmartPointer<Surface>& surface, std::int32_t x, std::int32_t y,
                     std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                     bool flipX, bool flipY);
    // Public, so the queue can also be run without a buffer swap.
    void ExecuteRasterCommands();

private:
    // One member per unit state type, so each SetTextureUnitN and GetTextureUnitN has a stored
    // copy of its own exact type.
    struct TextureUnitStates {
        TextureUnit0State unit0;
        TextureUnit1State unit1;
        TextureUnit2State unit2;
        TextureUnit3State unit3;
        TextureUnit4State unit4;
        TextureUnit5State unit5;
        TextureUnit6State unit6;
        TextureUnit7State unit7;
    };

    // Uses pictureScaler_, which the note on that field says is made at the first frame the window
    // shows scaled.
    void ShowPictureInPlace(const PAL::Window& window);
    void EnterFullScreenAtStart();
    void EnterFullScreen(Adapter& adapter, PAL::Window& window);
    void LeaveFullScreen(Adapter& adapter, PAL::Window& window);
    // The display settings' size, colour bits and refresh rate.
    DisplayMode GetFullScreenMode() const;
    void CreateContext();
    void InitialiseOpenGL();
    void FillGLExtensions();
    void FillGLUExtensions();
    void FillWGLExtensions();
    void WriteInformationFile() const;
    void DetectCapabilities();
    // Applies the stored vertical-sync flag.
    void SetVSync();

    // Makes the unit current (and selects it in OpenGL) when the driver has it, else unit 0.
    void SelectTextureUnit(std::int32_t unit);
    // One body for all eight SetTextureUnitN calls: the unit index picks the OpenGL unit, current
    // is the stored copy in textureUnits_.
    template <class UnitState>
    void SetTextureUnitState(std::int32_t unit, UnitState& current, const UnitState& state);
    void ApplyTextureUnit(const TexturingState& state);

    // One per light kind; each of them reaches ApplyLight with the same checked index.
    void SetDirectionalLight(std::int32_t index, const Light& light);
    void SetPointLight(std::int32_t index, const Light& light);
    void SetSpotLight(std::int32_t index, const Light& light);
    // Issues the light's OpenGL calls; the index is one SetLight has checked.
    void ApplyLight(std::int32_t index, const LightParameters& parameters);

    // Draws count vertices (or indices) of the primitive kind from number first on.
    void DrawPending(std::int32_t first, std::int32_t count);
    // modelViewMatrix_ is held apart from the world and view matrices it sits beside.
    void LoadModelView();

    DisplaySettings settings_;
    // These defaults describe a driver with a single texture unit, no multitexture and no swap
    // control.
    bool multitextureAvailable_ = false;
    std::int32_t textureUnitCount_ = 1;
    bool swapControlAvailable_ = false;
    // Shared ownership: a texture set on a unit stays alive at least while it is in its slot.
    std::array<Core::SmartPointer<ITexture>, kTextureUnitSlots> textures_;
    Math::Matrix4x4 worldMatrix_;
    Math::Matrix4x4 viewMatrix_;
    Math::Matrix4x4 modelViewMatrix_;
    Math::Matrix4x4 projectionMatrix_;
    std::array<Math::Matrix4x4, kTextureMatrixCount> textureMatrices_;
    ViewportRect viewport_;
    // Which unit SelectTextureUnit last made current; it is 0 whenever the asked-for unit is
    // beyond the driver's count.
    std::int32_t currentTextureUnit_ = 0;
    std::array<Core::SmartPointer<IBuffer>, kVertexStreamCount> vertexBuffers_;
    Core::SmartPointer<IBuffer> indexBuffer_;
    // Borrowed pointers, never owned or freed here.
    const float* positions_ = nullptr;
    const void* indices_ = nullptr;
    bool indices16_ = false;
    std::int32_t primitiveKind_ = PrimitiveKind::Triangles;
    // Opaque black until SetCurrentColor.
    Math::Color currentColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Core::SmartPointer<Material> material_;
    std::array<Core::SmartPointer<Light>, kLightCount> lights_;
    // Filled by QueueDrawSurface and emptied by running the queue; commands are held by shared
    // pointer.
    std::vector<Core::SmartPointer<RasterCommand>> rasterCommands_;
    Math::Vector4D texGenPlane_;

    // The renderer's idea of the current state of every class; not issued to OpenGL
    // until the first matching Set.
    ColorMaskState colorMask_;
    ScissorState scissor_;
    AlphaBlendingState alphaBlending_;
    AlphaTestingState alphaTesting_;
    CullingState culling_;
    FogState fog_;
    FillingState filling_;
    ShadingState shading_;
    DepthBufferState depthBuffer_;
    StencilBufferState stencilBuffer_;
    TriangleOffsetState triangleOffset_;
    DitheringState dithering_;
    PointState point_;
    LineState line_;
    TextureUnitStates textureUnits_;
    LightingState lighting_;
    NormalizeNormalsState normalizeNormals_;

    std::int32_t savedWindowX_ = 0;
    std::int32_t savedWindowY_ = 0;
    bool lineStipple_ = false;
    // Used with lineStippleFactor_ 1 until the Set calls change them.
    std::uint16_t lineStipplePattern_ = 0xAAAA;
    std::int32_t lineStippleFactor_ = 1;
    std::vector<std::string> glExtensions_;
    std::vector<std::string> gluExtensions_;
    std::vector<std::string> wglExtensions_;
    // Declared before pictureScaler_, so the language destroys it after the scaler; PictureScaler
    // needs its context current when it is destroyed, so these two must keep this order.
    Core::SmartPointer<RenderingContext> context_;
    // Made at the first frame the window shows scaled; goes before the context.
    std::unique_ptr<PictureScaler> pictureScaler_;
    ErrorLog errorLog_;
    // Record of issued OpenGL state; ForgetTexture and ForgetTextureState bring it up to date when
    // a texture name is bound or deleted elsewhere, as TextureOGL does after every upload and
    // delete.
    GLStateRecord glState_;
};

// Tells the current renderer's record that the texture name was made or deleted
// outside it (the texture objects upload and delete their own names).
void ForgetTextureState(std::uint32_t name);

} // namespace Renderer
