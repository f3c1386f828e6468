#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_FontCache.h"
#include "pal/PAL_Path.h"
#include "tests/engine/FontTestFiles.h"
#include "tests/support/RendererFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Engine::BitmapFont;
using Engine::FontMetrics;

Core::SmartPointer<BitmapFont> MakeFont(const std::string& path)
{
    return new (__FILE__, __LINE__) BitmapFont(Core::String(path));
}

struct Size {
    float width;
    float height;
};

Size Measure(const BitmapFont& font, const char* text)
{
    Size size{-1.0f, -1.0f};
    font.MeasureString(text, size.width, size.height);
    return size;
}

} // namespace

TEST(BitmapFont, CodesOutsideTheTableGiveTheSpace)
{
    TestSupport::TemporaryFolder folder;
    const auto font = MakeFont(EngineTests::WriteFont(folder, "Distinct", EngineTests::MakeDistinctMetrics()));
    EXPECT_EQ(font->GetGlyph(200).code, 32);
    EXPECT_EQ(font->GetGlyph(10).code, 32);
    EXPECT_EQ(font->GetGlyph(-56).code, 32);
    EXPECT_EQ(font->GetGlyph(127).code, 127);
    EXPECT_EQ(font->GetGlyph(127).advance, 96 * 16 + 2);
    EXPECT_EQ(font->GetCellSize(), 1003);
    EXPECT_EQ(font->GetLineHeight(), 1006.0f);
}

TEST(BitmapFont, MissingFilesGiveZeroMetrics)
{
    TestSupport::TemporaryFolder folder;
    const auto font = MakeFont(folder.PathOf("Nothing"));
    EXPECT_EQ(font->GetGlyph('A').advance, 0);
    EXPECT_EQ(font->GetLineHeight(), 0.0f);
    const Size size = Measure(*font, "ab");
    EXPECT_EQ(size.width, 0.0f);
    EXPECT_EQ(size.height, 0.0f);
}

