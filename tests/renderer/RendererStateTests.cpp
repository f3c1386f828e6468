/*
 * Checks IRenderer's state layer against live OpenGL: each State getter fills the object from the
 * renderer's record, and each setter maps its codes to OpenGL enums and issues them. The tests
 * expect the record to start with fixed values that OpenGL does not see until the first matching
 * Set, a setter to issue nothing when its value is already in force, and unknown codes to fall
 * back to a fixed enum. Texture-unit settings must apply to the bound texture of the selected
 * unit. Lights, line stipple, current colour, construction settings, the current-renderer pointer
 * and the vertical sync flag are checked too.
 */
#include "core/Math_Matrix4x4.h"
#include "renderer/Renderer_DirectionalLight.h"
#include "renderer/Renderer_PointLight.h"
#include "renderer/Renderer_SpotLight.h"
#include "renderer/Renderer_StateCodes.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/support/ImageFiles.h"
#include "tests/renderer/RendererFixture.h"

#include <GL/glext.h>

#include <functional>
#include <typeinfo>

namespace {

using namespace Renderer;

class RendererState : public RendererTests::RendererFixture {
protected:
    // Reads up to four floats; single-value queries use element 0 and leave the rest zero.
    static std::array<GLfloat, 4> GetFloats(GLenum name)
    {
        std::array<GLfloat, 4> values{};
        glGetFloatv(name, values.data());
        return values;
    }

    // A mipmapped or plain texture from a 4 x 4 PNG, bound on the unit.
    Core::SmartPointer<ITexture> BindTexture(bool mipmapped, std::int32_t unit = 0)
    {
        const auto image = TestSupport::MakeImage(4, 4, [](int, int) { return PixelRGBA{1, 2, 3, 255}; });
        // The file name depends on mipmapped, so the two kinds of texture come from separate files
        // in the fixture's folder.
        const std::string path = folder_.Write(mipmapped ? "mip.png" : "plain.png", TestSupport::EncodePng(image));
        // The texture is returned so tests can compare its OpenGL name or unload and reload it.
        Core::SmartPointer<ITexture> texture = GetTextureManager()->GetTexture(path.c_str(), mipmapped);
        GetRenderer().SetTexture(unit, texture);
        return texture;
    }

