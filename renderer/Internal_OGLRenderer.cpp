/*
 * Implements the engine's renderer on fixed-function OpenGL, with a process-wide pointer to the
 * last renderer created so that free functions can reach it. The constructor runs a fixed order:
 * texture cache, full-screen switch, context, extension lists, optional diagnostics file,
 * capability checks, swap interval, then default GL state. Each render-state setter stores a copy
 * of its state for the matching getter, then pushes it to GL, mostly through glState_, with engine
 * codes turned into GL enums by OGLCodes. Drawing reads the arrays, index pointers and buffers set
 * beforehand, and queued raster commands run in Present just before the buffer swap.
 */
#include "renderer/Internal_OGLRenderer.h"

#include "pal/PAL_GLContext.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLCodes.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "renderer/Renderer_Diagnostics.h"
#include "renderer/Renderer_DirectionalLight.h"
#include "renderer/Renderer_DrawSurfaceCommand.h"
#include "renderer/Renderer_ExtensionEntryPoints.h"
#include "renderer/Renderer_OpenGLExtensions.h"
#include "renderer/Renderer_PixelFormat.h"
#include "renderer/Renderer_PointLight.h"
#include "renderer/Renderer_SpotLight.h"
#include "renderer/Renderer_TextureManager.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>

namespace Renderer {

namespace {

// The renderer CreateRenderer made last; it holds no reference.
OGLRenderer* currentRenderer = nullptr;

// DetectCapabilities treats multitexturing as present only when this name is in the GL extension
// list and the glActiveTextureARB entry point was also found.
constexpr const char* kMultitextureExtension = "GL_ARB_multitexture";

using ColorArray = std::array<GLfloat, 4>;

// Gives GL the float[4] that glMaterialfv, glLightfv and glFogfv expect; the temporary array lives
// until the end of the full expression, so calling .data() on it inside the GL call is valid.
ColorArray ToArray(const Math::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

// Unbinds the buffer in the slot before replacing it, then binds the new one. A null buffer leaves
// the slot empty with nothing bound, and passing the buffer already held unbinds it and binds it
// again.
void ReplaceBuffer(Core::SmartPointer<IBuffer>& slot, const Core::SmartPointer<IBuffer>& buffer)
{
    if (slot) {
        slot->Unbind();
    }
    slot = buffer;
    if (slot) {
        slot->Bind();
    }
}

// GLU takes double matrices; the 16 floats are copied in the same element order glLoadMatrixf
// receives in InitialiseOpenGL, with no transpose.
std::array<GLdouble, 16> ToDoubles(const Math::Matrix4x4& matrix)
{
    std::array<GLdouble, 16> values{};
    std::copy(std::begin(matrix.m), std::end(matrix.m), values.begin());
    return values;
}

// glGetString and gluGetString return null on error, so an empty string stands in to keep the
// fprintf calls supplied with a valid string.
const char* ToText(const GLubyte* text)
{
    return text == nullptr ? "" : reinterpret_cast<const char*>(text);
}

// Writes the heading, a line of dashes as long as the heading, one name per line, then a blank
// line; "GL Extensions" (13 characters) gets 13 dashes.
void WriteNames(std::FILE* file, const char* heading, const std::vector<std::string>& names)
{
    std::fprintf(file, "%s\n%s\n", heading, std::string(std::char_traits<char>::length(heading), '-').c_str());
    for (const std::string& name : names) {
        std::fprintf(file, "%s\n", name.c_str());
    }
    std::fprintf(file, "\n");
}

// Same layout as WriteNames, but with a single value under the heading.
void WriteValue(std::FILE* file, const char* heading, const char* value)
{
    std::fprintf(file, "%s\n%s\n%s\n\n", heading, std::string(std::char_traits<char>::length(heading), '-').c_str(),
                 value);
}

// gluProject or gluUnProject: maps a point with the matrices and viewport given.
using PointMapping = GLint (*)(GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*, const GLint*,
                               GLdouble*, GLdouble*, GLdouble*);

// Maps a point through the matrices and the viewport; false (out untouched) when GLU fails.
bool MapPoint(PointMapping mapping, const Math::Matrix4x4& modelViewMatrix, const Math::Matrix4x4& projectionMatrix,
              const ViewportRect& viewportRect, Math::Vector3D& out, const Math::Vector3D& in)
{
    const std::array<GLdouble, 16> modelView = ToDoubles(modelViewMatrix);
    const std::array<GLdouble, 16> projection = ToDoubles(projectionMatrix);
    // The viewport is passed as x, y, width and height only; the stored depth range does not take
    // part in the mapping.
    const std::array<GLint, 4> viewport{viewportRect.x, viewportRect.y, viewportRect.width, viewportRect.height};
    std::array<GLdouble, 3> mapped{};
    // GLU reports success as GL_TRUE; on any other result out keeps its previous value.
    if (mapping(in.x, in.y, in.z, modelView.data(), projection.data(), viewport.data(), &mapped[0], &mapped[1],
                &mapped[2]) != GL_TRUE) {
        return false;
    }
    out = {static_cast<float>(mapped[0]), static_cast<float>(mapped[1]), static_cast<float>(mapped[2])};
    return true;
}

// Draws count indices from number first on of an index array of 32-bit (wide) or 16-bit entries.
void DrawElements(GLenum mode, std::int32_t count, const void* indices, bool wide, std::int32_t first)
{
    // The offset is counted in index entries, not bytes: first 10 with 16-bit entries starts 20
    // bytes into the array, and with 32-bit entries 40 bytes in.
    const std::size_t indexBytes = wide ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    glDrawElements(mode, count, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   static_cast<const std::uint8_t*>(indices) + static_cast<std::size_t>(first) * indexBytes);
}

// (first, last) of the part of [start, start + length) inside [0, limit).
struct Span {
    std::int32_t first;
    std::int32_t last;
    // Can be zero or negative when the span lies wholly outside the range, so callers test
    // Length() <= 0 before drawing.
    std::int32_t Length() const { return last - first; }
};

// Example: start -3, length 10, limit 5 gives {0, 5}, length 5; start 8, length 4, limit 5 gives
// {8, 5}, length -3.
Span ClipSpan(std::int32_t start, std::int32_t length, std::int32_t limit)
{
    return {std::max(start, 0), std::min(start + length, limit)};
}

} // namespace

// Records the new renderer as current before returning; any renderer made earlier stays alive but
// is no longer reached by the free functions below.
Core::SmartPointer<IRenderer> CreateRenderer(const DisplaySettings& settings)
{
    currentRenderer = new (__FILE__, __LINE__) OGLRenderer(settings);
    return Core::SmartPointer<IRenderer>(currentRenderer);
}

// Wraps the same raw pointer again; this is null when no renderer exists or after the current one
// was destroyed, since its destructor clears the pointer.
Core::SmartPointer<IRenderer> GetRenderer()
{
    return Core::SmartPointer<IRenderer>(currentRenderer);
}

// False with no current renderer; otherwise it checks only that renderer's GL extension list.
bool HasExtension(const char* name)
{
    return currentRenderer != nullptr && currentRenderer->HasExtension(name);
}

// Does nothing when no renderer is current.
void ForgetTextureState(std::uint32_t name)
{
    if (currentRenderer != nullptr) {
        currentRenderer->ForgetTexture(name);
    }
}

// Construction and destruction.

OGLRenderer::OGLRenderer(const DisplaySettings& settings)
    : settings_(settings),
      viewport_{0, 0, settings.width, settings.height, 0.0f, 1.0f},
      material_(new (__FILE__, __LINE__) Material({0.2f, 0.2f, 0.2f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f},
                                                   Math::Color(), Math::Color(), 0.0f)),
      fog_(FogMode::Linear, Math::kWhite, 0.0f, 100.0f, 0.0f, false)
{
    // Before the new context is current: the old cache's holders free their textures
    // in the context that made them.
    CreateTextureManager();
    // Full screen is entered before the context exists, and the context must be current before the
    // extension lists are filled because glGetString reads from it.
    EnterFullScreenAtStart();
    CreateContext();
    FillGLExtensions();
    FillGLUExtensions();
    FillWGLExtensions();
    // The diagnostics file lists the extension vectors, so it has to follow the three Fill calls.
    if (DiagnosticsEnabled) {
        WriteInformationFile();
    }
    // DetectCapabilities looks names up in glExtensions_, and SetVSync depends on the
    // swapControlAvailable_ it sets, hence this order.
    DetectCapabilities();
    SetVSync();
    // Runs last, when the texture unit count is known, because SetTextureMatrix selects a unit
    // through it.
    InitialiseOpenGL();
}

OGLRenderer::~OGLRenderer()
{
    // A renderer that another has replaced leaves the process-wide cache and pointer alone.
    const bool current = currentRenderer == this;
    if (current) {
        DestroyTextureManager();
    }
    // The picture scaler and the context are released before the display leaves full screen.
    pictureScaler_.reset();
    context_ = nullptr;
    const Core::SmartPointer<Adapter> adapter = GetAdapter();
    // The display mode is put back only when the settings still say full screen and both an
    // adapter and a window exist.
    if (settings_.fullScreen && adapter && settings_.window != nullptr) {
        adapter->SetFullScreen(false, *settings_.window);
    }
    if (current) {
        currentRenderer = nullptr;
    }
}

// Leaves fullScreen false when there is no adapter or window. Otherwise the flag takes whatever
// the adapter reports after the attempt, so a mode that fails TestFullScreenMode normally ends up
// as false.
void OGLRenderer::EnterFullScreenAtStart()
{
    if (!settings_.fullScreen) {
        return;
    }
    const Core::SmartPointer<Adapter> adapter = GetAdapter();
    if (!adapter || settings_.window == nullptr) {
        settings_.fullScreen = false;
        return;
    }
    adapter->SetFullScreenMode(GetFullScreenMode());
    if (adapter->TestFullScreenMode()) {
        adapter->SetFullScreen(true, *settings_.window);
    }
    settings_.fullScreen = adapter->IsFullScreen();
}

// The requested mode is made from the settings' width, height, colour depth and refresh rate.
DisplayMode OGLRenderer::GetFullScreenMode() const
{
    return {static_cast<std::uint32_t>(settings_.width), static_cast<std::uint32_t>(settings_.height),
            static_cast<std::uint32_t>(settings_.colorBits), static_cast<std::uint32_t>(settings_.refreshRate)};
}

void OGLRenderer::CreateContext()
{
    // With no window no context is created and context_ is left unset.
    if (settings_.window == nullptr) {
        return;
    }
    PixelFormat request;
    request.colorBits = settings_.colorBits;
    request.depthBits = settings_.depthBits;
    request.stencilBits = settings_.stencilBits;
    request.samples = settings_.multisampleCount;
    // Sample buffers are requested for any non-zero multisample count, for example 4 samples with
    // sampleBuffers true; 0 asks for none.
    request.sampleBuffers = settings_.multisampleCount != 0;
    request.swapMethod = PixelFormat::SWAP_EXCHANGE;
    const Core::SmartPointer<Adapter> adapter = GetAdapter();
    // Pixel format 0 is passed when there is no adapter to choose one.
    settings_.window->SetPixelFormat(adapter ? adapter->GetPixelFormat(request) : 0);
    context_ = new (__FILE__, __LINE__) RenderingContext(*settings_.window);
    context_->MakeCurrent();
}

void OGLRenderer::FillGLExtensions()
{
    // Clearing first means a repeated call replaces the list rather than adding a second copy of
    // each name.
    glExtensions_.clear();
    SplitExtensionNames(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), glExtensions_);
}

void OGLRenderer::FillGLUExtensions()
{
    gluExtensions_.clear();
    SplitExtensionNames(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)), gluExtensions_);
}