TEST(BitmapFont, MeasuresTheUnionOfTheCharacterBoxes)
{
    // Glyphs 10 wide, advancing 12, 14 high; cell 16, lines 20 apart. A glyph's box
    // top is at pen y (the cell size on the first line) less H1 and H5 plus G7.
    TestSupport::TemporaryFolder folder;
    FontMetrics plain = EngineTests::MakeUniformMetrics(10, 12, 14, 16, 20);
    FontMetrics offsets = plain;
    offsets.header[FontMetrics::kMeasureOffset] = 2;
    offsets.header[FontMetrics::kSecondMeasureOffset] = 3;
    for (Engine::FontGlyph& glyph : offsets.glyphs) {
        glyph.offsetY = 1;
        glyph.spacing = 2;
    }
    const auto plainFont = MakeFont(EngineTests::WriteFont(folder, "Plain", plain));
    const auto offsetFont = MakeFont(EngineTests::WriteFont(folder, "Offsets", offsets));
    struct Case {
        const BitmapFont& font;
        const char* text;
        Size expected;
    };
    const Case cases[] = {
        {*plainFont, "", {0, 0}},
        {*plainFont, "ab", {22, 14}},
        // The line feed keeps pen x: b's box lies right of a's, one line lower.
        {*plainFont, "a\nb", {22, 20 + 14}},
        // With a carriage return first, b starts the second line at x 0.
        {*plainFont, "a\r\nb", {10, 20 + 14}},
        // A leading carriage return keeps the starting box at (0, 0): the union reaches y 0.
        {*plainFont, "\rab", {22, 16 + 14}},
        // Spaces and tabs are boxes one unit high at pen y less H1; a tab is four spaces.
        {*plainFont, " ", {12, 1}},
        {*plainFont, "\t", {48, 1}},
        {*plainFont, "a\t", {12 + 48, 14}},
        // Each later glyph starts G6 right of the pen and advances G1 - G6.
        {*offsetFont, "ab", {22, 14}},
        {*offsetFont, "aaa", {2 * 12 + 10, 14}},
        // The space box sits at pen y - H1 = 14; the glyph box at 16 - 2 - 3 + 1 = 12.
        {*offsetFont, "a ", {10 + 2 + 12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const Size size = Measure(c.font, c.text);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

TEST(BitmapFont, EmptyPathMeansTheDefaultFontBesideTheExecutable)
{
    const std::string folder = std::string(PAL::GetExecutableDirectory()) + "/Resources/Fonts/DefaultFont";
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> bytes =
        Engine::EncodeFontFile(EngineTests::MakeUniformMetrics(1, 7, 1, 8, 9), u"Default");
    std::ofstream(folder + "/DefaultFont.fbf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const Core::String expectedPath =
        Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
    EXPECT_EQ(Engine::GetDefaultFontPath(), expectedPath);
    Engine::FontCache cache;
    const Core::SmartPointer<BitmapFont> font = cache.GetFont("");
    EXPECT_EQ(font->GetPath(), expectedPath);
    EXPECT_EQ(font->GetGlyph('x').advance, 7);
    // The entry stays under the empty key: the full path is another key.
    EXPECT_EQ(cache.GetFont("").Get(), font.Get());
    EXPECT_NE(cache.GetFont(expectedPath).Get(), font.Get());
    std::filesystem::remove_all(std::string(PAL::GetExecutableDirectory()) + "/Resources");
}

class BitmapFontAtlas : public TestSupport::RendererFixture<160, 120> {};

TEST_F(BitmapFontAtlas, CellsRunDownFromTheTopOfTheAtlas)
{
    // No atlas image: the texture cache's 256 x 256 test pattern stands in.
    TestSupport::TemporaryFolder folder;
    const auto font = MakeFont(EngineTests::WriteFont(folder, "Cells", EngineTests::MakeUniformMetrics(1, 1, 1, 16, 1)));
    ASSERT_TRUE(font->GetTexture());
    EXPECT_EQ(font->GetTexture()->GetWidth(), 256);
    EXPECT_TRUE(font->GetTexture()->IsMipmapped());
    const BitmapFont::GlyphUVs a = font->GetGlyphUVs('A');
    EXPECT_EQ(a[0], Math::Vector2D(0.1875f, 0.75f));
    EXPECT_EQ(a[1], Math::Vector2D(0.25f, 0.75f));
    EXPECT_EQ(a[2], Math::Vector2D(0.25f, 0.8125f));
    EXPECT_EQ(a[3], Math::Vector2D(0.1875f, 0.8125f));
    const BitmapFont::GlyphUVs space = font->GetGlyphUVs(' ');
    EXPECT_EQ(space[3], Math::Vector2D(0.0f, 1.0f));
    EXPECT_EQ(font->GetGlyphUVs(200)[3], space[3]);
}

namespace {

// Ink only in the cells of A (column 3, row 3: texels 48 to 63 both ways), B (the next
// cell) and the last glyph (column 5, row 9): a small block inside A, B's top-left texel
// and the whole last cell.
Renderer::PixelRGBA InkPixel(std::int32_t x, std::int32_t y)
{
    const bool inA = x >= 50 && x < 54 && y >= 52 && y < 56;
    const bool inB = x == 64 && y == 48;
    const bool inLast = x >= 80 && x < 96 && y >= 144 && y < 160;
    return inA || inB || inLast ? Renderer::PixelRGBA{255, 255, 255, 1} : Renderer::PixelRGBA{255, 255, 255, 0};
}

using Ink = BitmapFont::InkBox;

} // namespace

TEST_F(BitmapFontAtlas, InkBoxesWidenTheVisibleTexelsByOneWithinTheCell)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = EngineTests::WriteFont(folder, "Ink", EngineTests::MakeUniformMetrics(1, 1, 1, 16, 1));
    folder.Write("Ink.png", TestSupport::EncodePng(TestSupport::MakeImage(256, 256, InkPixel)));
    const auto font = MakeFont(path);
    // A's block: cell columns 2 to 5 and rows 4 to 7 from the top, so 8 to 12 from the bottom.
    EXPECT_EQ(font->GetInkBox('A'), (Ink{1, 7, 7, 13}));
    EXPECT_EQ(font->GetInkBox('B'), (Ink{0, 14, 2, 16}));
    EXPECT_EQ(font->GetInkBox(127), (Ink{0, 0, 16, 16}));
    EXPECT_TRUE(font->GetInkBox('C').IsEmpty());
    // The ink box's corners sit where the cell's coordinates put those texels.
    const BitmapFont::GlyphUVs a = font->GetInkUVs('A');
    EXPECT_EQ(a[0], Math::Vector2D(49.0f / 256, (256.0f - 64 + 7) / 256));
    EXPECT_EQ(a[2], Math::Vector2D(55.0f / 256, (256.0f - 64 + 13) / 256));
    EXPECT_EQ(font->GetInkUVs(127), font->GetGlyphUVs(127));
}

TEST_F(BitmapFontAtlas, UnreadableAtlasesGiveWholeCells)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = EngineTests::WriteFont(folder, "NoAtlas", EngineTests::MakeUniformMetrics(1, 1, 1, 16, 1));
    const auto missing = MakeFont(path);
    EXPECT_EQ(missing->GetInkBox('A'), (Ink{0, 0, 16, 16}));
    EXPECT_EQ(missing->GetInkUVs('A'), missing->GetGlyphUVs('A'));
    // An atlas too small for the ten rows of cells.
    const std::string small = EngineTests::WriteFont(folder, "Small", EngineTests::MakeUniformMetrics(1, 1, 1, 16, 1));
    folder.Write("Small.png", TestSupport::EncodePng(TestSupport::MakeImage(128, 128, InkPixel)));
    EXPECT_EQ(MakeFont(small)->GetInkBox('C'), (Ink{0, 0, 16, 16}));
}
