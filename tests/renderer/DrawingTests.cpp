// Query objects (OpenGL 1.5) count the vertices a draw hands to OpenGL (their prototypes
// are declared for the whole test program: see CMakeLists.txt).

#include "core/Math_Matrix4x4.h"
#include "renderer/Internal_OGLCodes.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_StateCodes.h"
#include "tests/renderer/RendererFixture.h"

#include <cmath>
#include <functional>

namespace DrawingTests {

using namespace Renderer;
using RendererTests::Rgb;

// White is the current colour and black the clear colour that SetUp sets, so a pixel reads one or
// the other.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Four 10 x 10 squares of two triangles each, side by side along the bottom row of
// the window from x = 0: vertices 0-5 are square 0, 6-11 square 1, and so on.
std::vector<float> SquarePositions()
{
    std::vector<float> positions;
    for (int square = 0; square < 4; ++square) {
        // Squares sit 20 pixels apart, so square k covers x from 20k to 20k + 10, and DrawnSquares
        // samples its centre (20k + 5, 5).
        const float left = 20.0f * square;
        const float right = left + 10.0f;
        // Each square is made of the triangles (left-bottom, right-bottom, right-top) and
        // (left-bottom, right-top, left-top), 18 floats per square. That makes 72 floats, or 24
        // vertices.
        positions.insert(positions.end(), {left, 0, 0, right, 0, 0, right, 10, 0, left, 0, 0, right, 10, 0, left, 10, 0});
    }
    return positions;
}

TEST(PrimitiveKinds, ModesAndVertexCounts)
{
    struct KindCase {
        std::int32_t kind;
        bool draws;
        GLenum mode;
        std::int32_t verticesForThree;
    };
    const KindCase cases[] = {{0, true, GL_POINTS, 3},         {1, true, GL_LINES, 6},
                              {2, true, GL_LINE_STRIP, 4},     {3, false, 0, 0},
                              {4, true, GL_TRIANGLES, 9},      {5, true, GL_TRIANGLE_STRIP, 5},
                              {6, true, GL_TRIANGLE_FAN, 5},   {7, false, 0, 0},
                              {-1, false, 0, 0}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        GLenum mode = 0;
        EXPECT_EQ(OGLCodes::PrimitiveMode(c.kind, mode), c.draws);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(OGLCodes::VertexCount(c.kind, 3), c.verticesForThree);
    }
}

// Pixel coordinates, a black clear and a white current colour are set up for every test.
class Drawing : public RendererTests::RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // On a skipped test, SetUp returns before any renderer call.
        if (IsSkipped()) {
            return;
        }
        // Pixel coordinates make the square positions land on the pixels that DrawnSquares reads.
        UsePixelCoordinates();
        GetRenderer().ClearColor({0, 0, 0, 1});
        GetRenderer().SetCurrentColor({1, 1, 1, 1});
    }

    // Which of the four squares are drawn (their centres are white).
    std::array<bool, 4> DrawnSquares()
    {
        std::array<bool, 4> drawn{};
        for (int square = 0; square < 4; ++square) {
            drawn[square] = ReadPixel(20 * square + 5, 5) == kWhite;
        }
        return drawn;
    }

    // Which of the rows 0 to 15 hold a lit pixel at column 5.
    std::array<bool, 16> LitRows()
    {
        std::array<bool, 16> lit{};
        // Reads one column, x 5 and rows 0 to 15 from the bottom. A row counts as lit when its
        // pixel is anything but black.
        const std::vector<Rgb> column = ReadRect(5, 0, 1, 16);
        for (std::size_t row = 0; row < lit.size(); ++row) {
            lit[row] = column[row] != kBlack;
        }
        return lit;
    }

    // Reads the current GL matrix as 16 floats. ToArray copies Matrix4x4::m in its stored order,
    // so the two compare entry by entry only if m holds the GL layout.
    static std::array<GLfloat, 16> GetMatrix(GLenum name)
    {
        std::array<GLfloat, 16> values{};
        glGetFloatv(name, values.data());
        return values;
    }

    static std::array<GLfloat, 16> ToArray(const Math::Matrix4x4& matrix)
    {
        std::array<GLfloat, 16> values{};
        std::copy(std::begin(matrix.m), std::end(matrix.m), values.begin());
        return values;
    }
};