void OGLRenderer::FillWGLExtensions()
{
    wglExtensions_.clear();
    SplitExtensionNames(PAL::GetPlatformGLExtensions(), wglExtensions_);
}

void OGLRenderer::WriteInformationFile() const
{
    // The strings are read before the file is opened; if the file cannot be opened, nothing is
    // written and no error is reported.
    const char* vendor = ToText(glGetString(GL_VENDOR));
    const char* renderer = ToText(glGetString(GL_RENDERER));
    const char* version = ToText(glGetString(GL_VERSION));
    const char* gluVersion = ToText(gluGetString(GLU_VERSION));
    std::FILE* file = std::fopen(GetDiagnosticFilePath("OpenGL Information.txt").c_str(), "w");
    if (file == nullptr) {
        return;
    }
    WriteValue(file, "Vendor", vendor);
    WriteValue(file, "Renderer", renderer);
    WriteValue(file, "OpenGL Version", version);
    WriteNames(file, "GL Extensions", glExtensions_);
    WriteValue(file, "GLU Version", gluVersion);
    WriteNames(file, "GLU Extensions", gluExtensions_);
    WriteNames(file, "WGL Extensions", wglExtensions_);
    std::fclose(file);
}

void OGLRenderer::DetectCapabilities()
{
    // Needs both the extension name and the resolved entry point; either one missing leaves a
    // single texture unit.
    multitextureAvailable_ =
        HasExtension(kMultitextureExtension) && GetExtensionEntryPoints().glActiveTextureARB != nullptr;
    textureUnitCount_ = 1;
    if (multitextureAvailable_) {
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        // The reported count is kept within [1, kTextureUnitSlots]: a driver reporting 32 units
        // with 8 slots gives 8, and one reporting 0 gives 1.
        textureUnitCount_ = std::clamp<std::int32_t>(units, 1, kTextureUnitSlots);
    }
    swapControlAvailable_ = PAL::IsGLSwapControlAvailable();
}