    TestSupport::TemporaryFolder folder_;
};

// The texture-unit getters of units 0 to 7 over settings unlike the initial ones.
template <class... Units>
void ExpectInitialTextureUnits(IRenderer& renderer)
{
    // Each field is set away from its initial value before Retrieve, so a field the getter skipped
    // would fail its check; the fold below calls this once per type, in the order listed, and the
    // type's name labels any failure.
    const auto check = [&renderer](auto unit) {
        SCOPED_TRACE(typeid(unit).name());
        unit.environmentMode = TextureEnvironment::Modulate;
        unit.filter = TextureFilter::Linear;
        unit.wrapS = unit.wrapT = TextureWrap::ClampToEdge;
        unit.reserved = 3;
        unit.enabled = unit.coordinateGeneration = unit.oneDimensional = true;
        unit.Retrieve(renderer);
        EXPECT_EQ(unit.environmentMode, TextureEnvironment::Decal);
        EXPECT_EQ(unit.filter, TextureFilter::Nearest);
        EXPECT_EQ(unit.wrapS, TextureWrap::Repeat);
        EXPECT_EQ(unit.wrapT, TextureWrap::Repeat);
        EXPECT_EQ(unit.reserved, 0);
        EXPECT_FALSE(unit.enabled || unit.coordinateGeneration || unit.oneDimensional);
    };
    (check(Units()), ...);
}

// Every getter answers with the initial values over a state that holds other ones,
// while OpenGL keeps its own defaults until the first matching Set.
TEST_F(RendererState, GettersReportTheInitialStateThatIsNotIssued)
{
    IRenderer& renderer = GetRenderer();
    // grey is the expected initial ambient; odd is a value that no initial field has.
    const Math::Color grey{0.2f, 0.2f, 0.2f, 1.0f};
    const Math::Color black;
    const Math::Color odd{0.5f, 0.5f, 0.5f, 0.5f};

    Material material(odd, odd, odd, odd, 5.0f);
    renderer.GetMaterial(material);
    EXPECT_EQ(material.ambient, grey);
    EXPECT_EQ(material.diffuse, Math::Color(0.8f, 0.8f, 0.8f, 1.0f));
    EXPECT_EQ(material.specular, black);
    EXPECT_EQ(material.emission, black);
    EXPECT_EQ(material.shininess, 0.0f);

    NormalizeNormalsState normalize;
    normalize.normalizeOn = true;
    renderer.GetNormalizeNormals(normalize);
    EXPECT_FALSE(normalize.normalizeOn);
    LightingState lighting;
    lighting.globalAmbient = odd;
    lighting.localViewer = false;
    lighting.lightingOn = true;
    renderer.GetLighting(lighting);
    EXPECT_EQ(lighting.globalAmbient, grey);
    EXPECT_TRUE(lighting.localViewer);
    EXPECT_FALSE(lighting.lightingOn);

    ExpectInitialTextureUnits<TextureUnit7State, TextureUnit6State, TextureUnit5State, TextureUnit4State,
                              TextureUnit3State, TextureUnit2State, TextureUnit1State, TextureUnit0State>(renderer);

    LineState line;
    line.width = 4.0f;
    renderer.GetLine(line);
    EXPECT_EQ(line.width, 1.0f);
    PointState point;
    point.size = 4.0f;
    renderer.GetPoint(point);
    EXPECT_EQ(point.size, 1.0f);
    DitheringState dithering;
    dithering.ditheringOn = false;
    renderer.GetDithering(dithering);
    EXPECT_TRUE(dithering.ditheringOn);
    TriangleOffsetState offset;
    offset.factor = offset.units = 2.0f;
    offset.offsetOn = true;
    renderer.GetTriangleOffset(offset);
    EXPECT_EQ(offset.factor, 0.0f);
    EXPECT_EQ(offset.units, 0.0f);
    EXPECT_FALSE(offset.offsetOn);

    StencilBufferState stencil;
    stencil.compare = Compare::Never;
    stencil.failOperation = stencil.depthFailOperation = stencil.passOperation = StencilOperation::Invert;
    stencil.reference = 4;
    stencil.compareMask = stencil.writeMask = 0x0F;
    stencil.testOn = true;
    renderer.GetStencilBuffer(stencil);
    EXPECT_EQ(stencil.compare, Compare::Always);
    EXPECT_EQ(stencil.failOperation, StencilOperation::Keep);
    EXPECT_EQ(stencil.depthFailOperation, StencilOperation::Keep);
    EXPECT_EQ(stencil.passOperation, StencilOperation::Keep);
    EXPECT_EQ(stencil.reference, 0);
    EXPECT_EQ(stencil.compareMask, 0xFFFFFFFFu);
    EXPECT_EQ(stencil.writeMask, 0xFFFFFFFFu);
    EXPECT_FALSE(stencil.testOn);

    DepthBufferState depth;
    depth.compare = Compare::Greater;
    depth.testOn = depth.writeOn = false;
    renderer.GetDepthBuffer(depth);
    EXPECT_EQ(depth.compare, Compare::Less);
    EXPECT_TRUE(depth.testOn);
    EXPECT_TRUE(depth.writeOn);
    // The record says the depth test is on, while OpenGL's own depth test is still off.
    EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));

    ShadingState shading;
    shading.mode = ShadeMode::Flat;
    renderer.GetShading(shading);
    EXPECT_EQ(shading.mode, ShadeMode::Smooth);
    FillingState filling;
    filling.mode = FillMode::Lines;
    renderer.GetFilling(filling);
    EXPECT_EQ(filling.mode, FillMode::Filled);
    FogState fog(FogMode::Exponential, odd, 1.0f, 2.0f, 3.0f, true);
    renderer.GetFog(fog);
    EXPECT_EQ(fog.mode, FogMode::Linear);
    EXPECT_EQ(fog.color, Math::kWhite);
    EXPECT_EQ(fog.start, 0.0f);
    EXPECT_EQ(fog.end, 100.0f);
    EXPECT_EQ(fog.density, 0.0f);
    EXPECT_FALSE(fog.fogOn);

    CullingState culling;
    culling.face = CullFace::Front;
    culling.cullingOn = false;
    renderer.GetCulling(culling);
    EXPECT_EQ(culling.face, CullFace::Back);
    EXPECT_TRUE(culling.cullingOn);
    // Culling likewise reads on in the record while GL_CULL_FACE stays disabled.
    EXPECT_FALSE(IsEnabled(GL_CULL_FACE));
    AlphaTestingState alphaTest;
    alphaTest.compare = Compare::Never;
    alphaTest.reference = 0.5f;
    alphaTest.testOn = true;
    renderer.GetAlphaTesting(alphaTest);
    EXPECT_EQ(alphaTest.compare, Compare::Always);
    EXPECT_EQ(alphaTest.reference, 0.0f);
    EXPECT_FALSE(alphaTest.testOn);
    AlphaBlendingState blending;
    blending.sourceFactor = blending.destinationFactor = BlendFactor::One;
    blending.blendingOn = true;
    renderer.GetAlphaBlending(blending);
    EXPECT_EQ(blending.sourceFactor, BlendFactor::SourceAlpha);
    EXPECT_EQ(blending.destinationFactor, BlendFactor::OneMinusSourceAlpha);
    EXPECT_FALSE(blending.blendingOn);
    ScissorState scissor;
    scissor.x = scissor.y = scissor.width = scissor.height = 7;
    scissor.scissorOn = true;
    renderer.GetScissor(scissor);
    EXPECT_EQ(scissor.x, 0);
    EXPECT_EQ(scissor.y, 0);
    // The initial scissor box is 640 by 480, not the fixture window's size.
    EXPECT_EQ(scissor.width, 640);
    EXPECT_EQ(scissor.height, 480);
    EXPECT_FALSE(scissor.scissorOn);
    ColorMaskState mask;
    mask.red = mask.green = mask.blue = mask.alpha = false;
    renderer.GetColorMask(mask);
    EXPECT_TRUE(mask.red && mask.green && mask.blue && mask.alpha);

    // The first Set issues the values.
    renderer.SetDepthBuffer(depth);
    EXPECT_TRUE(IsEnabled(GL_DEPTH_TEST));
}

