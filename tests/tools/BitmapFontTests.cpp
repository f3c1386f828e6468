#include "engine/Engine_FontFile.h"
#include "tests/tools/GeneratedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace ResgenTest;

constexpr int kCellsPerRow = 10;

// A font as the text node reads it: the header values and glyph records through
// the engine's own reader, and the atlas.
struct Font {
    std::size_t fileSize = 0;
    int nameLength = 0;
    Engine::FontMetrics metrics;
    Picture atlas;

    int Cell() const { return metrics.header[Engine::FontMetrics::kCellSize]; }
    int Header(int i) const { return metrics.header[i]; }
    const Engine::FontGlyph& Of(char c) const { return metrics.glyphs[static_cast<unsigned char>(c) - 32]; }
};

Font LoadFont(const std::string& name)
{
    const auto base = GeneratedFolder() / "Fonts" / name / name;
    const Bytes bytes = ReadBytes(base.string() + ".fbf");
    Font font;
    font.fileSize = bytes.size();
    font.nameLength = Int32At(bytes, 0);
    Engine::DecodeFontFile(bytes.data(), bytes.size(), font.metrics);
    font.atlas = LoadPicture(base.string() + ".png");
    return font;
}

// The ink of one cell, in texels from the cell's top-left corner; empty when none.
struct InkBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

InkBox InkOfCell(const Font& font, int index)
{
    const int cell = font.Cell();
    const int cellX = (index % kCellsPerRow) * cell, cellY = (index / kCellsPerRow) * cell;
    InkBox box;
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            if (font.atlas.Alpha(cellX + x, cellY + y) > 0) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                    std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

// The rightmost inked texel of a line laid out by the text node's pen rules, the
// line starting at x = start.
double RightmostInk(const Font& font, const std::string& line, double start)
{
    double x = 0;
    double right = start;
    for (char c : line) {
        const Engine::FontGlyph& g = font.Of(c);
        if (c == ' ') {
            x += g.advance;
            continue;
        }
        double offset = g.offsetX;
        if (x != 0) {
            offset = std::ceil(offset);
            x += g.spacing;
        }
        const double origin = x;
        const InkBox ink = InkOfCell(font, static_cast<unsigned char>(c) - 32);
        right = std::max(right, start + origin - offset + ink.right);
        x = origin + g.advance;
        if (x != 0) {
            x -= g.spacing;
        }
    }
    return right;
}

class BitmapFont : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(BitmapFont, FileHasTheFixedLayoutAndASquareAtlas)
{
    const Font font = LoadFont(GetParam());
    EXPECT_GT(font.nameLength, 0);
    EXPECT_EQ(font.fileSize, 3300u + 2u * font.nameLength);
    EXPECT_EQ(font.atlas.width, font.atlas.height);
    EXPECT_GE(font.atlas.width, 10 * font.Cell());
    EXPECT_GT(font.Header(Engine::FontMetrics::kLineHeight), 0);
}

// Every printable glyph has ink inside its own cell and none in the cell's margin;
// its width, height and top as MeasureString reads them are those of that ink, and
// its origin lies on the pen.
TEST_P(BitmapFont, GlyphMetricsDescribeTheAtlas)
{
    const Font font = LoadFont(GetParam());
    const int cell = font.Cell();
    EXPECT_TRUE(InkOfCell(font, 0).Empty()) << "the space has no ink";
    for (int code = 33; code <= 126; ++code) {
        SCOPED_TRACE(code);
        const Engine::FontGlyph& g = font.metrics.glyphs[code - 32];
        EXPECT_EQ(g.code, code);
        const InkBox ink = InkOfCell(font, code - 32);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, 2);
        EXPECT_GE(ink.top, 2);
        EXPECT_LE(ink.right, cell - 2);
        EXPECT_LE(ink.bottom, cell - 2);
        EXPECT_EQ(g.width, ink.right - ink.left);
        EXPECT_EQ(g.height, ink.bottom - ink.top);
        // MeasureString's box top, with the cell's top edge at 0: H3 - H1 - H5 + G7.
        EXPECT_EQ(cell - font.Header(1) - font.Header(5) + g.offsetY, ink.top);
        EXPECT_GT(g.advance, 0);
        EXPECT_NEAR(ink.left, g.offsetX, 3) << "the ink starts near the pen";
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, BitmapFont, testing::Values("GameFont", "DefaultFont"));

TEST(GameFont, IsTheBoldFaceOnCellsOf32)
{
    const Font font = LoadFont("GameFont");
    EXPECT_EQ(font.Cell(), 32);
    EXPECT_EQ(font.atlas.width, 512);
}

// Texts of the levels that run close to the right edge of the 800-unit field.
TEST(GameFont, LevelTextsStayOnScreen)
{
    const Font font = LoadFont("GameFont");
    EXPECT_LE(RightmostInk(font, "IT IS HIGHLY RECOMMENDED FOR NEW PLAYERS ", -270), 400);
    EXPECT_LE(RightmostInk(font, "Thank You For Playing!", 137), 400);
    EXPECT_LE(RightmostInk(font, "However, you should try not to touch DOTS now", -354), 400);
    // The score panel is 296 wide and its text starts 75 from its left edge.
    EXPECT_LE(RightmostInk(font, "999999999", 75), 296 - 8);
}