void OGLRenderer::InitialiseOpenGL()
{
    // Lights both sides of polygons and adds specular after texturing.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    const Math::Matrix4x4 identity;
    // Setting world and view to identity also loads an identity modelview matrix through
    // LoadModelView.
    SetWorldMatrix(identity);
    SetViewMatrix(identity);
    glMatrixMode(GL_PROJECTION);
    // The projection is loaded from the member's current value directly with glLoadMatrixf, not
    // through glState_.
    glLoadMatrixf(projectionMatrix_.m);
    SetTextureMatrix(0, identity);
    // Covers the whole window with a depth range of 0 to 1, and also sets viewport_ for Project
    // and DrawSurface.
    SetViewport({0, 0, settings_.width, settings_.height, 0.0f, 1.0f});
}

bool OGLRenderer::HasExtension(const char* name) const
{
    // Only the GL list is searched, not the GLU or WGL lists, and a name must match in full.
    return std::find(glExtensions_.begin(), glExtensions_.end(), name) != glExtensions_.end();
}

void OGLRenderer::RemoveExtension(const char* name)
{
    // Removes every copy, so later HasExtension checks, including the free HasExtension, report
    // the extension as absent.
    glExtensions_.erase(std::remove(glExtensions_.begin(), glExtensions_.end(), name), glExtensions_.end());
}

void OGLRenderer::ForgetTexture(std::uint32_t name)
{
    glState_.ForgetTexture(name);
}

void OGLRenderer::LimitTextureUnits(std::int32_t count)
{
    // Can only lower the count, never raise it, and never takes it below 1: with 4 units, asking
    // for 10 keeps 4 and asking for 0 gives 1.
    textureUnitCount_ = std::clamp(count, 1, textureUnitCount_);
}

// Render states.

void OGLRenderer::SetMaterial(const Material& state)
{
    // The copy feeds GetMaterial; the GL values below are set for front and back faces together.
    material_->AssignValues(state);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ToArray(state.ambient).data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, ToArray(state.diffuse).data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, ToArray(state.specular).data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, ToArray(state.emission).data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, state.shininess);
}

void OGLRenderer::SetNormalizeNormals(const NormalizeNormalsState& state)
{
    normalizeNormals_.AssignValues(state);
    glState_.Enable(GL_NORMALIZE, state.normalizeOn);
}

void OGLRenderer::SetLighting(const LightingState& state)
{
    lighting_.AssignValues(state);
    glState_.Enable(GL_LIGHTING, state.lightingOn);
    // The local-viewer flag and global ambient are sent whether or not lighting is on.
    glState_.LightModel(state.localViewer, state.globalAmbient);
}

void OGLRenderer::SetTextureUnit7(const TextureUnit7State& state)
{
    // All eight unit setters share SetTextureUnitState and differ only in the unit number and the
    // stored copy they update.
    SetTextureUnitState(7, textureUnits_.unit7, state);
}

void OGLRenderer::SetTextureUnit6(const TextureUnit6State& state)
{
    SetTextureUnitState(6, textureUnits_.unit6, state);
}

void OGLRenderer::SetTextureUnit5(const TextureUnit5State& state)
{
    SetTextureUnitState(5, textureUnits_.unit5, state);
}

void OGLRenderer::SetTextureUnit4(const TextureUnit4State& state)
{
    SetTextureUnitState(4, textureUnits_.unit4, state);
}

void OGLRenderer::SetTextureUnit3(const TextureUnit3State& state)
{
    SetTextureUnitState(3, textureUnits_.unit3, state);
}

void OGLRenderer::SetTextureUnit2(const TextureUnit2State& state)
{
    SetTextureUnitState(2, textureUnits_.unit2, state);
}

void OGLRenderer::SetTextureUnit1(const TextureUnit1State& state)
{
    SetTextureUnitState(1, textureUnits_.unit1, state);
}

void OGLRenderer::SetTextureUnit0(const TextureUnit0State& state)
{
    SetTextureUnitState(0, textureUnits_.unit0, state);
}

void OGLRenderer::SetLine(const LineState& state)
{
    line_.AssignValues(state);
    glLineWidth(state.width);
}

void OGLRenderer::SetPoint(const PointState& state)
{
    point_.AssignValues(state);
    glPointSize(state.size);
}

void OGLRenderer::SetDithering(const DitheringState& state)
{
    dithering_.AssignValues(state);
    glState_.Enable(GL_DITHER, state.ditheringOn);
}

void OGLRenderer::SetTriangleOffset(const TriangleOffsetState& state)
{
    triangleOffset_.AssignValues(state);
    glState_.Enable(GL_POLYGON_OFFSET_FILL, state.offsetOn);
    // The factor and units are sent even when the offset is off, so they are already in place when
    // it is switched on.
    glPolygonOffset(state.factor, state.units);
}

void OGLRenderer::SetStencilBuffer(const StencilBufferState& state)
{
    stencilBuffer_.AssignValues(state);
    glState_.Enable(GL_STENCIL_TEST, state.testOn);
    glStencilMask(state.writeMask);
    // Unknown compare codes become GL_NEVER and unknown operations GL_KEEP, as set out in
    // OGLCodes.
    glStencilFunc(OGLCodes::Compare(state.compare), state.reference, state.compareMask);
    glStencilOp(OGLCodes::StencilOperation(state.failOperation), OGLCodes::StencilOperation(state.depthFailOperation),
                OGLCodes::StencilOperation(state.passOperation));
}

void OGLRenderer::SetDepthBuffer(const DepthBufferState& state)
{
    depthBuffer_.AssignValues(state);
    glState_.Enable(GL_DEPTH_TEST, state.testOn);
    glState_.DepthMask(state.writeOn);
    // With testing off, the write mask and compare function still take effect in GL's state for
    // later use.
    glState_.DepthFunc(OGLCodes::Compare(state.compare));
}

void OGLRenderer::SetShading(const ShadingState& state)
{
    shading_.AssignValues(state);
    glState_.ShadeModel(OGLCodes::ShadeMode(state.mode));
}

void OGLRenderer::SetFilling(const FillingState& state)
{
    filling_.AssignValues(state);
    glState_.PolygonMode(OGLCodes::FillMode(state.mode));
}

void OGLRenderer::SetFog(const FogState& state)
{
    fog_.AssignValues(state);
    glState_.Enable(GL_FOG, state.fogOn);
    // GL wants the mode enum as an integer; an unknown mode code becomes GL_EXP2.
    glFogi(GL_FOG_MODE, static_cast<GLint>(OGLCodes::FogMode(state.mode)));
    // Colour, density, start and end are all sent each time, whichever mode is chosen.
    glFogfv(GL_FOG_COLOR, ToArray(state.color).data());
    glFogf(GL_FOG_DENSITY, state.density);
    glFogf(GL_FOG_START, state.start);
    glFogf(GL_FOG_END, state.end);
}