// Each compare code through the depth, alpha and stencil setters.
TEST_F(RendererState, CompareCodesReachOpenGL)
{
    // Codes 0 to 7 map in order; 8 and -1 are outside that range and must become GL_NEVER in all
    // three setters.
    const std::pair<std::int32_t, GLenum> cases[] = {
        {Compare::Never, GL_NEVER},   {Compare::Less, GL_LESS},         {Compare::Equal, GL_EQUAL},
        {Compare::LessOrEqual, GL_LEQUAL}, {Compare::Greater, GL_GREATER}, {Compare::GreaterOrEqual, GL_GEQUAL},
        {Compare::NotEqual, GL_NOTEQUAL},  {Compare::Always, GL_ALWAYS},   {8, GL_NEVER},
        {-1, GL_NEVER}};
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        DepthBufferState depth;
        depth.compare = code;
        GetRenderer().SetDepthBuffer(depth);
        EXPECT_EQ(GetInteger(GL_DEPTH_FUNC), static_cast<GLint>(expected));
        AlphaTestingState alpha;
        alpha.compare = code;
        GetRenderer().SetAlphaTesting(alpha);
        EXPECT_EQ(GetInteger(GL_ALPHA_TEST_FUNC), static_cast<GLint>(expected));
        StencilBufferState stencil;
        stencil.compare = code;
        GetRenderer().SetStencilBuffer(stencil);
        EXPECT_EQ(GetInteger(GL_STENCIL_FUNC), static_cast<GLint>(expected));
    }
}

TEST_F(RendererState, BlendFactorsAndStencilOperationsReachOpenGL)
{
    const GLenum factors[] = {GL_ZERO,      GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR,
                              GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                              GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ZERO};
    for (std::int32_t code = 0; code < 12; ++code) {
        SCOPED_TRACE(code);
        AlphaBlendingState blending;
        blending.sourceFactor = code;
        // Code 10, saturate, is given only as the source factor, and that round uses One for the
        // destination.
        blending.destinationFactor = code == 10 ? BlendFactor::One : code;
        // Blending alternates on and off, so both the enable and the disable are checked.
        blending.blendingOn = code % 2 == 0;
        GetRenderer().SetAlphaBlending(blending);
        EXPECT_EQ(GetInteger(GL_BLEND_SRC), static_cast<GLint>(factors[code]));
        EXPECT_EQ(GetInteger(GL_BLEND_DST), static_cast<GLint>(code == 10 ? GL_ONE : factors[code]));
        EXPECT_EQ(IsEnabled(GL_BLEND), code % 2 == 0);
    }
    // Six operations plus an out-of-range code 6, which must become GL_KEEP.
    const GLenum operations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_KEEP};
    for (std::int32_t code = 0; code < 7; ++code) {
        SCOPED_TRACE(code);
        StencilBufferState stencil;
        stencil.failOperation = code;
        // Offsets of 1 and 2 modulo 6 give the three fields different codes: at code 5, fail is
        // Invert, depth-fail Keep and pass Zero.
        stencil.depthFailOperation = (code + 1) % 6;
        stencil.passOperation = (code + 2) % 6;
        GetRenderer().SetStencilBuffer(stencil);
        EXPECT_EQ(GetInteger(GL_STENCIL_FAIL), static_cast<GLint>(operations[code]));
        EXPECT_EQ(GetInteger(GL_STENCIL_PASS_DEPTH_FAIL), static_cast<GLint>(operations[(code + 1) % 6]));
        EXPECT_EQ(GetInteger(GL_STENCIL_PASS_DEPTH_PASS), static_cast<GLint>(operations[(code + 2) % 6]));
    }
}

