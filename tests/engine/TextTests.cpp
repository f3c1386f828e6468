/*
 * Checks Engine::Text drawn with Engine::BitmapFont: how the glyph mesh is built, where the pen
 * places each character, how glyph quads are trimmed to the atlas's ink, which texts get queued
 * for drawing, the colours and alpha seen in rendered pixels, how effects are shared among texts
 * and copies, and what a saved text loads back as. TextFrame writes a font called "Spaced" with
 * SpacedMetrics and an all-opaque 256 x 256 atlas into a temporary folder, then adds texts under
 * groups before each RenderFrame. Several tests write further fonts whose atlases ink only chosen
 * texels, which makes the effect of trimming visible.
 */
#include "core/Core_MemoryFile.h"
#include "engine/Engine_Text.h"
#include "tests/engine/FontTestFiles.h"
#include "tests/engine/DrawableFixture.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

namespace {

using Engine::Text;
using Vertices = std::vector<Math::Vector3D>;

// Every glyph advances 10 with a spacing correction of 2 and a drawing offset of 1.5;
// cells of 16, lines 20 apart.
Engine::FontMetrics SpacedMetrics()
{
    // Every glyph gets the uniform metrics first; then each one is given the same spacing
    // correction and drawing offset, so a glyph's position depends only on its place in the
    // string.
    Engine::FontMetrics metrics = EngineTests::MakeUniformMetrics(12, 10, 14, 16, 20);
    for (Engine::FontGlyph& glyph : metrics.glyphs) {
        glyph.spacing = 2;
        glyph.offsetX = 1.5f;
    }
    return metrics;
}

// An atlas whose only opaque texels are the cell of 'A' (column 3, row 3 from the top).
Renderer::PixelRGBA AtlasPixel(std::int32_t x, std::int32_t y)
{
    const bool inA = x >= 48 && x < 64 && y >= 48 && y < 64;
    // Every texel outside that 16 x 16 block is fully transparent, so any glyph other than 'A' has
    // no ink at all.
    return inA ? Renderer::PixelRGBA{255, 255, 255, 255} : Renderer::PixelRGBA{0, 0, 0, 0};
}

// Every cell inked whole, so every glyph's quad is its whole cell.
Renderer::PixelRGBA OpaquePixel(std::int32_t, std::int32_t)
{
    return Renderer::PixelRGBA{255, 255, 255, 255};
}

class TextFrame : public EngineTests::DrawableFixture {
protected:
    void SetUp() override
    {
        DrawableFixture::SetUp();
        // When the fixture has skipped the test, no font files are written and font_ stays null.
        if (IsSkipped()) {
            return;
        }
        const std::string path = EngineTests::WriteFont(folder_, "Spaced", SpacedMetrics());
        folder_.Write("Spaced.png", TestSupport::EncodePng(TestSupport::MakeImage(256, 256, OpaquePixel)));
        font_ = new (__FILE__, __LINE__) Engine::BitmapFont(Core::String(path));
    }
    void TearDown() override
    {
        // The font is released before the base teardown runs.
        font_ = nullptr;
        DrawableFixture::TearDown();
    }

    Core::SmartPointer<Text> AddText(const Core::String& string, bool hud = true, float x = 0.0f)
    {
        // Each text hangs under its own group at (x, 0), so texts added one after another do not
        // share a parent.
        Core::SmartPointer<Text> text(new (__FILE__, __LINE__) Text(string));
        text->SetFont(font_);
        text->SetHUD(hud);
        AddGroup(x, 0.0f)->AddChild(text);
        return text;
    }

    // The lower-left corner of each character's quad after a frame.
    Vertices QuadCorners(const Text& text)
    {
        // Each character takes six consecutive vertices, and the first of each six is taken as the
        // quad's lower-left corner.
        const Vertices& vertices = text.GetGlyphMesh()->GetVertices();
        Vertices corners;
        for (std::size_t k = 0; k < vertices.size(); k += 6) {
            corners.push_back(vertices[k]);
        }
        return corners;
    }

    TestSupport::TemporaryFolder folder_;
    Core::SmartPointer<Engine::BitmapFont> font_;
};

} // namespace