void OGLRenderer::SetCulling(const CullingState& state)
{
    culling_.AssignValues(state);
    glState_.Enable(GL_CULL_FACE, state.cullingOn);
    // Any non-zero face code culls front faces; zero takes the other entry of OGLCodes::CullFace.
    glState_.CullFace(OGLCodes::CullFace(state.face));
}

void OGLRenderer::SetAlphaTesting(const AlphaTestingState& state)
{
    alphaTesting_.AssignValues(state);
    glState_.Enable(GL_ALPHA_TEST, state.testOn);
    glState_.AlphaFunc(OGLCodes::Compare(state.compare), state.reference);
}

void OGLRenderer::SetAlphaBlending(const AlphaBlendingState& state)
{
    alphaBlending_.AssignValues(state);
    glState_.Enable(GL_BLEND, state.blendingOn);
    // Unknown factor codes become GL_ZERO.
    glState_.BlendFunc(OGLCodes::BlendFactor(state.sourceFactor), OGLCodes::BlendFactor(state.destinationFactor));
}

void OGLRenderer::SetScissor(const ScissorState& state)
{
    scissor_.AssignValues(state);
    glState_.Enable(GL_SCISSOR_TEST, state.scissorOn);
    // The rectangle is sent even when scissoring is off.
    glScissor(state.x, state.y, state.width, state.height);
}

void OGLRenderer::SetColorMask(const ColorMaskState& state)
{
    colorMask_.AssignValues(state);
    glState_.ColorMask(state.red, state.green, state.blue, state.alpha);
}

// Every getter below returns the copy stored by its setter, not a value read back from GL.
void OGLRenderer::GetMaterial(Material& state)
{
    state.AssignValues(*material_);
}

void OGLRenderer::GetNormalizeNormals(NormalizeNormalsState& state)
{
    state.AssignValues(normalizeNormals_);
}

void OGLRenderer::GetLighting(LightingState& state)
{
    state.AssignValues(lighting_);
}

void OGLRenderer::GetTextureUnit7(TextureUnit7State& state)
{
    state.AssignValues(textureUnits_.unit7);
}

void OGLRenderer::GetTextureUnit6(TextureUnit6State& state)
{
    state.AssignValues(textureUnits_.unit6);
}

void OGLRenderer::GetTextureUnit5(TextureUnit5State& state)
{
    state.AssignValues(textureUnits_.unit5);
}

void OGLRenderer::GetTextureUnit4(TextureUnit4State& state)
{
    state.AssignValues(textureUnits_.unit4);
}

void OGLRenderer::GetTextureUnit3(TextureUnit3State& state)
{
    state.AssignValues(textureUnits_.unit3);
}

void OGLRenderer::GetTextureUnit2(TextureUnit2State& state)
{
    state.AssignValues(textureUnits_.unit2);
}

void OGLRenderer::GetTextureUnit1(TextureUnit1State& state)
{
    state.AssignValues(textureUnits_.unit1);
}

void OGLRenderer::GetTextureUnit0(TextureUnit0State& state)
{
    state.AssignValues(textureUnits_.unit0);
}

void OGLRenderer::GetLine(LineState& state)
{
    state.AssignValues(line_);
}

void OGLRenderer::GetPoint(PointState& state)
{
    state.AssignValues(point_);
}

void OGLRenderer::GetDithering(DitheringState& state)
{
    state.AssignValues(dithering_);
}

void OGLRenderer::GetTriangleOffset(TriangleOffsetState& state)
{
    state.AssignValues(triangleOffset_);
}

void OGLRenderer::GetStencilBuffer(StencilBufferState& state)
{
    state.AssignValues(stencilBuffer_);
}

void OGLRenderer::GetDepthBuffer(DepthBufferState& state)
{
    state.AssignValues(depthBuffer_);
}

void OGLRenderer::GetShading(ShadingState& state)
{
    state.AssignValues(shading_);
}

void OGLRenderer::GetFilling(FillingState& state)
{
    state.AssignValues(filling_);
}

void OGLRenderer::GetFog(FogState& state)
{
    state.AssignValues(fog_);
}

void OGLRenderer::GetCulling(CullingState& state)
{
    state.AssignValues(culling_);
}

void OGLRenderer::GetAlphaTesting(AlphaTestingState& state)
{
    state.AssignValues(alphaTesting_);
}

void OGLRenderer::GetAlphaBlending(AlphaBlendingState& state)
{
    state.AssignValues(alphaBlending_);
}

void OGLRenderer::GetScissor(ScissorState& state)
{
    state.AssignValues(scissor_);
}

void OGLRenderer::GetColorMask(ColorMaskState& state)
{
    state.AssignValues(colorMask_);
}

// Texture units.

void OGLRenderer::SelectTextureUnit(std::int32_t unit)
{
    // The unit is used only when multitexturing exists and the unit is below both the detected
    // count and the slot count. Otherwise currentTextureUnit_ becomes 0 and the GL active unit is
    // not changed.
    if (multitextureAvailable_ && unit >= 0 && unit < textureUnitCount_ && unit < kTextureUnitSlots) {
        currentTextureUnit_ = unit;
        glState_.ActiveTexture(unit, GetExtensionEntryPoints().glActiveTextureARB);
    } else {
        currentTextureUnit_ = 0;
    }
}

template <class UnitState>
void OGLRenderer::SetTextureUnitState(std::int32_t unit, UnitState& current, const UnitState& state)
{
    // The state is stored first; the unit must be selected before ApplyTextureUnit, because that
    // reads currentTextureUnit_ to find the texture.
    current.AssignValues(state);
    SelectTextureUnit(unit);
    ApplyTextureUnit(state);
}