TEST_F(RendererState, ModeCodesReachOpenGL)
{
    struct ModeCase {
        std::int32_t code;
        GLenum fog;
        GLenum fill;
        GLenum shade;
        GLenum cull;
    };
    // Code 9 is out of range: fog and fill fall to the same enums as code 2, shading to flat as
    // for every code but 1, and culling to front as for every code but 0.
    const ModeCase cases[] = {{0, GL_LINEAR, GL_POINT, GL_FLAT, GL_BACK},
                              {1, GL_EXP, GL_LINE, GL_SMOOTH, GL_FRONT},
                              {2, GL_EXP2, GL_FILL, GL_FLAT, GL_FRONT},
                              {9, GL_EXP2, GL_FILL, GL_FLAT, GL_FRONT}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.code);
        // The colour, start, end and density checked after the loop come from this call, made with
        // the same values in every round.
        GetRenderer().SetFog(FogState(c.code, {0.1f, 0.2f, 0.3f, 0.4f}, 2.0f, 30.0f, 0.5f, true));
        EXPECT_EQ(GetInteger(GL_FOG_MODE), static_cast<GLint>(c.fog));
        FillingState filling;
        filling.mode = c.code;
        GetRenderer().SetFilling(filling);
        std::array<GLint, 2> polygonMode{};
        // GL_POLYGON_MODE returns the front and back modes, and both must match.
        glGetIntegerv(GL_POLYGON_MODE, polygonMode.data());
        EXPECT_EQ(polygonMode[0], static_cast<GLint>(c.fill));
        EXPECT_EQ(polygonMode[1], static_cast<GLint>(c.fill));
        ShadingState shading;
        shading.mode = c.code;
        GetRenderer().SetShading(shading);
        EXPECT_EQ(GetInteger(GL_SHADE_MODEL), static_cast<GLint>(c.shade));
        CullingState culling;
        culling.face = c.code;
        GetRenderer().SetCulling(culling);
        EXPECT_EQ(GetInteger(GL_CULL_FACE_MODE), static_cast<GLint>(c.cull));
    }
    EXPECT_TRUE(IsEnabled(GL_FOG));
    EXPECT_TRUE(IsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GetFloats(GL_FOG_COLOR), (std::array<GLfloat, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(GetFloats(GL_FOG_START)[0], 2.0f);
    EXPECT_EQ(GetFloats(GL_FOG_END)[0], 30.0f);
    EXPECT_EQ(GetFloats(GL_FOG_DENSITY)[0], 0.5f);
}

TEST_F(RendererState, ValueSettersReachOpenGLAndGettersCopyThemBack)
{
    ScissorState scissor;
    scissor.x = 3;
    scissor.y = 4;
    scissor.width = 50;
    scissor.height = 60;
    scissor.scissorOn = true;
    GetRenderer().SetScissor(scissor);
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    EXPECT_EQ(box, (std::array<GLint, 4>{3, 4, 50, 60}));
    EXPECT_TRUE(IsEnabled(GL_SCISSOR_TEST));

    ColorMaskState mask;
    // Only green is turned off; the other channels keep the struct's default of true.
    mask.green = false;
    GetRenderer().SetColorMask(mask);
    std::array<GLboolean, 4> writes{};
    glGetBooleanv(GL_COLOR_WRITEMASK, writes.data());
    EXPECT_EQ(writes, (std::array<GLboolean, 4>{GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE}));

    LineState line;
    line.width = 3.0f;
    GetRenderer().SetLine(line);
    EXPECT_EQ(GetFloats(GL_LINE_WIDTH)[0], 3.0f);
    PointState point;
    point.size = 4.0f;
    GetRenderer().SetPoint(point);
    EXPECT_EQ(GetFloats(GL_POINT_SIZE)[0], 4.0f);

    TriangleOffsetState offset;
    offset.factor = 1.5f;
    offset.units = 2.5f;
    offset.offsetOn = true;
    GetRenderer().SetTriangleOffset(offset);
    EXPECT_TRUE(IsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_EQ(GetFloats(GL_POLYGON_OFFSET_FACTOR)[0], 1.5f);
    EXPECT_EQ(GetFloats(GL_POLYGON_OFFSET_UNITS)[0], 2.5f);

    DitheringState dithering;
    dithering.ditheringOn = false;
    GetRenderer().SetDithering(dithering);
    EXPECT_FALSE(IsEnabled(GL_DITHER));
    NormalizeNormalsState normalize;
    normalize.normalizeOn = true;
    GetRenderer().SetNormalizeNormals(normalize);
    EXPECT_TRUE(IsEnabled(GL_NORMALIZE));

    StencilBufferState stencil;
    stencil.reference = 5;
    stencil.compareMask = 0x0F;
    stencil.writeMask = 0x3C;
    stencil.testOn = true;
    GetRenderer().SetStencilBuffer(stencil);
    EXPECT_TRUE(IsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(GetInteger(GL_STENCIL_REF), 5);
    EXPECT_EQ(GetInteger(GL_STENCIL_VALUE_MASK), 0x0F);
    EXPECT_EQ(GetInteger(GL_STENCIL_WRITEMASK), 0x3C);
    // Clearing only the on flag must issue a disable.
    stencil.testOn = false;
    GetRenderer().SetStencilBuffer(stencil);
    EXPECT_FALSE(IsEnabled(GL_STENCIL_TEST));

    DepthBufferState depth;
    depth.writeOn = false;
    GetRenderer().SetDepthBuffer(depth);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_FALSE);

    LightingState lighting;
    lighting.globalAmbient = {0.5f, 0.25f, 0.125f, 1.0f};
    lighting.localViewer = false;
    lighting.lightingOn = true;
    GetRenderer().SetLighting(lighting);
    EXPECT_TRUE(IsEnabled(GL_LIGHTING));
    EXPECT_EQ(GetFloats(GL_LIGHT_MODEL_LOCAL_VIEWER)[0], 0.0f);
    EXPECT_EQ(GetFloats(GL_LIGHT_MODEL_AMBIENT), (std::array<GLfloat, 4>{0.5f, 0.25f, 0.125f, 1.0f}));

    GetRenderer().SetMaterial(Material({0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 1},
                                       {0.4f, 0.4f, 0.4f, 1}, 7.0f));
    std::array<GLfloat, 4> specular{};
    // Specular is read from the front face and shininess from the back, so the material must reach
    // both faces.
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    EXPECT_EQ(specular, (std::array<GLfloat, 4>{0.3f, 0.3f, 0.3f, 1.0f}));
    GLfloat shininess = 0.0f;
    glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 7.0f);

    // Reset followed by Retrieve gives the renderer's values, not the defaults, and keeps the tag.
    ScissorState retrieved;
    retrieved.SetTag(9);
    retrieved.Reset();
    retrieved.Retrieve(GetRenderer());
    EXPECT_EQ(retrieved.width, 50);
    EXPECT_TRUE(retrieved.scissorOn);
    EXPECT_EQ(retrieved.GetTag(), 9);
}

TEST_F(RendererState, TextureUnitSettingsNeedABoundTexture)
{
    TextureUnit0State unit;
    unit.enabled = true;
    // No texture is bound on unit 0, so the enable is recorded but not issued.
    GetRenderer().SetTextureUnit0(unit);
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    TextureUnit0State stored;
    GetRenderer().GetTextureUnit0(stored);
    EXPECT_TRUE(stored.enabled);
}

TEST_F(RendererState, TextureUnitSettingsReachTheBoundTexture)
{
    struct FilterCase {
        bool mipmapped;
        std::int32_t filter;
        GLenum magnification;
        GLenum minification;
    };
    // A mipmapped texture gets a mipmap minification filter matching the magnification one; the
    // unknown code 7 falls to plain nearest, even on a mipmapped texture.
    const FilterCase cases[] = {{true, TextureFilter::Linear, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
                                {false, TextureFilter::Linear, GL_LINEAR, GL_LINEAR},
                                {true, TextureFilter::Nearest, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
                                {false, TextureFilter::Nearest, GL_NEAREST, GL_NEAREST},
                                {true, 7, GL_NEAREST, GL_NEAREST}};
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mipmapped << " " << c.filter);
        // Each round binds a texture to unit 0 before setting the unit, since the settings need
        // one.
        const Core::SmartPointer<ITexture> texture = BindTexture(c.mipmapped);
        TextureUnit0State unit;
        unit.enabled = true;
        unit.filter = c.filter;
        unit.environmentMode = TextureEnvironment::Modulate;
        unit.wrapS = TextureWrap::ClampToEdge;
        unit.wrapT = TextureWrap::ClampToBorder;
        GetRenderer().SetTextureUnit0(unit);
        EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture->GetID()));
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
        EXPECT_EQ(value, static_cast<GLint>(c.magnification));
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        EXPECT_EQ(value, static_cast<GLint>(c.minification));
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(value, GL_CLAMP_TO_BORDER);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
        EXPECT_EQ(value, GL_MODULATE);
    }

    // Out-of-range codes must give GL_BLEND for the environment and GL_CLAMP for wrapping.
    const std::pair<std::int32_t, GLenum> environments[] = {
        {TextureEnvironment::Replace, GL_REPLACE}, {TextureEnvironment::Decal, GL_DECAL}, {5, GL_BLEND}};
    const std::pair<std::int32_t, GLenum> wraps[] = {{TextureWrap::Repeat, GL_REPEAT}, {TextureWrap::Clamp, GL_CLAMP}, {6, GL_CLAMP}};
    // These units leave enabled false, so GL_TEXTURE_2D goes off while the environment and wrap
    // still reach the last bound texture.
    for (std::size_t index = 0; index < 3; ++index) {
        TextureUnit0State unit;
        unit.environmentMode = environments[index].first;
        unit.wrapS = wraps[index].first;
        GetRenderer().SetTextureUnit0(unit);
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
        EXPECT_EQ(value, static_cast<GLint>(environments[index].second));
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, static_cast<GLint>(wraps[index].second));
        EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    }
}