TEST_F(TextFrame, SixVerticesPerCharacterInOneSubMesh)
{
    const auto text = AddText("a b");
    RenderFrame();
    const Engine::Mesh& mesh = *text->GetGlyphMesh();
    // The space in "a b" gets its own six vertices, so three characters give 18 vertices and 18
    // texture coordinates.
    EXPECT_EQ(mesh.GetVertices().size(), 18u);
    EXPECT_EQ(mesh.GetTexCoords().size(), 18u);
    ASSERT_EQ(mesh.GetSubMeshCount(), 1);
    EXPECT_EQ(mesh.GetSubMeshes()[0].first, 0);
    // A single sub-mesh covers vertices 0 to 17, which is why the whole text is queued as one
    // item.
    EXPECT_EQ(mesh.GetSubMeshes()[0].last, 17);
    EXPECT_EQ(mesh.GetSubMeshes()[0].reserved, -1);
    EXPECT_TRUE(mesh.GetSubMeshes()[0].indexed);
    EXPECT_EQ(GetQueuedItems(), 1u);
}

TEST_F(TextFrame, LaysOutGlyphsWithTheFontsPenRules)
{
    struct Case {
        const char* text;
        Vertices corners;
    };
    // An empty glyph sits at the origin.
    const Case cases[] = {
        // Origins 0, 10, 20: later quads start at the origin less the rounded-up offset.
        {"abc", {{-1.5f, 0, 0}, {8, 0, 0}, {18, 0, 0}}},
        // A line feed starts the next line one line height lower at x 0.
        {"a\nb", {{-1.5f, 0, 0}, {0, 0, 0}, {-1.5f, -20, 0}}},
        // A carriage return neither draws nor moves the pen.
        {"a\rb", {{-1.5f, 0, 0}, {0, 0, 0}, {8, 0, 0}}},
        // A tab moves four space advances.
        {"\tb", {{0, 0, 0}, {40, 0, 0}}},
        {" b", {{0, 0, 0}, {10, 0, 0}}},
    };
    // Each case adds another text to the scene; hiding it at the end of the case means that only
    // the current case's text is visible in the following frames.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const auto text = AddText(c.text);
        RenderFrame();
        // In "\tb" and " b", 'b' lands exactly at 40 and 10, with no rounded offset taken off,
        // unlike the 8 and 18 seen after drawn glyphs in "abc".
        EXPECT_EQ(QuadCorners(*text), c.corners);
        text->SetVisible(false, false);
    }
}

TEST_F(TextFrame, CharactersAboveTheTableUseTheSpaceGlyph)
{
    const auto text = AddText("\xC8");
    RenderFrame();
    const std::vector<Math::Vector2D>& uvs = text->GetGlyphMesh()->GetTexCoords();
    const Engine::BitmapFont::GlyphUVs space = font_->GetGlyphUVs(' ');
    // The single character above the table still gets six texture coordinates, one quad.
    ASSERT_EQ(uvs.size(), 6u);
    EXPECT_EQ(uvs[0], space[0]);
    EXPECT_EQ(uvs[2], space[2]);
    // The coordinate checks pick out corners 0, 2 and 3 of the space glyph at vertex positions 0,
    // 2 and 4.
    EXPECT_EQ(uvs[4], space[3]);
    // The second vertex sits at x 14.5, the far edge of a 16-wide cell shifted 1.5 to the left.
    EXPECT_EQ(text->GetGlyphMesh()->GetVertices()[1], Math::Vector3D(14.5f, 0, 0));
}

TEST_F(TextFrame, GlyphQuadsCoverTheInkOfTheirCells)
{
    const std::string path = EngineTests::WriteFont(folder_, "OnlyA", SpacedMetrics());
    folder_.Write("OnlyA.png", TestSupport::EncodePng(TestSupport::MakeImage(256, 256, AtlasPixel)));
    folder_.Write("InkA.png", TestSupport::EncodePng(TestSupport::MakeImage(256, 256, [](std::int32_t x, std::int32_t y) {
        // Texels 50 to 53 across and 52 to 55 down: A's cell columns 2 to 5, rows 8 to 11 from its bottom.
        const bool ink = x >= 50 && x < 54 && y >= 52 && y < 56;
        return ink ? Renderer::PixelRGBA{255, 255, 255, 255} : Renderer::PixelRGBA{0, 0, 0, 0};
    })));
    const std::string inkPath = EngineTests::WriteFont(folder_, "InkA", SpacedMetrics());
    const auto text = AddText("AB");
    text->SetFont(new (__FILE__, __LINE__) Engine::BitmapFont(Core::String(inkPath)));
    RenderFrame();
    const Engine::Mesh& mesh = *text->GetGlyphMesh();
    ASSERT_EQ(mesh.GetVertices().size(), 12u);
    // The first glyph starts 1.5 left of the pen; its box is the ink widened by a texel.
    EXPECT_EQ(mesh.GetVertices()[0], Math::Vector3D(-1.5f + 1, 7, 0));
    // Ink columns 2 to 5, widened by one texel, become 1 to 6, so x runs from -1.5 + 1 to -1.5 +
    // 7; ink rows 8 to 11 become 7 to 12, so the top edge is at 13.
    EXPECT_EQ(mesh.GetVertices()[2], Math::Vector3D(-1.5f + 7, 13, 0));
    const Engine::BitmapFont::GlyphUVs ink = text->GetFont()->GetInkUVs('A');
    EXPECT_EQ(mesh.GetTexCoords()[0], ink[0]);
    EXPECT_EQ(mesh.GetTexCoords()[2], ink[2]);
    // B has no ink: an empty glyph.
    EXPECT_EQ(mesh.GetVertices()[6], Math::Vector3D());
    // Both corners of 'B' are at the origin, so its quad has no area.
    EXPECT_EQ(mesh.GetVertices()[8], Math::Vector3D());
    // A text whose glyphs have no ink shows nothing and is not queued.
    text->SetText("BCD");
    // The OnlyA font inks only 'A', so nothing in "BCD" has ink.
    text->SetFont(new (__FILE__, __LINE__) Engine::BitmapFont(Core::String(path)));
    RenderFrame();
    EXPECT_EQ(GetQueuedItems(), 0u);
}