void OGLRenderer::ApplyTextureUnit(const TexturingState& state)
{
    // With no texture on the unit nothing reaches GL. SetTexture does not reapply the stored
    // state, so a texture bound later gets these settings only when the unit's state is set again.
    const Core::SmartPointer<ITexture>& texture = textures_[static_cast<std::size_t>(currentTextureUnit_)];
    if (!texture) {
        return;
    }
    const GLenum target = state.oneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    // The filter choice depends on whether the texture has mipmaps; an unknown filter code gives
    // nearest either way.
    const OGLCodes::TextureFilters filters = OGLCodes::TextureFilter(state.filter, texture->IsMipmapped());
    glState_.Enable(target, state.enabled);
    glState_.TexParameter(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filters.magnification));
    glState_.TexParameter(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filters.minification));
    glState_.TexEnvMode(static_cast<GLint>(OGLCodes::TextureEnvironment(state.environmentMode)));
    glState_.TexParameter(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(OGLCodes::TextureWrap(state.wrapS)));
    // A 1D texture has no T coordinate, so only S wrapping is set.
    if (!state.oneDimensional) {
        glState_.TexParameter(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(OGLCodes::TextureWrap(state.wrapT)));
    }

    static constexpr std::array<GLenum, 4> kCoordinates{GL_S, GL_T, GL_R, GL_Q};
    static constexpr std::array<GLenum, 4> kGenerators{GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                                       GL_TEXTURE_GEN_Q};
    // Generation is switched on or off for S alone on 1D textures and for S, T, R and Q on 2D
    // textures.
    const std::size_t generated = state.oneDimensional ? 1 : 4;
    for (std::size_t index = 0; index < generated; ++index) {
        glState_.Enable(kGenerators[index], state.coordinateGeneration);
    }
    if (!state.coordinateGeneration) {
        return;
    }
    // 1D textures take S from the object-space plane held in texGenPlane_.
    if (state.oneDimensional) {
        const std::array<GLfloat, 4> plane{texGenPlane_.x, texGenPlane_.y, texGenPlane_.z, texGenPlane_.w};
        glTexGenfv(GL_S, GL_OBJECT_PLANE, plane.data());
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        return;
    }
    // Each eye plane has a single 1: S uses (1,0,0,0), T (0,1,0,0), R (0,0,1,0) and Q (0,0,0,1),
    // so the generated coordinates equal the eye-space position. GL transforms eye planes by the
    // modelview matrix current when glTexGenfv is called.
    for (std::size_t index = 0; index < kCoordinates.size(); ++index) {
        std::array<GLfloat, 4> plane{};
        plane[index] = 1.0f;
        glTexGenfv(kCoordinates[index], GL_EYE_PLANE, plane.data());
    }
    for (const GLenum coordinate : kCoordinates) {
        glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    }
}

void OGLRenderer::SetTexture(std::int32_t unit, const Core::SmartPointer<ITexture>& texture)
{
    // Units outside the slot range are ignored.
    if (unit < 0 || unit >= kTextureUnitSlots) {
        return;
    }
    SelectTextureUnit(unit);
    Core::SmartPointer<ITexture>& bound = textures_[static_cast<std::size_t>(unit)];
    bound = texture;
    if (bound) {
        // A texture whose GetType() is 1 goes to GL_TEXTURE_2D and any other type to
        // GL_TEXTURE_1D.
        glState_.BindTexture(bound->GetType() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_1D, bound->GetID());
    } else {
        // A null texture clears both targets, since either one may have been bound before.
        glState_.BindTexture(GL_TEXTURE_1D, 0);
        glState_.BindTexture(GL_TEXTURE_2D, 0);
    }
}

Core::SmartPointer<ITexture> OGLRenderer::GetTexture(std::int32_t unit)
{
    if (unit < 0 || unit >= kTextureUnitSlots) {
        return {};
    }
    return textures_[static_cast<std::size_t>(unit)];
}

// Only read when a 1D unit's state is applied with generation on, so it must be set before the
// SetTextureUnitN call that should use it.
void OGLRenderer::SetTexGenPlane(const Math::Vector4D& plane)
{
    texGenPlane_ = plane;
}

// Lights.

void OGLRenderer::SetLight(std::int32_t index, const Core::SmartPointer<Light>& light)
{
    // Indices outside [0, kLightCount) are ignored, which also keeps GL_LIGHT0 + index valid in
    // ApplyLight.
    if (index < 0 || index >= kLightCount) {
        return;
    }
    lights_[static_cast<std::size_t>(index)] = light;
    if (!light) {
        // A null light is applied as a default-constructed LightParameters.
        static const LightParameters kSwitchedOff;
        ApplyLight(index, kSwitchedOff);
    } else if (dynamic_cast<const DirectionalLight*>(light.Get()) != nullptr) {
        SetDirectionalLight(index, *light);
    } else if (dynamic_cast<const PointLight*>(light.Get()) != nullptr) {
        SetPointLight(index, *light);
    } else if (dynamic_cast<const SpotLight*>(light.Get()) != nullptr) {
        // A light of none of these three types is stored, so GetLight returns it, but nothing is
        // sent to GL.
        SetSpotLight(index, *light);
    }
}

Core::SmartPointer<Light> OGLRenderer::GetLight(std::int32_t index)
{
    if (index < 0 || index >= kLightCount) {
        return {};
    }
    return lights_[static_cast<std::size_t>(index)];
}

namespace {

LightParameters CommonLightParameters(const Light& light, std::int32_t kind)
{
    LightParameters parameters;
    parameters.kind = kind;
    parameters.ambient = light.ambient;
    parameters.diffuse = light.diffuse;
    parameters.specular = light.specular;
    parameters.enabled = light.enabled;
    return parameters;
}

} // namespace

void OGLRenderer::SetDirectionalLight(std::int32_t index, const Light& light)
{
    LightParameters parameters = CommonLightParameters(light, LightParameters::Directional);
    // A directional light's vector field is used as its direction.
    parameters.direction = light.vector;
    ApplyLight(index, parameters);
}

void OGLRenderer::SetPointLight(std::int32_t index, const Light& light)
{
    // SetLight calls this only after dynamic_cast has found a PointLight.
    const auto& point = static_cast<const PointLight&>(light);
    LightParameters parameters = CommonLightParameters(light, LightParameters::Point);
    parameters.position = point.vector;
    parameters.constantAttenuation = point.constantAttenuation;
    parameters.linearAttenuation = point.linearAttenuation;
    parameters.quadraticAttenuation = point.quadraticAttenuation;
    ApplyLight(index, parameters);
}

void OGLRenderer::SetSpotLight(std::int32_t index, const Light& light)
{
    // SetLight calls this only after dynamic_cast has found a SpotLight.
    const auto& spot = static_cast<const SpotLight&>(light);
    LightParameters parameters = CommonLightParameters(light, LightParameters::Spot);
    parameters.position = spot.vector;
    parameters.direction = spot.direction;
    parameters.exponent = spot.exponent;
    parameters.cutoff = spot.cutoff;
    parameters.constantAttenuation = spot.constantAttenuation;
    parameters.linearAttenuation = spot.linearAttenuation;
    parameters.quadraticAttenuation = spot.quadraticAttenuation;
    ApplyLight(index, parameters);
}