// DrawRange takes first and last vertex inclusive: 0 to 5 is square 0 and 12 to 17 is square 2. A
// last below first draws nothing.
TEST_F(Drawing, DrawRangeDrawsTheVerticesFromFirstToLast)
{
    const std::vector<float> positions = SquarePositions();
    EXPECT_EQ(GetRenderer().GetPrimitiveType(), PrimitiveKind::Triangles);
    GetRenderer().DrawRange(0, 5);
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{false, false, false, false})) << "no position array yet";

    GetRenderer().SetVertexArray(positions.data());
    GetRenderer().DrawRange(0, 5);
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{true, false, false, false}));
    GetRenderer().DrawRange(12, 17);
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{true, false, true, false}));
    GetRenderer().DrawRange(3, 2);
    GetRenderer().DrawRange(9, 7);
    GetRenderer().Draw(0);
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{true, false, true, false}));
    // Draw(n) draws vertices 0 to n - 1, so 12 adds square 1 to the squares already lit. Draw(0)
    // above drew nothing.
    GetRenderer().Draw(12);
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{true, true, true, false}));

    GetRenderer().ClearColor({0, 0, 0, 1});
    // Kinds without a GL mode draw nothing, even over all 24 vertices.
    for (const std::int32_t kind : {3, 7, -1}) {
        GetRenderer().SetPrimitiveType(kind);
        GetRenderer().Draw(24);
    }
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{false, false, false, false}));
    // A null vertex array also turns the GL vertex array off.
    GetRenderer().SetVertexArray(nullptr);
    EXPECT_FALSE(IsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(Drawing, DrawsHandOpenGLTheVertexCountOfTheirKind)
{
    ASSERT_TRUE(GetOGL().HasExtension("GL_ARB_pipeline_statistics_query"));
    const std::vector<float> positions = SquarePositions();
    const std::uint16_t indices16[] = {0, 0, 18, 19, 23, 20, 20, 20, 0, 0};
    IRenderer& renderer = GetRenderer();
    renderer.SetVertexArray(positions.data());
    // Each case is a closure, so the draw runs inside CountWhileDrawing. Because the closure sets
    // the primitive type, that type stays set after the draw.
    const auto drawRange = [&renderer](std::int32_t kind, std::int32_t first, std::int32_t last) {
        return [&renderer, kind, first, last] {
            renderer.SetPrimitiveType(kind);
            renderer.DrawRange(first, last);
        };
    };
    const auto drawArrays = [&renderer](std::int32_t kind, std::int32_t first, std::int32_t count) {
        return [&renderer, kind, first, count] { renderer.DrawArrays(kind, first, count); };
    };
    const struct {
        const char* name;
        std::function<void()> draw;
        GLuint vertices;
    } cases[] = {
        {"DrawRange (0, 5) of triangles", drawRange(PrimitiveKind::Triangles, 0, 5), 6},
        {"DrawRange (6, 11) of triangles", drawRange(PrimitiveKind::Triangles, 6, 11), 6},
        {"DrawRange (3, 2)", drawRange(PrimitiveKind::Triangles, 3, 2), 0},
        {"DrawRange (2, 5) of lines", drawRange(PrimitiveKind::Lines, 2, 5), 4},
        {"DrawRange (1, 3) of a line strip", drawRange(PrimitiveKind::LineStrip, 1, 3), 3},
        {"DrawRange (4, 10) of points", drawRange(PrimitiveKind::Points, 4, 10), 7},
        {"DrawRange (0, 5) of kind 3", drawRange(3, 0, 5), 0},
        {"Draw (0)", [&renderer] { renderer.Draw(0); }, 0},
        {"DrawRange (2, 7) of a strip with 16-bit indices",
         [&] {
             renderer.SetIndexArray16(indices16);
             drawRange(PrimitiveKind::TriangleStrip, 2, 7)();
             // Clearing the index array makes the later cases draw unindexed.
             renderer.SetIndexArray16(nullptr);
         },
         6},
        {"DrawArrays (1, 4, 3)", drawArrays(PrimitiveKind::Lines, 4, 3), 6},
        {"DrawArrays (3, 0, 5)", drawArrays(3, 0, 5), 0},
        {"DrawArrays of 5 points", drawArrays(PrimitiveKind::Points, 0, 5), 5},
        {"DrawArrays of a 3-line strip", drawArrays(PrimitiveKind::LineStrip, 0, 3), 4},
        {"DrawArrays of 2 triangles", drawArrays(PrimitiveKind::Triangles, 0, 2), 6},
        {"DrawArrays of a 3-triangle strip", drawArrays(PrimitiveKind::TriangleStrip, 0, 3), 5},
        {"DrawArrays of a 3-triangle fan", drawArrays(PrimitiveKind::TriangleFan, 0, 3), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TestSupport::CountWhileDrawing(GL_VERTICES_SUBMITTED_ARB, c.draw), c.vertices);
    }
    // DrawArrays takes its kind as an argument, so the type left behind is TriangleStrip, from the
    // last DrawRange case.
    EXPECT_EQ(renderer.GetPrimitiveType(), PrimitiveKind::TriangleStrip);
}

// With an index array set, first and last are positions in that array, not vertex numbers.
TEST_F(Drawing, IndexedRangesStartAtTheFirstIndexNumber)
{
    const std::vector<float> positions = SquarePositions();
    GetRenderer().SetVertexArray(positions.data());
    // A strip over square 3: indices 2 to 7 are 18, 19, 20, 23 and two repeats.
    const std::uint16_t indices16[] = {0, 0, 18, 19, 23, 20, 20, 20, 0, 0};
    GetRenderer().SetIndexArray16(indices16);
    GetRenderer().SetPrimitiveType(PrimitiveKind::TriangleStrip);
    // Positions 2 to 7 give indices 18, 19, 23, 20, 20 and 20. The strip triangles (18, 19, 23)
    // and (19, 23, 20) cover square 3; the last two triangles repeat vertex 20 and have no area.
    GetRenderer().DrawRange(2, 7);
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{false, false, false, true}));

    // Positions 3 to 8 hold vertices 6 to 11, which is square 1.
    const std::uint32_t indices32[] = {9, 9, 9, 6, 7, 8, 9, 10, 11};
    GetRenderer().SetIndexArray(indices32);
    GetRenderer().SetPrimitiveType(PrimitiveKind::Triangles);
    GetRenderer().DrawRange(3, 8);
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{false, true, false, true}));

    // With the 32-bit array cleared, no index array is in use, the 16-bit one included: DrawRange
    // 0 to 5 again draws vertices 0 to 5 directly. Nothing is cleared in between, so squares 1 and
    // 3 stay lit.
    GetRenderer().SetIndexArray(nullptr);
    GetRenderer().DrawRange(0, 5);
    EXPECT_EQ(DrawnSquares(), (std::array<bool, 4>{true, true, false, true}));
}