TEST_F(TextFrame, NothingIsQueuedThatWouldShowNothing)
{
    // None of the texts set up here is expected to be queued: an empty string, a hidden text, a
    // text of blanks only, a nearest-filtered text, a text with no font, and a non-HUD text far to
    // the right.
    const auto empty = AddText("");
    const auto hidden = AddText("hidden");
    hidden->SetVisible(false, false);
    const auto blanks = AddText(" \t\r\n");
    const auto unfiltered = Core::SmartPointer<Text>(new (__FILE__, __LINE__) Text("nearest", true));
    unfiltered->SetFont(font_);
    AddGroup(0, 0)->AddChild(unfiltered);
    const auto fontless = Core::SmartPointer<Text>(new (__FILE__, __LINE__) Text("no font"));
    AddGroup(0, 0)->AddChild(fontless);
    AddText("far away", false, 5000.0f);
    RenderFrame();
    EXPECT_EQ(GetQueuedItems(), 0u);
    // The same far position on the HUD is queued, so the view test applies only to non-HUD texts.
    AddText("far away on the HUD", true, 5000.0f);
    RenderFrame();
    EXPECT_EQ(GetQueuedItems(), 1u);
}

TEST_F(TextFrame, HudLetterFillsItsCellInTheTextColour)
{
    const auto text = AddText("A");
    // The colour's alpha is 0, yet the letter below reads full red.
    text->SetColor(Math::Color(1.0f, 0.0f, 0.0f, 0.0f));
    // The drawing offset would move the first quad: this font has none.
    Engine::FontMetrics metrics = SpacedMetrics();
    for (Engine::FontGlyph& glyph : metrics.glyphs) {
        glyph.offsetX = 0.0f;
    }
    const std::string path = EngineTests::WriteFont(folder_, "Plain", metrics);
    folder_.Write("Plain.png", TestSupport::EncodePng(TestSupport::MakeImage(256, 256, AtlasPixel)));
    text->SetFont(new (__FILE__, __LINE__) Engine::BitmapFont(Core::String(path)));
    RenderFrame();
    const EngineTests::Rgb red{255, 0, 0};
    const EngineTests::Rgb black{0, 0, 0};
    // With no drawing offset, 'A' fills the pixels from (400, 300) to (415, 315); each black read
    // sits one pixel beyond an edge.
    EXPECT_EQ(ReadPixel(400, 300), red);
    EXPECT_EQ(ReadPixel(415, 315), red);
    EXPECT_EQ(ReadPixel(407, 308), red);
    EXPECT_EQ(ReadPixel(399, 307), black);
    EXPECT_EQ(ReadPixel(416, 307), black);
    EXPECT_EQ(ReadPixel(407, 299), black);
    EXPECT_EQ(ReadPixel(407, 316), black);
}