void OGLRenderer::ApplyLight(std::int32_t index, const LightParameters& parameters)
{
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
    glState_.Enable(light, parameters.enabled);
    glLightfv(light, GL_AMBIENT, ToArray(parameters.ambient).data());
    glLightfv(light, GL_DIFFUSE, ToArray(parameters.diffuse).data());
    glLightfv(light, GL_SPECULAR, ToArray(parameters.specular).data());
    if (parameters.kind == LightParameters::Directional) {
        const Math::Vector3D& direction = parameters.direction;
        // With w set to 0, GL treats the position as the direction toward the light, so the travel
        // direction is negated: a light shining along (0,-1,0) is sent as (0,1,0,0). GL transforms
        // it by the modelview matrix current at this call.
        const std::array<GLfloat, 4> position{-direction.x, -direction.y, -direction.z, 0.0f};
        glLightfv(light, GL_POSITION, position.data());
        // Directional lights stop here, before the spot and attenuation values.
        return;
    }
    const std::array<GLfloat, 4> position{parameters.position.x, parameters.position.y, parameters.position.z, 1.0f};
    glLightfv(light, GL_POSITION, position.data());
    if (parameters.kind == LightParameters::Spot) {
        const std::array<GLfloat, 3> direction{parameters.direction.x, parameters.direction.y,
                                               parameters.direction.z};
        glLightf(light, GL_SPOT_CUTOFF, parameters.cutoff);
        glLightfv(light, GL_SPOT_DIRECTION, direction.data());
        glLightf(light, GL_SPOT_EXPONENT, parameters.exponent);
    } else {
        // A cutoff of 180 gives a point light equal reach in every direction, and it also clears
        // any cone left on this index by an earlier spot light.
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    }
    glLightf(light, GL_CONSTANT_ATTENUATION, parameters.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, parameters.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, parameters.quadraticAttenuation);
}

// Arrays and drawing.

void OGLRenderer::SetCurrentColor(const Math::Color& color)
{
    currentColor_ = color;
    // The colour is stored for GetCurrentColor.
    glState_.Color(color);
}

Math::Color OGLRenderer::GetCurrentColor()
{
    return currentColor_;
}

void OGLRenderer::SetVertexArray(const float* positions)
{
    // Only the position pointer is remembered, because DrawPending refuses to draw while it is
    // null.
    positions_ = positions;
    glState_.ClientArray(GL_VERTEX_ARRAY, positions, [](const void* data) { glVertexPointer(3, GL_FLOAT, 0, data); });
}

void OGLRenderer::SetNormalArray(const float* normals)
{
    glState_.ClientArray(GL_NORMAL_ARRAY, normals, [](const void* data) { glNormalPointer(GL_FLOAT, 0, data); });
}

void OGLRenderer::SetColorArray(const float* colors)
{
    glState_.ClientArray(GL_COLOR_ARRAY, colors, [](const void* data) { glColorPointer(4, GL_FLOAT, 0, data); });
}

void OGLRenderer::SetByteColorArray(const std::uint8_t* colors)
{
    // The extra GL_UNSIGNED_BYTE argument tells this byte colour array apart from the float array
    // that SetColorArray sends to the same GL_COLOR_ARRAY.
    glState_.ClientArray(
        GL_COLOR_ARRAY, colors, [](const void* data) { glColorPointer(4, GL_UNSIGNED_BYTE, 0, data); },
        GL_UNSIGNED_BYTE);
}

void OGLRenderer::SetSecondaryColorArray(const float* colors)
{
    // Without the extension entry point the call does nothing and the secondary colour array is
    // left as it was.
    const PFNGLSECONDARYCOLORPOINTEREXTPROC setPointer = GetExtensionEntryPoints().glSecondaryColorPointerEXT;
    if (setPointer == nullptr) {
        return;
    }
    glState_.ClientArray(GL_SECONDARY_COLOR_ARRAY, colors,
                   [setPointer](const void* data) { setPointer(3, GL_FLOAT, 0, data); });
}

void OGLRenderer::SetTexCoordArray(std::int32_t unit, const float* coordinates)
{
    // Without multitexturing no client unit is selected, and the coordinates go to whichever
    // client unit is already active.
    if (multitextureAvailable_ && GetExtensionEntryPoints().glClientActiveTextureARB != nullptr) {
        glState_.ClientActiveTexture(unit, GetExtensionEntryPoints().glClientActiveTextureARB);
    }
    glState_.ClientArray(GL_TEXTURE_COORD_ARRAY, coordinates,
                   [](const void* data) { glTexCoordPointer(2, GL_FLOAT, 0, data); });
}

void OGLRenderer::SetIndexArray(const std::uint32_t* indices)
{
    // Setting null makes DrawPending use glDrawArrays instead of indexed drawing.
    indices_ = indices;
    indices16_ = false;
}

void OGLRenderer::SetIndexArray16(const std::uint16_t* indices)
{
    indices_ = indices;
    indices16_ = true;
}

void OGLRenderer::SetPrimitiveType(std::int32_t kind)
{
    // Stored without checking; DrawPending rejects kind 3 and kinds outside 0 to 6 through
    // OGLCodes::PrimitiveMode.
    primitiveKind_ = kind;
}

std::int32_t OGLRenderer::GetPrimitiveType()
{
    return primitiveKind_;
}

void OGLRenderer::Draw(std::int32_t count)
{
    DrawPending(0, count);
}

// The range is inclusive: first 2 and last 5 draw 4 elements from 2, and last below first gives a
// count of 0 or less, so nothing is drawn.
void OGLRenderer::DrawRange(std::int32_t first, std::int32_t last)
{
    DrawPending(first, last - first + 1);
}

void OGLRenderer::DrawPending(std::int32_t first, std::int32_t count)
{
    GLenum mode = 0;
    // Nothing is drawn without positions, with a count of 0 or less, or with an unsupported
    // primitive kind.
    if (positions_ == nullptr || count <= 0 || !OGLCodes::PrimitiveMode(primitiveKind_, mode)) {
        return;
    }
    glState_.NoteArrayDraw();
    if (indices_ == nullptr) {
        glDrawArrays(mode, first, count);
        return;
    }
    // With indices, first is a position in the index array and count is a number of indices, not
    // vertices.
    DrawElements(mode, count, indices_, !indices16_, first);
}

void OGLRenderer::DrawArrays(std::int32_t kind, std::int32_t first, std::int32_t primitiveCount)
{
    GLenum mode = 0;
    // Unknown kinds draw nothing; primitiveCount is turned into a vertex count for the kind.
    if (OGLCodes::PrimitiveMode(kind, mode)) {
        glState_.NoteArrayDraw();
        glDrawArrays(mode, first, OGLCodes::VertexCount(kind, primitiveCount));
    }
}

void OGLRenderer::DrawIndexed(std::int32_t kind, std::int32_t firstIndex, std::int32_t primitiveCount)
{
    GLenum mode = 0;
    // Needs a buffer set through SetIndexBuffer; the buffer also tells whether its entries are
    // 32-bit or 16-bit.
    if (!indexBuffer_ || !OGLCodes::PrimitiveMode(kind, mode)) {
        return;
    }
    glState_.NoteArrayDraw();
    DrawElements(mode, OGLCodes::VertexCount(kind, primitiveCount), indexBuffer_->GetData(),
                 indexBuffer_->IsIndex32(), firstIndex);
}

void OGLRenderer::SetVertexBuffer(std::int32_t stream, const Core::SmartPointer<IBuffer>& buffer)
{
    // Streams outside [0, kVertexStreamCount) are ignored and leave their slot untouched.
    if (stream >= 0 && stream < kVertexStreamCount) {
        ReplaceBuffer(vertexBuffers_[static_cast<std::size_t>(stream)], buffer);
    }
}