TEST_F(Drawing, DrawArraysCountsVerticesByKind)
{
    // Twelve horizontal lines of vertex pairs, line i on row i.
    std::vector<float> lines;
    std::vector<float> points;
    for (int row = 0; row < 12; ++row) {
        // A y of row + 0.5 centres each line or point on its pixel row, so it lights only that
        // row.
        const float y = row + 0.5f;
        lines.insert(lines.end(), {0.0f, y, 0.0f, 10.0f, y, 0.0f});
        points.insert(points.end(), {5.5f, y, 0.0f});
    }
    // The renderer turns smoothing on, which spreads a line over its neighbour rows.
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    GetRenderer().SetVertexArray(lines.data());
    GetRenderer().DrawArrays(PrimitiveKind::Lines, 4, 3);  // vertices 4 to 9: lines on rows 2, 3 and 4
    std::array<bool, 16> expected{};
    expected[2] = expected[3] = expected[4] = true;
    EXPECT_EQ(LitRows(), expected);
    // Kinds 3 and 9 have no GL mode, so the lit rows stay as they were.
    GetRenderer().DrawArrays(3, 0, 5);
    GetRenderer().DrawArrays(9, 0, 5);
    EXPECT_EQ(LitRows(), expected);

    // The clear removes the lines so that only the points show.
    GetRenderer().ClearColor({0, 0, 0, 1});
    GetRenderer().SetVertexArray(points.data());
    GetRenderer().DrawArrays(PrimitiveKind::Points, 7, 2);  // points on rows 7 and 8
    expected = {};
    expected[7] = expected[8] = true;
    EXPECT_EQ(LitRows(), expected);
}