// A setter whose value is already in force issues nothing: state changed behind the
// renderer's back stays as it was until the renderer sets another value.
TEST_F(RendererState, ValuesInForceAreNotIssuedAgain)
{
    AlphaBlendingState blending;
    blending.blendingOn = true;
    GetRenderer().SetAlphaBlending(blending);
    // Blending is turned off behind the renderer's back, and the repeated Set finds its value in
    // force and issues nothing.
    glDisable(GL_BLEND);
    GetRenderer().SetAlphaBlending(blending);
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    blending.blendingOn = false;
    // Off then on changes the recorded value twice, so the enable is issued again.
    GetRenderer().SetAlphaBlending(blending);
    blending.blendingOn = true;
    GetRenderer().SetAlphaBlending(blending);
    EXPECT_TRUE(IsEnabled(GL_BLEND));

    const Core::SmartPointer<ITexture> texture = BindTexture(false);
    // Unbinding directly leaves the record showing the texture bound, so SetTexture with the same
    // texture skips the bind.
    glBindTexture(GL_TEXTURE_2D, 0);
    GetRenderer().SetTexture(0, texture);
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
}

// A texture loaded again gets a new name, often the freed one: the unit's settings,
// unchanged, still reach it.
TEST_F(RendererState, AReloadedTextureGetsTheUnitSettingsAgain)
{
    const Core::SmartPointer<ITexture> texture = BindTexture(false);
    TextureUnit0State unit;
    unit.enabled = true;
    unit.filter = TextureFilter::Linear;
    GetRenderer().SetTextureUnit0(unit);
    // The unit record is unchanged across the reload, yet the filter must be applied again to the
    // reloaded texture.
    texture->Unload();
    texture->Reload();
    GetRenderer().SetTexture(0, texture);
    GetRenderer().SetTextureUnit0(unit);
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture->GetID()));
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
}