void OGLRenderer::SetIndexBuffer(const Core::SmartPointer<IBuffer>& buffer)
{
    ReplaceBuffer(indexBuffer_, buffer);
}

void OGLRenderer::DrawRect(float x1, float y1, float x2, float y2)
{
    glRectf(x1, y1, x2, y2);
}

void OGLRenderer::SetLineStipple(bool on)
{
    lineStipple_ = on;
    glState_.Enable(GL_LINE_STIPPLE, on);
}

bool OGLRenderer::GetLineStipple()
{
    return lineStipple_;
}

void OGLRenderer::SetLineStipplePattern(std::uint16_t pattern)
{
    lineStipplePattern_ = pattern;
    // Factor and pattern are always sent together, so changing one resends the stored value of the
    // other.
    glLineStipple(lineStippleFactor_, lineStipplePattern_);
}

std::uint16_t OGLRenderer::GetLineStipplePattern()
{
    return lineStipplePattern_;
}

void OGLRenderer::SetLineStippleFactor(std::int32_t factor)
{
    lineStippleFactor_ = factor;
    glLineStipple(lineStippleFactor_, lineStipplePattern_);
}

std::int32_t OGLRenderer::GetLineStippleFactor()
{
    return lineStippleFactor_;
}

// Viewport, matrices and clears.

void OGLRenderer::SetViewport(const ViewportRect& viewport)
{
    viewport_ = viewport;
    // The stored copy feeds Project, Unproject, DrawSurface and the orthographic setup in
    // ExecuteRasterCommands.
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDepthRange(viewport.nearDepth, viewport.farDepth);
}

ViewportRect OGLRenderer::GetViewport()
{
    // Unlike the other getters, this reads the viewport and depth range back from GL.
    std::array<GLint, 4> rectangle{};
    std::array<GLfloat, 2> depthRange{};
    glGetIntegerv(GL_VIEWPORT, rectangle.data());
    glGetFloatv(GL_DEPTH_RANGE, depthRange.data());
    return {rectangle[0], rectangle[1], rectangle[2], rectangle[3], depthRange[0], depthRange[1]};
}

void OGLRenderer::LoadModelView()
{
    // Both SetWorldMatrix and SetViewMatrix reload this product, keeping GL's modelview matrix and
    // the copy Project uses in step.
    modelViewMatrix_ = viewMatrix_ * worldMatrix_;
    glState_.MatrixMode(GL_MODELVIEW);
    glState_.LoadMatrix(modelViewMatrix_);
}

void OGLRenderer::SetWorldMatrix(const Math::Matrix4x4& matrix)
{
    worldMatrix_ = matrix;
    LoadModelView();
}

Math::Matrix4x4 OGLRenderer::GetWorldMatrix()
{
    return worldMatrix_;
}

void OGLRenderer::SetViewMatrix(const Math::Matrix4x4& matrix)
{
    viewMatrix_ = matrix;
    LoadModelView();
}

Math::Matrix4x4 OGLRenderer::GetViewMatrix()
{
    return viewMatrix_;
}

void OGLRenderer::SetProjectionMatrix(const Math::Matrix4x4& matrix)
{
    projectionMatrix_ = matrix;
    glState_.MatrixMode(GL_PROJECTION);
    glState_.LoadMatrix(matrix);
}

Math::Matrix4x4 OGLRenderer::GetProjectionMatrix()
{
    return projectionMatrix_;
}

void OGLRenderer::SetTextureMatrix(std::int32_t unit, const Math::Matrix4x4& matrix)
{
    SelectTextureUnit(unit);
    // Only units below kTextureMatrixCount keep a copy for GetTextureMatrix, but the matrix is
    // loaded into GL in either case.
    if (unit >= 0 && unit < kTextureMatrixCount) {
        textureMatrices_[static_cast<std::size_t>(unit)] = matrix;
    }
    glState_.MatrixMode(GL_TEXTURE);
    glState_.LoadMatrix(matrix);
}

Math::Matrix4x4 OGLRenderer::GetTextureMatrix(std::int32_t unit)
{
    if (unit < 0 || unit >= kTextureMatrixCount) {
        return {};
    }
    return textureMatrices_[static_cast<std::size_t>(unit)];
}

bool OGLRenderer::Project(Math::Vector3D& out, const Math::Vector3D& in)
{
    // Uses the stored modelview, projection and viewport, not values read back from GL.
    return MapPoint(gluProject, modelViewMatrix_, projectionMatrix_, viewport_, out, in);
}

bool OGLRenderer::Unproject(Math::Vector3D& out, const Math::Vector3D& in)
{
    return MapPoint(gluUnProject, modelViewMatrix_, projectionMatrix_, viewport_, out, in);
}

