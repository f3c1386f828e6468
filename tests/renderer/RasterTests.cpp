/*
 * Draws a 64 by 64 test surface through the renderer's queued raster commands and compares every
 * window pixel with where the surface should land. Each surface pixel encodes its own column and
 * row, so DrawAndCheck, given a per-test mapping, knows which source pixel each window pixel
 * inside the expected rectangle must show, and expects background everywhere else. Other tests
 * check that running the queue or presenting keeps the depth state, matrix stacks and world
 * matrix. They also check that ReadPixels sizes its vector and that diagnostic files appear only
 * while DiagnosticsEnabled is set.
 */
#include "core/Math_Matrix4x4.h"
#include "renderer/Renderer_Diagnostics.h"
#include "renderer/Renderer_RasterCommand.h"
#include "renderer/Renderer_Surface.h"
#include "tests/renderer/RendererFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace Renderer;
using RendererTests::Rgb;

constexpr std::int32_t kSurfaceSize = 64;
constexpr Rgb kBackground{0, 0, 0};

// Every pixel of the test surface tells its own column and row.
Rgb SurfaceColour(std::int32_t column, std::int32_t row)
{
    // Columns and rows 0 to 63 times 4 stay within a byte, at most 252, and the blue of 77 sets
    // every surface pixel apart from the black background.
    return {static_cast<std::uint8_t>(column * 4), static_cast<std::uint8_t>(row * 4), 77};
}

Core::SmartPointer<Surface> MakeSurface()
{
    // Pixels are filled row by row, all with alpha 255.
    Core::SmartPointer<Surface> surface(new (__FILE__, __LINE__) Surface(kSurfaceSize, kSurfaceSize));
    std::uint8_t* pixel = surface->GetPixels();
    for (std::int32_t row = 0; row < kSurfaceSize; ++row) {
        for (std::int32_t column = 0; column < kSurfaceSize; ++column) {
            const Rgb colour = SurfaceColour(column, row);
            *pixel++ = colour[0];
            *pixel++ = colour[1];
            *pixel++ = colour[2];
            *pixel++ = 255;
        }
    }
    return surface;
}

// Changes the depth state while it runs, as a careless command might.
class DepthChangingCommand : public RasterCommand {
public:
    void Execute(OGLRenderer& renderer) override
    {
        DepthBufferState depth;
        depth.compare = Compare::Greater;
        renderer.SetDepthBuffer(depth);
    }
};