TEST_F(Drawing, ColourAndTextureCoordinateArrays)
{
    const std::vector<float> positions = SquarePositions();
    std::vector<float> colors;
    for (int vertex = 0; vertex < 24; ++vertex) {
        // Vertices 0 to 5 (square 0) get red plus blue, which reads as 255, 0, 255. All others get
        // blue only.
        colors.insert(colors.end(), {vertex < 6 ? 1.0f : 0.0f, 0.0f, 1.0f, 1.0f});
    }
    GetRenderer().SetVertexArray(positions.data());
    GetRenderer().SetColorArray(colors.data());
    EXPECT_TRUE(IsEnabled(GL_COLOR_ARRAY));
    GetRenderer().Draw(12);
    EXPECT_EQ(ReadPixel(5, 5), (Rgb{255, 0, 255}));
    EXPECT_EQ(ReadPixel(25, 5), (Rgb{0, 0, 255}));
    GetRenderer().SetColorArray(nullptr);
    EXPECT_FALSE(IsEnabled(GL_COLOR_ARRAY));

    const float coordinates[] = {0, 0, 1, 0, 1, 1};
    GetRenderer().SetTexCoordArray(1, coordinates);
    // Setting unit 1's coordinates leaves the client active texture at unit 1, so the IsEnabled
    // queries below see unit 1's array.
    EXPECT_EQ(GetInteger(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_COORD_ARRAY));
    GetRenderer().SetTexCoordArray(1, nullptr);
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_COORD_ARRAY));
    const float normals[] = {0, 0, 1};
    GetRenderer().SetNormalArray(normals);
    EXPECT_TRUE(IsEnabled(GL_NORMAL_ARRAY));
}

// The same memory given as float colours and then as byte colours is handed to OpenGL
// again with the new layout.
TEST_F(Drawing, ByteColourArraysHoldFourBytesPerVertex)
{
    const std::vector<float> positions = SquarePositions();
    // 96 floats give 384 bytes. The first 96 bytes receive 24 RGBA byte colours, and the rest stay
    // zero.
    std::vector<float> storage(24 * 4, 0.0f);
    auto* bytes = reinterpret_cast<std::uint8_t*>(storage.data());
    for (int vertex = 0; vertex < 24; ++vertex) {
        const std::uint8_t color[4] = {static_cast<std::uint8_t>(vertex < 6 ? 255 : 0), 0, 255, 255};
        std::copy(std::begin(color), std::end(color), bytes + vertex * 4);
    }
    GetRenderer().SetVertexArray(positions.data());
    // The same memory is first given as float colours. The draw's colours show that the byte
    // layout given next replaces it.
    GetRenderer().SetColorArray(storage.data());
    GetRenderer().SetByteColorArray(bytes);
    GetRenderer().Draw(12);
    EXPECT_EQ(ReadPixel(5, 5), (Rgb{255, 0, 255}));
    EXPECT_EQ(ReadPixel(25, 5), (Rgb{0, 0, 255}));
    // A null byte array turns the colour array off as well.
    GetRenderer().SetByteColorArray(nullptr);
    EXPECT_FALSE(IsEnabled(GL_COLOR_ARRAY));
}