void OGLRenderer::ClearColor(const Math::Color& color)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OGLRenderer::ClearDepth(float depth)
{
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void OGLRenderer::ClearStencil(std::int32_t value)
{
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
}

// One glClear covers all three buffers, after each clear value has been set.
void OGLRenderer::ClearAll(const Math::Color& color, float depth, std::int32_t stencil)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Frame-level operations.

void OGLRenderer::QueueDrawSurface(const Core::SmartPointer<Surface>& surface, std::int32_t x, std::int32_t y,
                                   std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                                   std::int32_t height, bool flipX, bool flipY)
{
    // Surfaces are not drawn here; the command waits until Present runs ExecuteRasterCommands.
    rasterCommands_.emplace_back(
        new (__FILE__, __LINE__) DrawSurfaceCommand(surface, x, y, sourceX, sourceY, width, height, flipX, flipY));
}

void OGLRenderer::ExecuteRasterCommands()
{
    if (rasterCommands_.empty()) {
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel with the origin at the viewport's lower-left corner, so raster
    // positions in DrawSurface are in pixels.
    gluOrtho2D(0.0, viewport_.width, 0.0, viewport_.height);

    DepthBufferState savedDepth;
    GetDepthBuffer(savedDepth);
    // Going through SetDepthBuffer changes both GL and the stored copy, so the saved state is put
    // back the same way afterwards.
    DepthBufferState noDepth;
    noDepth.testOn = false;
    noDepth.writeOn = false;
    SetDepthBuffer(noDepth);
    for (const Core::SmartPointer<RasterCommand>& command : rasterCommands_) {
        command->Execute(*this);
    }
    SetDepthBuffer(savedDepth);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // The push, load and pop calls went to GL directly, around glState_, so it is told its matrix
    // record no longer holds.
    glState_.ForgetMatrices();
    rasterCommands_.clear();
}

void OGLRenderer::DrawSurface(const Core::SmartPointer<Surface>& surface, std::int32_t x, std::int32_t y,
                              std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                              bool flipX, bool flipY)
{
    if (!surface) {
        return;
    }
    // Keep every read inside the surface: the source rectangle is cut to it and the
    // target moves with the cut.
    const Span sourceColumns = ClipSpan(sourceX, width, surface->GetWidth());
    // Example without mirroring: a surface 100 wide, sourceX -10, width 50 and x 0 give source
    // columns {0, 40}, and x becomes 10.
    const Span sourceRows = ClipSpan(sourceY, height, surface->GetHeight());
    x += sourceColumns.first - sourceX;
    y += sourceRows.first - sourceY;
    // Then cut the target to the viewport; the source start follows the columns and rows
    // cut away on the side where the image begins (the right or top side when mirrored).
    const Span columns = ClipSpan(x, sourceColumns.Length(), viewport_.width);
    // Continuing the example with a viewport 30 wide: columns are {10, 30}, so 20 columns are
    // drawn and skipColumns is 0. With flipX the skip is 10 + 40 - 30 = 20, the columns cut off on
    // the right.
    const Span rows = ClipSpan(y, sourceRows.Length(), viewport_.height);
    if (columns.Length() <= 0 || rows.Length() <= 0) {
        return;
    }
    const std::int32_t skipColumns = flipX ? x + sourceColumns.Length() - columns.last : columns.first - x;
    const std::int32_t skipRows = flipY ? y + sourceRows.Length() - rows.last : rows.first - y;

    // The unpack settings, zoom and raster position are changed only for this draw and are
    // restored below.
    GLint alignment = 4;
    GLint rowLength = 0;
    GLint skipPixels = 0;
    GLint skipRowsSaved = 0;
    std::array<GLfloat, 2> zoom{1.0f, 1.0f};
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRowsSaved);
    glGetFloatv(GL_ZOOM_X, &zoom[0]);
    glGetFloatv(GL_ZOOM_Y, &zoom[1]);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is the surface width, so the skip values count pixels and rows within the
    // whole surface.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->GetWidth());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, sourceColumns.first + skipColumns);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, sourceRows.first + skipRows);
    // A zoom of -1 draws leftward or downward from the raster position, which is why mirrored
    // draws start at the span's last edge.
    glPixelZoom(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    glRasterPos2i(flipX ? columns.last : columns.first, flipY ? rows.last : rows.first);
    glDrawPixels(columns.Length(), rows.Length(), GL_RGBA, GL_UNSIGNED_BYTE, surface->GetPixels());

    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRowsSaved);
    glPixelZoom(zoom[0], zoom[1]);
    glRasterPos2i(0, 0);
}

void OGLRenderer::Present()
{
    // Queued raster commands are drawn into the back buffer before it is shown; without a window
    // they still run but nothing is swapped.
    ExecuteRasterCommands();
    if (settings_.window != nullptr) {
        ShowPictureInPlace(*settings_.window);
        PAL::SwapGLBuffers(settings_.window->GetHandle());
    }
}

// Full screen in a display mode larger than the picture: the picture, drawn in the
// lower-left corner at its size, is shown whole where the window shows it.
void OGLRenderer::ShowPictureInPlace(const PAL::Window& window)
{
    const PAL::Window::PicturePlace place = window.GetPicturePlace();
    if (place.IsAsDrawn()) {
        return;
    }
    // The scaler is created on the first frame that needs it and kept until the renderer is
    // destroyed.
    if (!pictureScaler_) {
        pictureScaler_ = std::make_unique<PictureScaler>();
    }
    pictureScaler_->Show(place, textureUnitCount_);
}

void OGLRenderer::ReadPixels(std::vector<std::uint8_t>& pixels)
{
    const std::int32_t width = settings_.width;
    const std::int32_t height = settings_.height;
    if (width <= 0 || height <= 0) {
        return;
    }
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows are padded to the pack alignment: a width of 101 gives 303 bytes, padded to 304 with
    // alignment 4, so a height of 2 needs 608 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    const std::size_t paddedRow = (rowBytes + static_cast<std::size_t>(alignment) - 1) /
                                  static_cast<std::size_t>(alignment) * static_cast<std::size_t>(alignment);
    // The vector grows when it is too small but is never shrunk. The size comes from the display
    // settings, not the viewport, and GL returns the bottom row first.
    pixels.resize(std::max(pixels.size(), paddedRow * static_cast<std::size_t>(height)));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
}

void OGLRenderer::SetDisplaySettings(const DisplaySettings& settings)
{
    // Only stores the settings; nothing about the context, window or display mode is reapplied.
    settings_ = settings;
}

DisplaySettings OGLRenderer::GetDisplaySettings()
{
    return settings_;
}

Triple OGLRenderer::GetTriple()
{
    // Returns the same fixed values on every call.
    return {false, 1, false};
}

void OGLRenderer::ToggleFullScreen()
{
    PAL::Window* window = settings_.window;
    const Core::SmartPointer<Adapter> adapter = GetAdapter();
    if (window != nullptr && adapter) {
        if (settings_.fullScreen) {
            LeaveFullScreen(*adapter, *window);
        } else {
            EnterFullScreen(*adapter, *window);
        }
    }
    // The swap interval is reapplied whether or not the mode changed, including when there is no
    // window or adapter.
    SetVSync();
}

void OGLRenderer::EnterFullScreen(Adapter& adapter, PAL::Window& window)
{
    adapter.SetFullScreenMode(GetFullScreenMode());
    // If the adapter rejects the mode, nothing changes and fullScreen stays false.
    if (!adapter.TestFullScreenMode()) {
        return;
    }
    // Pending GL work is finished before the display mode and window change.
    glFinish();
    // The windowed position is saved here so LeaveFullScreen can put it back.
    window.GetPosition(savedWindowX_, savedWindowY_);
    window.SetVisible(false);
    adapter.SetFullScreen(true, window);
    window.SetBorder(false);
    window.SetPosition(0, 0);
    window.SetClientSize(settings_.width, settings_.height);
    window.SetVisible(true);
    window.SetTopMost(true);
    settings_.fullScreen = true;
}

void OGLRenderer::LeaveFullScreen(Adapter& adapter, PAL::Window& window)
{
    glFinish();
    adapter.SetFullScreen(false, window);
    window.SetBorder(true);
    window.SetClientSize(settings_.width, settings_.height);
    // The position restored is the one EnterFullScreen saved.
    window.SetPosition(savedWindowX_, savedWindowY_);
    window.SetVisible(true);
    window.SetTopMost(false);
    settings_.fullScreen = false;
}

void OGLRenderer::SetVSync(bool on)
{
    // The request is stored even when swap control is missing, so IsVSync reports what was asked
    // for.
    settings_.verticalSync = on;
    SetVSync();
}

bool OGLRenderer::IsVSync()
{
    return settings_.verticalSync;
}

void OGLRenderer::SetVSync()
{
    // Interval 1 waits for vertical sync and 0 does not; without swap control nothing is sent.
    if (swapControlAvailable_) {
        PAL::SetGLSwapInterval(settings_.verticalSync ? 1 : 0);
    }
}

} // namespace Renderer