// A unit's setter selects its unit before it applies, so the settings land on that
// unit's texture and environment and leave unit 0 alone.
TEST_F(RendererState, UnitSettingsLandOnTheUnitsOwnTexture)
{
    const Core::SmartPointer<ITexture> onUnit0 = BindTexture(false, 0);
    // Binding to unit 1 last leaves unit 1 active; SetTexture for unit 0 must then select unit 0
    // again.
    const Core::SmartPointer<ITexture> onUnit1 = BindTexture(true, 1);
    GetRenderer().SetTexture(0, onUnit0);
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    TextureUnit1State unit1;
    unit1.filter = TextureFilter::Linear;
    unit1.environmentMode = TextureEnvironment::Replace;
    unit1.enabled = true;
    GetRenderer().SetTextureUnit1(unit1);
    // The unit's setter leaves its own unit active, both in the OGL record and in OpenGL.
    EXPECT_EQ(GetOGL().GetCurrentTextureUnit(), 1);
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_REPLACE);
    // Unit 1 is active, so this reads the unit 1 texture, where mipmapped plus Linear gives a
    // mipmap linear filter.
    glBindTexture(GL_TEXTURE_2D, onUnit1->GetID());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);

    // Unit 0 must show none of unit 1's settings.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_MODULATE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST_MIPMAP_LINEAR);  // OpenGL's own default: nothing was applied here
}