// The renderer keeps world and view apart, but GL's modelview matrix is their product, view times
// world.
TEST_F(Drawing, ModelViewIsViewTimesWorld)
{
    const Math::Matrix4x4 world = Math::Matrix4x4::Translation(5.0f, 0.0f, 0.0f);
    const Math::Matrix4x4 view = Math::Matrix4x4::RotationZ(90.0f);
    GetRenderer().SetWorldMatrix(world);
    GetRenderer().SetViewMatrix(view);
    EXPECT_EQ(ToArray(GetRenderer().GetWorldMatrix()), ToArray(world));
    EXPECT_EQ(ToArray(GetRenderer().GetViewMatrix()), ToArray(view));
    EXPECT_EQ(GetMatrix(GL_MODELVIEW_MATRIX), ToArray(view * world));

    const Math::Matrix4x4 projection = Math::Matrix4x4::Perspective(60.0f, 1.5f, 1.0f, 50.0f);
    GetRenderer().SetProjectionMatrix(projection);
    EXPECT_EQ(GetMatrix(GL_PROJECTION_MATRIX), ToArray(projection));
    EXPECT_EQ(ToArray(GetRenderer().GetProjectionMatrix()), ToArray(projection));

    const Math::Matrix4x4 scale = Math::Matrix4x4::Scale(2.0f, 3.0f, 1.0f);
    GetRenderer().SetTextureMatrix(1, scale);
    // SetTextureMatrix leaves GL in texture matrix mode on unit 1, so later matrix loads must
    // choose their own mode. Unit 0's texture matrix still equals a default-constructed one.
    EXPECT_EQ(GetInteger(GL_MATRIX_MODE), GL_TEXTURE);
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(GetMatrix(GL_TEXTURE_MATRIX), ToArray(scale));
    EXPECT_EQ(ToArray(GetRenderer().GetTextureMatrix(1)), ToArray(scale));
    EXPECT_EQ(ToArray(GetRenderer().GetTextureMatrix(0)), ToArray(Math::Matrix4x4()));
}