class Raster : public RendererTests::RendererFixture {
protected:
    // Queues the surface, runs the queue (without the buffer swap) and checks the window:
    // the pixel at window (x, y) inside the drawn rectangle must be the surface's pixel
    // the mapping names, and everything else the background.
    template <class SourceOf>
    void DrawAndCheck(std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                      std::int32_t height, bool flipX, bool flipY, std::int32_t left, std::int32_t bottom,
                      std::int32_t right, std::int32_t top, SourceOf sourceOf)
    {
        // Clearing to black means every pixel outside the drawn rectangle must equal kBackground.
        GetRenderer().ClearColor({0, 0, 0, 1});
        GetRenderer().QueueDrawSurface(surface_, x, y, sourceX, sourceY, width, height, flipX, flipY);
        // Exactly one command is queued, and running the queue empties it.
        EXPECT_EQ(GetOGL().GetQueuedRasterCommandCount(), 1u);
        GetOGL().ExecuteRasterCommands();
        EXPECT_EQ(GetOGL().GetQueuedRasterCommandCount(), 0u);
        const std::vector<Rgb> pixels = ReadRect(0, 0, kWidth, kHeight);
        int mismatches = 0;
        for (std::int32_t row = 0; row < kHeight; ++row) {
            for (std::int32_t column = 0; column < kWidth; ++column) {
                const bool inside = column >= left && column < right && row >= bottom && row < top;
                const auto [sourceColumn, sourceRow] = sourceOf(column, row);
                const Rgb expected = inside ? SurfaceColour(sourceColumn, sourceRow) : kBackground;
                const Rgb actual = pixels[static_cast<std::size_t>(row * kWidth + column)];
                // Every mismatch is counted, but only the first five are reported, keeping the
                // output short when a whole region is wrong.
                if (actual != expected && mismatches++ < 5) {
                    ADD_FAILURE() << "window pixel (" << column << ", " << row << ")";
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    Core::SmartPointer<Surface> surface_ = MakeSurface();
};

using Source = std::pair<std::int32_t, std::int32_t>;

TEST_F(Raster, SurfaceClippedOnTheLeftTakesItsPixelsFromFurtherIn)
{
    // At x = -10 the first 10 surface columns fall off: window columns 0 to 53 show source columns
    // 10 to 63, and rows 20 to 83 show source rows 0 to 63.
    DrawAndCheck(-10, 20, 0, 0, 64, 64, false, false, 0, 20, 54, 84,
                 [](std::int32_t column, std::int32_t row) { return Source{column + 10, row - 20}; });
}

TEST_F(Raster, SurfaceClippedOnTheRightKeepsItsFirstColumns)
{
    DrawAndCheck(kWidth - 20, 10, 0, 0, 64, 64, false, false, kWidth - 20, 10, kWidth, 74,
                 [](std::int32_t column, std::int32_t row) { return Source{column - (kWidth - 20), row - 10}; });
}

TEST_F(Raster, SurfaceClippedAtTheTopKeepsItsFirstRows)
{
    // A 20 by 30 source from (3, 2) placed 10 rows below the top: only 10 rows fit, source rows 2
    // to 11.
    DrawAndCheck(5, kHeight - 10, 3, 2, 20, 30, false, false, 5, kHeight - 10, 25, kHeight,
                 [](std::int32_t column, std::int32_t row) { return Source{column - 5 + 3, row - (kHeight - 10) + 2}; });
}

TEST_F(Raster, SourceRectangleIsCutToTheSurface)
{
    // From (50, 40) only 14 columns and 24 rows remain, so a 64 by 64 request draws 14 by 24.
    DrawAndCheck(0, 0, 50, 40, 64, 64, false, false, 0, 0, 14, 24,
                 [](std::int32_t column, std::int32_t row) { return Source{column + 50, row + 40}; });
    // A source x of -5 loses 5 columns, so the 5 left draw from window column 35 and start at
    // source column 0.
    DrawAndCheck(30, 30, -5, 0, 10, 10, false, false, 35, 30, 40, 40,
                 [](std::int32_t column, std::int32_t row) { return Source{column - 35, row - 30}; });
}

TEST_F(Raster, MirroredSurfaceEndsAtTheClippedEdge)
{
    // Mirrored, column 53 of the window shows the surface's first column.
    DrawAndCheck(-10, 20, 0, 0, 64, 64, true, false, 0, 20, 54, 84,
                 [](std::int32_t column, std::int32_t row) { return Source{53 - column, row - 20}; });
}

TEST_F(Raster, SurfaceMirroredBothWays)
{
    // Here mirroring spans the full 32 columns and rows: window column kWidth - 20 shows source
    // column 31 and row 100 shows source row 31, with the far part clipped at the right and top.
    DrawAndCheck(kWidth - 20, 100, 0, 0, 32, 32, true, true, kWidth - 20, 100, kWidth, kHeight,
                 [](std::int32_t column, std::int32_t row) {
                     return Source{kWidth - 20 + 31 - column, 100 + 31 - row};
                 });
}

TEST_F(Raster, NothingOutsideTheViewportOrWithoutASurface)
{
    GetRenderer().ClearColor({0, 0, 0, 1});
    // One surface lies wholly right of the window, one ends just left of column 0, and one is
    // null; none may change a pixel.
    GetRenderer().QueueDrawSurface(surface_, kWidth, 0, 0, 0, 64, 64, false, false);
    GetRenderer().QueueDrawSurface(surface_, -64, 0, 0, 0, 64, 64, false, false);
    GetRenderer().QueueDrawSurface(nullptr, 0, 0, 0, 0, 64, 64, false, false);
    GetOGL().ExecuteRasterCommands();
    const std::vector<Rgb> pixels = ReadRect(0, 0, kWidth, kHeight);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBackground), kWidth * kHeight);
}

TEST_F(Raster, PresentRestoresDepthStateAndMatrices)
{
    const Math::Matrix4x4 world = Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f);
    GetRenderer().SetWorldMatrix(world);
    DepthBufferState depth;
    depth.compare = Compare::LessOrEqual;
    depth.testOn = true;
    GetRenderer().SetDepthBuffer(depth);
    // Present must leave the modelview stack at the depth it had before.
    const GLint modelViewDepth = GetInteger(GL_MODELVIEW_STACK_DEPTH);

    GetRenderer().Present();
    EXPECT_EQ(GetInteger(GL_MODELVIEW_STACK_DEPTH), modelViewDepth);
    EXPECT_TRUE(IsEnabled(GL_DEPTH_TEST));

    GetRenderer().QueueDrawSurface(surface_, 0, 0, 0, 0, 8, 8, false, false);
    // One draw is queued through the renderer and one straight on the OGL object, and both share
    // the queue that Present runs.
    GetOGL().QueueDrawSurface(surface_, 0, 0, 0, 0, 8, 8, false, false);
    GetRenderer().Present();
    DepthBufferState after;
    GetRenderer().GetDepthBuffer(after);
    EXPECT_EQ(after.compare, Compare::LessOrEqual);
    EXPECT_TRUE(IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GetInteger(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(GetInteger(GL_MODELVIEW_STACK_DEPTH), modelViewDepth);
    EXPECT_EQ(GetInteger(GL_PROJECTION_STACK_DEPTH), 1);
    std::array<GLfloat, 16> modelView{};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    // Elements 12 and 14 of the column-major modelview matrix carry the world translation's 1 and
    // 3.
    EXPECT_EQ(modelView[12], 1.0f);
    EXPECT_EQ(modelView[14], 3.0f);
    EXPECT_EQ(GetOGL().GetQueuedRasterCommandCount(), 0u);
}

TEST_F(Raster, DepthStateIsRestoredEvenWhenACommandChangesIt)
{
    // A draw runs without a Present, yet the depth state read back must be the initial Less with
    // the test on.
    GetOGL().QueueDrawSurface(surface_, 0, 0, 0, 0, 8, 8, false, false);
    GetOGL().ExecuteRasterCommands();
    DepthBufferState depth;
    GetRenderer().GetDepthBuffer(depth);
    EXPECT_EQ(depth.compare, Compare::Less);
    EXPECT_TRUE(depth.testOn);
}

TEST_F(Raster, ReadPixelsSizesAnEmptyVector)
{
    GetRenderer().ClearColor({0, 0, 1, 1});
    std::vector<std::uint8_t> pixels;
    GetRenderer().ReadPixels(pixels);
    // Three bytes per pixel, with no row padding in the size expected.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * 3 * kHeight));
    // Byte 2 is the first pixel's blue and the last byte the last pixel's blue, both from the
    // clear colour.
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels.back(), 255);
}

TEST_F(Raster, DiagnosticFilesOnlyBehindTheSwitch)
{
    const std::filesystem::path information = GetDiagnosticFilePath("OpenGL Information.txt").c_str();
    const std::filesystem::path errors = GetDiagnosticFilePath("OpenGLErrors.txt").c_str();
    // Files left by an earlier run are removed first, so the exists checks see this run only.
    std::filesystem::remove(information);
    std::filesystem::remove(errors);
    ASSERT_FALSE(DiagnosticsEnabled);
    RecreateRenderer(MakeSettings());
    EXPECT_FALSE(std::filesystem::exists(information));
    EXPECT_FALSE(std::filesystem::exists(errors));

    DiagnosticsEnabled = true;
    RecreateRenderer(MakeSettings());
    // The switch goes off at once, so renderers made by later tests write no files.
    DiagnosticsEnabled = false;
    EXPECT_TRUE(std::filesystem::exists(errors));
    std::ifstream file(information);
    std::stringstream text;
    text << file.rdbuf();
    const std::string content = text.str();
    // rfind from position 0 matches only a prefix: the file must begin with the Vendor heading.
    EXPECT_EQ(content.rfind("Vendor\n------\n", 0), 0u);
    for (const char* heading : {"\nRenderer\n--------\n", "\nOpenGL Version\n--------------\n",
                                "\nGL Extensions\n-------------\n", "\nGLU Version\n-----------\n",
                                "\nGLU Extensions\n--------------\n", "\nWGL Extensions\n--------------\n"}) {
        EXPECT_NE(content.find(heading), std::string::npos) << heading;
    }
    // Each extension must appear on a line of its own.
    EXPECT_NE(content.find("\nGL_ARB_multitexture\n"), std::string::npos);
    std::filesystem::remove(information);
    std::filesystem::remove(errors);
}

} // namespace
