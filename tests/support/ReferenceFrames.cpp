/*
 * Checks a drawn frame against stored fixture files. The back buffer is read, flipped to top-first
 * rows with alpha forced opaque, and compared channel by channel with a PNG. A text dump of the
 * renderer's state getters followed by GL's own state is compared with a .state file.
 * ExpectReferenceFrame runs the whole path, and when QUIVALA_UPDATE_FRAMES selects writing, the
 * same frame and text go into those files instead.
 */
#include "tests/support/ReferenceFrames.h"

#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_ColorMaskState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_DitheringState.h"
#include "renderer/Renderer_FillingState.h"
#include "renderer/Renderer_FogState.h"
#include "renderer/Renderer_Image.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_LineState.h"
#include "renderer/Renderer_NormalizeNormalsState.h"
#include "renderer/Renderer_PointState.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_ShadingState.h"
#include "renderer/Renderer_StencilBufferState.h"
#include "renderer/Renderer_TexturingState.h"
#include "renderer/Renderer_TriangleOffsetState.h"
#include "renderer/Renderer_ViewportRect.h"
#include "tests/support/ImageFiles.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace TestSupport {

namespace {

// Only the exact value "1" switches to writing; an unset, empty or other value means comparing.
bool UpdatingFrames()
{
    const char* update = std::getenv("QUIVALA_UPDATE_FRAMES");
    return update != nullptr && std::string(update) == "1";
}

// An empty file name yields the folder itself, which ExpectReferenceFrame uses to create it.
std::filesystem::path FixturePath(const std::string& file)
{
    return std::filesystem::path(QUIVALA_REFERENCE_FRAMES) / file;
}

// The back buffer, top row first, as the PNG stores it.
Renderer::Image ReadBackBuffer(std::int32_t width, std::int32_t height)
{
    Renderer::Image bottomUp;
    bottomUp.width = width;
    bottomUp.height = height;
    // Four bytes a pixel, with the size computed in size_t rather than int.
    bottomUp.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadBuffer(GL_BACK);
    // glReadPixels fills memory from the bottom row of the window upward.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    Renderer::Image image = bottomUp;
    const auto row = static_cast<std::size_t>(image.GetStride());
    // Row y of the read lands at row height-1-y; with a height of 4, row 0 becomes row 3 and row 3
    // becomes row 0.
    for (std::int32_t y = 0; y < height; ++y) {
        std::copy_n(bottomUp.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    }
    // Bytes 3, 7, 11 and so on are the alpha of pixels 0, 1, 2 and so on.
    for (std::size_t alpha = 3; alpha < image.pixels.size(); alpha += 4) {
        image.pixels[alpha] = 255; // the window's alpha is not part of the picture
    }
    return image;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, so a missing .state file shows up as a
    // text mismatch.
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every channel within 1; otherwise how many pixels differ, the first and the largest
// difference, with the frame written beside the temporary folder for a look.
void ExpectSameImage(const Renderer::Image& expected, const Renderer::Image& actual, const std::string& name)
{
    // ASSERT leaves this helper when the sizes differ, so the loop below never indexes past a
    // smaller image.
    ASSERT_EQ(expected.width, actual.width) << name;
    ASSERT_EQ(expected.height, actual.height) << name;
    std::size_t differing = 0;
    std::size_t first = 0;
    int largest = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        const int difference = std::abs(int{expected.pixels[i]} - int{actual.pixels[i]});
        // A difference of exactly 1 is tolerated; 2 or more counts as differing.
        if (difference > 1) {
            // Only the first differing channel sets first, stored as a pixel index: channel 9
            // gives pixel 2.
            first = differing == 0 ? i / 4 : first;
            ++differing;
            largest = std::max(largest, difference);
        }
    }
    if (differing > 0) {
        // The actual frame is written to the system temporary folder under the test's name, so it
        // outlives the test for inspection.
        const std::filesystem::path written = std::filesystem::temp_directory_path() / (name + ".actual.png");
        WriteFile(written, EncodePng(actual));
        // The pixel index splits into column and row: with a width of 10, pixel 23 is x 3, y 2,
        // counted from the top because the images hold the top row first.
        const auto width = static_cast<std::size_t>(actual.width);
        ADD_FAILURE() << name << ": " << differing << " channels differ by more than 1 (largest " << largest
                      << "), the first at x " << first % width << ", y " << first / width << " from the top; "
                      << "the frame is in " << written;
    }
}

// Prints four components separated by spaces; used by the fog colour and global ambient lines.
std::ostream& operator<<(std::ostream& out, const Math::Color& color)
{
    return out << color.r << ' ' << color.g << ' ' << color.b << ' ' << color.a;
}

// Serves both texture units: get is the renderer member that fills a unit's state, called through
// the member pointer, and a unit with no texture prints ID 0.
template <class UnitState>
void DescribeUnit(std::ostream& out, Renderer::IRenderer& renderer, void (Renderer::IRenderer::*get)(UnitState&),
                  int unit)
{
    UnitState state;
    (renderer.*get)(state);
    const Core::SmartPointer<Renderer::ITexture> texture = renderer.GetTexture(unit);
    out << "unit " << unit << ": mode " << state.environmentMode << " filter " << state.filter << " wrap "
        << state.wrapS << ' ' << state.wrapT << " on " << state.enabled << " generation "
        << state.coordinateGeneration << " 1D " << state.oneDimensional << " texture "
        << (texture ? texture->GetID() : 0u) << '\n';
}

// Writes one line per state group from the renderer's getters in a fixed order, so the text
// compares line by line with the stored record.
void DescribeRecord(std::ostream& out, Renderer::IRenderer& renderer)
{
    Renderer::ColorMaskState mask;
    renderer.GetColorMask(mask);
    out << "colour mask " << mask.red << mask.green << mask.blue << mask.alpha << '\n';
    Renderer::ScissorState scissor;
    renderer.GetScissor(scissor);
    out << "scissor " << scissor.x << ' ' << scissor.y << ' ' << scissor.width << ' ' << scissor.height << " on "
        << scissor.scissorOn << '\n';
    Renderer::AlphaBlendingState blending;
    renderer.GetAlphaBlending(blending);
    out << "blending " << blending.sourceFactor << ' ' << blending.destinationFactor << " on " << blending.blendingOn
        << '\n';
    Renderer::AlphaTestingState alphaTest;
    renderer.GetAlphaTesting(alphaTest);
    out << "alpha test " << alphaTest.compare << ' ' << alphaTest.reference << " on " << alphaTest.testOn << '\n';
    Renderer::CullingState culling;
    renderer.GetCulling(culling);
    out << "culling " << culling.face << " on " << culling.cullingOn << '\n';
    Renderer::FogState fog(0, Math::Color(), 0.0f, 0.0f, 0.0f, false);
    renderer.GetFog(fog);
    out << "fog " << fog.mode << ' ' << fog.color << ' ' << fog.start << ' ' << fog.end << ' ' << fog.density
        << " on " << fog.fogOn << '\n';
    Renderer::FillingState filling;
    renderer.GetFilling(filling);
    Renderer::ShadingState shading;
    renderer.GetShading(shading);
    out << "filling " << filling.mode << " shading " << shading.mode << '\n';
    Renderer::DepthBufferState depth;
    renderer.GetDepthBuffer(depth);
    out << "depth " << depth.compare << " test " << depth.testOn << " write " << depth.writeOn << '\n';
    Renderer::StencilBufferState stencil;
    renderer.GetStencilBuffer(stencil);
    out << "stencil " << stencil.compare << ' ' << stencil.failOperation << ' ' << stencil.depthFailOperation << ' '
        << stencil.passOperation << ' ' << stencil.reference << ' ' << stencil.compareMask << ' '
        << stencil.writeMask << " on " << stencil.testOn << '\n';
    Renderer::TriangleOffsetState offset;
    renderer.GetTriangleOffset(offset);
    Renderer::DitheringState dithering;
    renderer.GetDithering(dithering);
    Renderer::PointState point;
    renderer.GetPoint(point);
    Renderer::LineState line;
    renderer.GetLine(line);
    out << "offset " << offset.factor << ' ' << offset.units << " on " << offset.offsetOn << " dithering "
        << dithering.ditheringOn << " point " << point.size << " line " << line.width << '\n';
    Renderer::LightingState lighting;
    renderer.GetLighting(lighting);
    Renderer::NormalizeNormalsState normalize;
    renderer.GetNormalizeNormals(normalize);
    out << "lighting " << lighting.globalAmbient << " local " << lighting.localViewer << " on "
        << lighting.lightingOn << " normalize " << normalize.normalizeOn << '\n';
    DescribeUnit(out, renderer, &Renderer::IRenderer::GetTextureUnit0, 0);
    DescribeUnit(out, renderer, &Renderer::IRenderer::GetTextureUnit1, 1);
    const Renderer::ViewportRect viewport = renderer.GetViewport();
    out << "viewport " << viewport.x << ' ' << viewport.y << ' ' << viewport.width << ' ' << viewport.height << '\n';
}

// Queries GL directly rather than the renderer, so a renderer record that disagrees with real GL
// state shows as a text difference.
void DescribeGl(std::ostream& out)
{
    const std::pair<const char*, GLenum> capabilities[] = {
        {"GL_BLEND", GL_BLEND},
        {"GL_ALPHA_TEST", GL_ALPHA_TEST},
        {"GL_DEPTH_TEST", GL_DEPTH_TEST},
        {"GL_CULL_FACE", GL_CULL_FACE},
        {"GL_SCISSOR_TEST", GL_SCISSOR_TEST},
        {"GL_STENCIL_TEST", GL_STENCIL_TEST},
        {"GL_TEXTURE_1D", GL_TEXTURE_1D},
        {"GL_TEXTURE_2D", GL_TEXTURE_2D},
        {"GL_TEXTURE_GEN_S", GL_TEXTURE_GEN_S},
        {"GL_TEXTURE_GEN_T", GL_TEXTURE_GEN_T},
        {"GL_FOG", GL_FOG},
        {"GL_LIGHTING", GL_LIGHTING},
        {"GL_DITHER", GL_DITHER},
        {"GL_VERTEX_ARRAY", GL_VERTEX_ARRAY},
        {"GL_COLOR_ARRAY", GL_COLOR_ARRAY},
        {"GL_NORMAL_ARRAY", GL_NORMAL_ARRAY},
        {"GL_TEXTURE_COORD_ARRAY", GL_TEXTURE_COORD_ARRAY},
    };
    for (const auto& [name, capability] : capabilities) {
        // glIsEnabled returns GLboolean, an unsigned char type; int{} makes it print as 0 or 1
        // instead of a raw character.
        out << name << ' ' << int{glIsEnabled(capability)} << '\n';
    }
    const std::pair<const char*, GLenum> integers[] = {
        {"GL_BLEND_SRC", GL_BLEND_SRC},
        {"GL_BLEND_DST", GL_BLEND_DST},
        {"GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC},
        {"GL_DEPTH_FUNC", GL_DEPTH_FUNC},
        {"GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK},
        {"GL_CULL_FACE_MODE", GL_CULL_FACE_MODE},
        {"GL_SHADE_MODEL", GL_SHADE_MODEL},
        {"GL_TEXTURE_BINDING_2D", GL_TEXTURE_BINDING_2D},
    };
    for (const auto& [name, value] : integers) {
        GLint integer = 0;
        // Each name fills a single GLint, so only single-valued settings fit this table.
        glGetIntegerv(value, &integer);
        out << name << ' ' << integer << '\n';
    }
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    GLfloat alphaReference = 0.0f;
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaReference);
    out << "GL_TEXTURE_ENV_MODE " << environment << "\nGL_ALPHA_TEST_REF " << alphaReference << '\n';
}

} // namespace

std::string DescribeDrawingState(Renderer::IRenderer& renderer)
{
    std::ostringstream out;
    DescribeRecord(out, renderer);
    DescribeGl(out);
    return out.str();
}

void ExpectReferenceFrame(Renderer::IRenderer& renderer, const std::string& name, std::int32_t width,
                          std::int32_t height)
{
    // The state text and the frame are both captured before any file is touched, so update and
    // compare modes handle the same data.
    const std::string state = DescribeDrawingState(renderer);
    const Renderer::Image frame = ReadBackBuffer(width, height);
    if (UpdatingFrames()) {
        // Creates the fixture folder if it is missing, writes both files and skips every
        // comparison.
        std::filesystem::create_directories(FixturePath(""));
        WriteFile(FixturePath(name + ".png"), EncodePng(frame));
        std::ofstream(FixturePath(name + ".state")) << state;
        return;
    }
    Renderer::Image expected;
    // A missing or unreadable PNG fails the test and leaves the function at once, so the state is
    // not compared.
    ASSERT_TRUE(Renderer::LoadImageFile(FixturePath(name + ".png").string(), expected))
        << "no reference frame " << FixturePath(name + ".png");
    // Image mismatches are reported with ADD_FAILURE, so the state comparison below still runs.
    ExpectSameImage(expected, frame, name);
    // The whole text is compared as one string, and a failure shows both texts.
    EXPECT_EQ(ReadText(FixturePath(name + ".state")), state) << name;
}

} // namespace TestSupport