// The point's eye depth is 1.5 - 20 = -18.5, because the rotation about z keeps z. That lies
// between the near plane 1 and the far plane 100, so the window z falls inside 0 to 1.
TEST_F(Drawing, ProjectAndUnprojectInvertEachOther)
{
    GetRenderer().SetProjectionMatrix(Math::Matrix4x4::Perspective(60.0f, 4.0f / 3.0f, 1.0f, 100.0f));
    GetRenderer().SetViewMatrix(Math::Matrix4x4::Translation(0.0f, 0.0f, -20.0f));
    GetRenderer().SetWorldMatrix(Math::Matrix4x4::RotationZ(30.0f));
    const Math::Vector3D point{3.0f, -2.0f, 1.5f};
    Math::Vector3D window;
    ASSERT_TRUE(GetRenderer().Project(window, point));
    EXPECT_GT(window.z, 0.0f);
    EXPECT_LT(window.z, 1.0f);
    Math::Vector3D back;
    ASSERT_TRUE(GetRenderer().Unproject(back, window));
    EXPECT_NEAR(back.x, point.x, 1e-3);
    EXPECT_NEAR(back.y, point.y, 1e-3);
    EXPECT_NEAR(back.z, point.z, 1e-3);

    // The window centre of the origin on the view axis.
    GetRenderer().SetWorldMatrix(Math::Matrix4x4());
    // The origin sits on the view axis at eye depth -20, so it projects to the window centre.
    ASSERT_TRUE(GetRenderer().Project(window, {0.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(window.x, kWidth / 2.0f, 1e-3);
    EXPECT_NEAR(window.y, kHeight / 2.0f, 1e-3);

    // A singular matrix makes both fail and leaves the result alone.
    Math::Matrix4x4 zero;
    // Every entry is set to zero so that the projection cannot be inverted.
    std::fill(std::begin(zero.m), std::end(zero.m), 0.0f);
    GetRenderer().SetProjectionMatrix(zero);
    Math::Vector3D untouched{7.0f, 8.0f, 9.0f};
    EXPECT_FALSE(GetRenderer().Project(untouched, point));
    // Unproject treats its input as a window point. Both calls fail and leave untouched as it was.
    EXPECT_FALSE(GetRenderer().Unproject(untouched, point));
    EXPECT_EQ(untouched, (Math::Vector3D{7.0f, 8.0f, 9.0f}));
}

// GetViewport reads GL's state: after glViewport is called directly, it reports the new x and
// height. The depth range 0.25 to 0.75 comes back as set.
TEST_F(Drawing, ViewportIsReadBackFromOpenGL)
{
    GetRenderer().SetViewport({10, 20, 30, 40, 0.25f, 0.75f});
    ViewportRect viewport = GetRenderer().GetViewport();
    EXPECT_EQ(viewport, (ViewportRect{10, 20, 30, 40, 0.25f, 0.75f}));
    glViewport(1, 2, 3, 4);
    viewport = GetRenderer().GetViewport();
    EXPECT_EQ(viewport.x, 1);
    EXPECT_EQ(viewport.height, 4);
}

// The scissor starts at 10, 10 and spans 20 pixels, so it covers pixels 10 to 29. 29 is red, while
// 30 and 9 stay black.
TEST_F(Drawing, ClearsTouchOnlyTheScissorArea)
{
    ScissorState scissor;
    scissor.x = 10;
    scissor.y = 10;
    scissor.width = 20;
    scissor.height = 20;
    scissor.scissorOn = true;
    GetRenderer().SetScissor(scissor);
    GetRenderer().ClearColor({1, 0, 0, 1});
    EXPECT_EQ(ReadPixel(15, 15), (Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(29, 29), (Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(30, 15), kBlack);
    EXPECT_EQ(ReadPixel(9, 9), kBlack);

    // ClearAll clears colour, depth 0.25 and stencil 3 together, and only inside the scissor.
    GetRenderer().ClearAll({0, 1, 0, 1}, 0.25f, 3);
    EXPECT_EQ(ReadPixel(15, 15), (Rgb{0, 255, 0}));
    GLfloat depth = 0.0f;
    glReadPixels(15, 15, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.25f, 1e-6);
    GLint stencil = 0;
    glReadPixels(15, 15, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    EXPECT_EQ(stencil, 3);
    GetRenderer().ClearDepth(0.5f);
    GetRenderer().ClearStencil(5);
    glReadPixels(15, 15, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glReadPixels(15, 15, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    EXPECT_NEAR(depth, 0.5f, 1e-6);
    EXPECT_EQ(stencil, 5);
    // Pixel (5, 5) lies outside every scissored clear, so its stencil stays 0.
    glReadPixels(5, 5, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    EXPECT_EQ(stencil, 0);
}

TEST_F(Drawing, DrawRectFillsTheRectangle)
{
    // The arguments are two corners, x 40 to 50 and y 40 to 45, not a corner and a size. With a
    // size of 50 x 45, pixel (45, 46) would be lit.
    GetRenderer().DrawRect(40.0f, 40.0f, 50.0f, 45.0f);
    EXPECT_EQ(ReadPixel(45, 42), kWhite);
    EXPECT_EQ(ReadPixel(45, 46), kBlack);
}

} // namespace DrawingTests