TEST_F(RendererState, TextureCoordinateGeneration)
{
    const Core::SmartPointer<ITexture> texture = BindTexture(false);
    TextureUnit0State unit;
    unit.coordinateGeneration = true;
    GetRenderer().SetTextureUnit0(unit);
    // With oneDimensional off, all four coordinates are generated in eye-linear mode.
    for (const GLenum generator : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
        EXPECT_TRUE(IsEnabled(generator));
    }
    std::array<GLfloat, 4> plane{};
    glGetTexGenfv(GL_R, GL_EYE_PLANE, plane.data());
    EXPECT_EQ(plane, (std::array<GLfloat, 4>{0, 0, 1, 0}));
    GLint mode = 0;
    glGetTexGeniv(GL_Q, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_EYE_LINEAR);

    unit.oneDimensional = true;
    // With oneDimensional on, S uses object-linear generation with the plane given to
    // SetTexGenPlane.
    GetRenderer().SetTexGenPlane({0.5f, 0.0f, 0.0f, 0.25f});
    GetRenderer().SetTextureUnit0(unit);
    glGetTexGenfv(GL_S, GL_OBJECT_PLANE, plane.data());
    EXPECT_EQ(plane, (std::array<GLfloat, 4>{0.5f, 0, 0, 0.25f}));
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_OBJECT_LINEAR);

    unit.coordinateGeneration = false;
    GetRenderer().SetTextureUnit0(unit);
    // Turning generation off while oneDimensional is still on disables S but leaves T on until
    // oneDimensional is cleared too.
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_GEN_T));
    unit.oneDimensional = false;
    GetRenderer().SetTextureUnit0(unit);
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_GEN_T));
}

TEST_F(RendererState, TextureUnitsBeyondTheDriversFallToUnitZero)
{
    ASSERT_TRUE(GetOGL().IsMultitextureAvailable());
    const Core::SmartPointer<ITexture> texture = BindTexture(false);
    // With multitexture available, setting unit 1 makes it the active unit.
    GetRenderer().SetTexture(1, texture);
    EXPECT_EQ(GetOGL().GetCurrentTextureUnit(), 1);
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);

    // Capped at two units, unit 3's settings fall to unit 0: they reach unit 0's environment and
    // enable, while the record still keeps them under unit 3.
    GetOGL().LimitTextureUnits(2);
    // Unit 0 gets the texture, so the fallen settings have one to apply to.
    GetRenderer().SetTexture(0, texture);
    TextureUnit3State unit3;
    unit3.enabled = true;
    unit3.environmentMode = TextureEnvironment::Replace;
    GetRenderer().SetTextureUnit3(unit3);
    EXPECT_EQ(GetOGL().GetCurrentTextureUnit(), 0);
    TextureUnit3State stored;
    GetRenderer().GetTextureUnit3(stored);
    EXPECT_EQ(stored.environmentMode, TextureEnvironment::Replace);
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    EXPECT_EQ(environment, GL_REPLACE);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));

    // With one unit, clearing unit 2 stays on unit 0 and leaves both 1D and 2D unbound there,
    // while unit 0's record keeps its texture.
    GetOGL().LimitTextureUnits(1);
    GetRenderer().SetTexture(2, nullptr);
    EXPECT_EQ(GetOGL().GetCurrentTextureUnit(), 0);
    EXPECT_FALSE(GetRenderer().GetTexture(2));
    EXPECT_EQ(GetRenderer().GetTexture(0).Get(), texture.Get());
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_1D), 0);
}