TEST_F(TextFrame, TextsOfAFontShareItsEffectAndCopiesCloneTheMesh)
{
    const auto text = AddText("copy");
    // A text using a font, with the default filter, uses the font's own effect object, whose
    // texture slot 1 holds the font's atlas.
    EXPECT_EQ(text->GetTextEffect().Get(), font_->GetTextEffect().Get());
    EXPECT_EQ(font_->GetTextEffect()->GetTexture(1).Get(), font_->GetTexture().Get());
    const Core::SmartPointer<Text> copy(static_cast<Text*>(text->Clone()));
    EXPECT_EQ(copy->GetTextEffect().Get(), text->GetTextEffect().Get());
    // A copy shares the effect and the font with the original but gets a glyph mesh of its own.
    EXPECT_NE(copy->GetGlyphMesh().Get(), text->GetGlyphMesh().Get());
    EXPECT_EQ(copy->GetFont().Get(), text->GetFont().Get());
    EXPECT_EQ(copy->GetText(), "copy");
    // Without a font, or nearest-filtered, a text has an effect of its own.
    const Core::SmartPointer<Text> nearest(new (__FILE__, __LINE__) Text("nearest", true));
    nearest->SetFont(font_);
    EXPECT_NE(nearest->GetTextEffect().Get(), font_->GetTextEffect().Get());
    // Two texts without a font never share an effect.
    EXPECT_NE(Text("a").GetTextEffect().Get(), Text("b").GetTextEffect().Get());
}

// Texts of one font in a row draw together: each keeps its own colour, alpha and place.
TEST_F(TextFrame, TextsOfOneFontKeepTheirColourAndPlaceWhenDrawnTogether)
{
    // The offset is removed so that each 'A' covers exactly 16 pixels from its group's screen x.
    Engine::FontMetrics metrics = SpacedMetrics();
    for (Engine::FontGlyph& glyph : metrics.glyphs) {
        glyph.offsetX = 0.0f;
    }
    const std::string path = EngineTests::WriteFont(folder_, "Plain", metrics);
    folder_.Write("Plain.png", TestSupport::EncodePng(TestSupport::MakeImage(256, 256, AtlasPixel)));
    const Core::SmartPointer<Engine::BitmapFont> font(new (__FILE__, __LINE__) Engine::BitmapFont(Core::String(path)));
    const struct {
        float x;
        Math::Color color;
        float alpha;
        EngineTests::Rgb expected;
    } texts[] = {
        {-40.0f, {1, 0, 0, 1}, 1.0f, {255, 0, 0}},
        {0.0f, {0, 1, 0, 1}, 1.0f, {0, 255, 0}},
        {40.0f, {0, 0, 1, 0}, 0.5f, {0, 0, 128}},
    };
    for (const auto& entry : texts) {
        const auto text = AddText("A", true, entry.x);
        text->SetFont(font);
        text->SetColor(entry.color);
        text->SetAlpha(entry.alpha);
    }
    RenderFrame();
    for (const auto& entry : texts) {
        // Group x is shifted by 400 to get the screen column, so the three letters start at 360,
        // 400 and 440.
        const auto x = static_cast<std::int32_t>(400 + entry.x);
        const EngineTests::Rgb pixel = ReadPixel(x + 8, 308);
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // The third text's alpha of 0.5 over the black background gives blue at about 128,
            // within one.
            EXPECT_NEAR(pixel[channel], entry.expected[channel], 1);
        }
        // The pixels just left and right of each 16-wide letter stay black, which shows that no
        // text is drawn at another text's place.
        EXPECT_EQ(ReadPixel(x - 1, 308), (EngineTests::Rgb{0, 0, 0}));
        EXPECT_EQ(ReadPixel(x + 16, 308), (EngineTests::Rgb{0, 0, 0}));
    }
}

TEST_F(TextFrame, ReadBackBuildsTheFontFromItsPath)
{
    const auto text = AddText("saved");
    text->SetColor(Math::Color(0.25f, 0.5f, 0.75f, 1.0f));
    text->SetAlpha(0.5f);
    text->SetHUD(false);
    Core::MemoryFile stream;
    // The stream holds the font only by its path, so reading it back builds a new BitmapFont from
    // that file.
    stream.WriteObject(text);
    Core::SmartPointer<Text> read;
    ASSERT_TRUE(stream.ReadObject(read));
    EXPECT_EQ(read->GetText(), "saved");
    EXPECT_EQ(read->GetColor().g, 0.5f);
    EXPECT_EQ(read->GetAlpha(), 0.5f);
    EXPECT_FALSE(read->IsNearestFilter());
    ASSERT_TRUE(read->GetFont());
    EXPECT_NE(read->GetFont().Get(), font_.Get());
    EXPECT_EQ(read->GetFont()->GetPath(), font_->GetPath());
    // An advance of 10 matches SpacedMetrics, which shows that the rebuilt font was read from the
    // saved metrics file.
    EXPECT_EQ(read->GetFont()->GetGlyph('x').advance, 10);
}