TEST_F(RendererState, LightsReachOpenGL)
{
    std::array<GLfloat, 4> values{};
    Core::SmartPointer<DirectionalLight> directional(new (__FILE__, __LINE__) DirectionalLight());
    directional->vector = {0.0f, -1.0f, 0.0f};
    directional->diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    GetRenderer().SetLight(1, directional);
    EXPECT_TRUE(IsEnabled(GL_LIGHT1));
    glGetLightfv(GL_LIGHT1, GL_POSITION, values.data());
    // The direction is negated into a position with w = 0, OpenGL's form for a directional light:
    // (0, -1, 0) becomes (0, 1, 0, 0).
    EXPECT_EQ(values, (std::array<GLfloat, 4>{0.0f, 1.0f, 0.0f, 0.0f}));
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, values.data());
    EXPECT_EQ(values, (std::array<GLfloat, 4>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(GetRenderer().GetLight(1).Get(), directional.Get());

    Core::SmartPointer<SpotLight> spot(new (__FILE__, __LINE__) SpotLight());
    spot->vector = {1.0f, 2.0f, 3.0f};
    spot->direction = {0.0f, 0.0f, 1.0f};
    spot->cutoff = 30.0f;
    spot->exponent = 4.0f;
    spot->quadraticAttenuation = 0.5f;
    GetRenderer().SetLight(2, spot);
    glGetLightfv(GL_LIGHT2, GL_POSITION, values.data());
    // A spot light's position has w = 1.
    EXPECT_EQ(values, (std::array<GLfloat, 4>{1.0f, 2.0f, 3.0f, 1.0f}));
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, values.data());
    EXPECT_EQ(values[0], 30.0f);
    glGetLightfv(GL_LIGHT2, GL_SPOT_EXPONENT, values.data());
    EXPECT_EQ(values[0], 4.0f);
    glGetLightfv(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, values.data());
    EXPECT_EQ(values[0], 0.5f);

    Core::SmartPointer<PointLight> point(new (__FILE__, __LINE__) PointLight());
    point->linearAttenuation = 0.25f;
    // A point light on the same index resets the cutoff to 180, which OpenGL treats as no cone.
    GetRenderer().SetLight(2, point);
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, values.data());
    EXPECT_EQ(values[0], 180.0f);
    glGetLightfv(GL_LIGHT2, GL_LINEAR_ATTENUATION, values.data());
    EXPECT_EQ(values[0], 0.25f);

    // No light switches the OpenGL light off with its default colours.
    GetRenderer().SetLight(1, nullptr);
    EXPECT_FALSE(IsEnabled(GL_LIGHT1));
    glGetLightfv(GL_LIGHT1, GL_AMBIENT, values.data());
    EXPECT_EQ(values, (std::array<GLfloat, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    glGetLightfv(GL_LIGHT1, GL_SPECULAR, values.data());
    EXPECT_EQ(values, (std::array<GLfloat, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    // The renderer's record for index 1 is empty as well.
    EXPECT_FALSE(GetRenderer().GetLight(1));
}

TEST_F(RendererState, LineStippleAndCurrentColour)
{
    EXPECT_FALSE(GetRenderer().GetLineStipple());
    // The stipple starts off, with pattern 0xAAAA and factor 1.
    EXPECT_EQ(GetRenderer().GetLineStipplePattern(), 0xAAAA);
    EXPECT_EQ(GetRenderer().GetLineStippleFactor(), 1);
    GetRenderer().SetLineStipple(true);
    GetRenderer().SetLineStippleFactor(3);
    GetRenderer().SetLineStipplePattern(0x0F0F);
    EXPECT_TRUE(IsEnabled(GL_LINE_STIPPLE));
    EXPECT_EQ(GetInteger(GL_LINE_STIPPLE_PATTERN), 0x0F0F);
    EXPECT_EQ(GetInteger(GL_LINE_STIPPLE_REPEAT), 3);

    // The current colour starts opaque black; the setter updates both the record and OpenGL.
    EXPECT_EQ(GetRenderer().GetCurrentColor(), Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    GetRenderer().SetCurrentColor({0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_EQ(GetRenderer().GetCurrentColor(), Math::Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(GetFloats(GL_CURRENT_COLOR), (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(RendererState, FixedSettingsAndMatricesAfterConstruction)
{
    EXPECT_TRUE(IsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(IsEnabled(GL_POINT_SMOOTH));
    EXPECT_EQ(GetInteger(GL_FOG_HINT), GL_NICEST);
    EXPECT_EQ(GetInteger(GL_LIGHT_MODEL_COLOR_CONTROL), GL_SEPARATE_SPECULAR_COLOR);
    EXPECT_EQ(GetInteger(GL_LIGHT_MODEL_TWO_SIDE), 1);
    // Construction leaves the texture matrix as the current mode.
    EXPECT_EQ(GetInteger(GL_MATRIX_MODE), GL_TEXTURE);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, kWidth, kHeight}));
    const DisplaySettings settings = GetRenderer().GetDisplaySettings();
    EXPECT_EQ(settings.width, kWidth);
    EXPECT_FALSE(settings.fullScreen);
    const Triple triple = GetRenderer().GetTriple();
    EXPECT_FALSE(triple.first);
    EXPECT_EQ(triple.second, 1);
    EXPECT_FALSE(triple.third);
}

TEST_F(RendererState, ReplacedRendererLeavesTheCurrentOneItsCache)
{
    // Creating a renderer makes it the global current one, over the fixture's.
    Core::SmartPointer<IRenderer> second = CreateRenderer(MakeSettings());
    TextureManager* cache = GetTextureManager();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(Renderer::GetRenderer().Get(), second.Get());
    // Recreating the fixture's renderer makes it current again, and dropping the second renderer
    // afterwards must leave the texture manager in place.
    RecreateRenderer(MakeSettings());
    second = nullptr;
    EXPECT_NE(GetTextureManager(), nullptr);
    EXPECT_EQ(Renderer::GetRenderer().Get(), &GetRenderer());
    RecreateRenderer(MakeSettings());
    EXPECT_EQ(Renderer::GetRenderer().Get(), &GetRenderer());
}

TEST_F(RendererState, VerticalSyncFlagIsKeptWhateverTheDriverAllows)
{
    // IsVSync reports the last requested value.
    GetRenderer().SetVSync(true);
    EXPECT_TRUE(GetRenderer().IsVSync());
    GetRenderer().SetVSync(false);
    EXPECT_FALSE(GetRenderer().IsVSync());
}

} // namespace
