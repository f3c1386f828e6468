/*
 * Checks GUI::Graphics, which fills image and string render contexts and queues them for the HUD
 * to draw. The tests cover clipping of images and glyphs, the two flips, opacity against the
 * colour's alpha, the linear and nearest effects with a per-context filter, glyph placement from
 * font metrics, the glyph limit and the saved state. Pixel checks follow one order: fill a
 * context, queue it, clear the window to black, then let the HUD draw the queue. The last test
 * reads GUI::ImageEffect's render states directly.
 */
#include "core/Core_MemoryFile.h"
#include "engine/Engine_BitmapFont.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_ImageRenderContext.h"
#include "gui/Gui_Paths.h"
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_StateCodes.h"
#include "tests/engine/FontTestFiles.h"
#include "tests/gui/GuiFixture.h"

namespace GuiTests {
namespace {

using Core::SmartPointer;

class GuiGraphics : public GuiFixture {
protected:
    SmartPointer<GUI::ImageRenderContext> Image() { return new GUI::ImageRenderContext(); }

    // Fills and queues the context, then draws the queue over black.
    void DrawOverBlack(const SmartPointer<GUI::ImageRenderContext>& context, const GUI::TRectangle& rect,
                       const SmartPointer<Renderer::ITexture>& texture)
    {
        GetGraphics().DrawImage(*context, rect, texture);
        GetGraphics().Draw(context);
        // Queuing only records the context; pixels come from GetHUD().Draw(), so the clear goes
        // between the two.
        ClearToBlack();
        GetHUD().Draw();
    }

    // A font whose glyphs advance 10 with bearing 1.5, spacing 2, cell 16 and line height 20.
    SmartPointer<Engine::BitmapFont> FixtureFont()
    {
        Engine::FontMetrics metrics = EngineTests::MakeUniformMetrics(10, 10, 16, 16, 20);
        for (Engine::FontGlyph& glyph : metrics.glyphs) {
            glyph.offsetX = 1.5f;
            glyph.spacing = 2;
        }
        return new Engine::BitmapFont(EngineTests::WriteFont(GetFolder(), "Fixture", metrics).c_str());
    }

    // The left edge of each glyph quad the string holds.
    static std::vector<float> GlyphLefts(const Engine::StringRenderContext& context)
    {
        std::vector<float> lefts;
        // Each glyph is a quad of four vertices whose first vertex holds its left edge, so
        // stepping by four gives one x per glyph.
        for (std::size_t vertex = 0; vertex < context.vertices.size(); vertex += 4) {
            lefts.push_back(context.vertices[vertex].x);
        }
        return lefts;
    }
};

TEST_F(GuiGraphics, AnImageOutsideTheClipQueuesNothingAndShowsAgainWhenMovedBack)
{
    const auto texture = MakeTexture("four.png", FourColorImage());
    const auto context = Image();
    GetGraphics().SetClipRectangle({0, 0, 200, 200});
    // At x 300 the image lies wholly right of the 200-wide clip, so the context is marked
    // invisible and Draw queues nothing.
    GetGraphics().DrawImage(*context, {300, 100, 32, 32}, texture);
    GetGraphics().Draw(context);
    EXPECT_FALSE(context->visible);
    EXPECT_EQ(QueuedObjects(), 0u);

    // Half inside: the left half of the picture shows, up to the clip edge.
    DrawOverBlack(context, {184, 100, 32, 32}, texture);
    // The same context is refilled at x 184 to 216 and cut at 200, showing 16 columns. With y up,
    // y 124 falls in the picture's top half (116 to 132), y 108 in its bottom half, and x 201 lies
    // past the clip.
    ExpectColor(ReadPixel(190, 124), kRed);
    ExpectColor(ReadPixel(199, 124), kRed);
    ExpectColor(ReadPixel(190, 108), kBlue);
    ExpectColor(ReadPixel(201, 124), kBlack);
}

TEST_F(GuiGraphics, BothFlipsTurnTheImageHalfAround)
{
    const auto texture = MakeTexture("four.png", FourColorImage());
    Core::MemoryFile state;
    GetGraphics().Save(state);
    std::vector<std::uint8_t> bytes(state.GetData(), state.GetData() + state.GetSize());
    bytes[47] = 1; // flip horizontal
    bytes[48] = 1; // flip vertical
    Core::MemoryFile flipped(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    GetGraphics().Load(flipped);
    // Both flags must load as set, or the colour checks below would not test the flips.
    ASSERT_TRUE(GetGraphics().IsFlippedHorizontally() && GetGraphics().IsFlippedVertically());

    DrawOverBlack(Image(), {100, 100, 32, 32}, texture);
    // Flipped both ways the picture turns half around: the top-left quarter shows the white from
    // the bottom-right, and so on.
    ExpectColor(ReadPixel(108, 124), kWhite);
    ExpectColor(ReadPixel(124, 124), kBlue);
    ExpectColor(ReadPixel(108, 108), kGreen);
    ExpectColor(ReadPixel(124, 108), kRed);
}

TEST_F(GuiGraphics, OpacityBlendsAndTheColoursAlphaDoesNot)
{
    const auto white = SolidTexture("white.png", {255, 255, 255, 255});
    GetGraphics().SetColor({1, 1, 1, 0});
    // A colour alpha of 0 still gives full white; only the opacity below blends it, half of 255
    // over black being about 127.
    DrawOverBlack(Image(), {100, 100, 32, 32}, white);
    ExpectColor(ReadPixel(110, 110), kWhite);

    GetGraphics().SetOpacity(0.5f);
    DrawOverBlack(Image(), {100, 100, 32, 32}, white);
    ExpectColor(ReadPixel(110, 110), {127, 127, 127}, 1);
}

TEST_F(GuiGraphics, SmoothImagesDrawLinearButStringsStayNearest)
{
    const auto white = SolidTexture("white.png", {255, 255, 255, 255});
    const auto context = Image();
    GetGraphics().SetSmooth(true);
    GetGraphics().DrawImage(*context, {100, 100, 32, 32}, white);
    EXPECT_EQ(context->effect, GetGraphics().GetLinearEffect());
    // The effect's texture unit reports the linear filter only once PrepareDraw has run.
    context->PrepareDraw();
    EXPECT_EQ(GetGraphics().GetLinearEffect()->GetTextureUnitState().filter, Renderer::TextureFilter::Linear);

    Engine::StringRenderContext text;
    GetGraphics().BuildString(text, 10, 10, "A", *FixtureFont());
    // Strings stay on the nearest effect even in smooth mode.
    EXPECT_EQ(text.effect, GetGraphics().GetNearestEffect());
}

// Two images on the smooth effect, one of them told to stay nearest, each keep their
// own filter in the frame they are drawn together: just left of the middle of the
// eightfold picture, the nearest one shows pure red and the smooth one red blended
// with the green beside it.
TEST_F(GuiGraphics, ImagesSharingAnEffectAreEachDrawnWithTheirOwnFilter)
{
    const auto texture = MakeTexture("four.png", FourColorImage());
    GetGraphics().SetSmooth(true);
    const auto nearest = Image();
    const auto smooth = Image();
    GetGraphics().DrawImage(*nearest, {100, 100, 128, 128}, texture);
    GetGraphics().DrawImage(*smooth, {300, 100, 128, 128}, texture);
    // The filter is changed on the context after DrawImage, and the assert shows both contexts
    // share one effect. Any difference in the pixels must therefore come from each context's own
    // filter.
    nearest->filter = GUI::ImageEffect::kNearest;
    ASSERT_EQ(nearest->effect, smooth->effect);
    GetGraphics().Draw(nearest);
    GetGraphics().Draw(smooth);
    ClearToBlack();

    GetHUD().Draw();

    // Sixteen texels drawn 128 wide give eight pixels per texel. x 161 is three left of the
    // red-green seam at 164, and y 200 is in the top half.
    ExpectColor(ReadPixel(161, 200), kRed);
    const Rgb blended = ReadPixel(361, 200);
    EXPECT_LT(blended[0], 240);
    EXPECT_GT(blended[1], 15);
}

// Only the ink of a glyph's cell is drawn: a block in texels 50 to 53 across and 52 to
// 55 down of A's cell (48 to 63 both ways), widened by a texel; B's cell is empty.
TEST_F(GuiGraphics, GlyphQuadsCoverTheInkOfTheirCells)
{
    // In a 16-pixel grid, ink at x 50 to 53 and y 52 to 55 falls inside the cell that starts at
    // (48, 48).
    GetFolder().Write("Inked.png", TestSupport::EncodePng(TestSupport::MakeImage(256, 256, [](std::int32_t x, std::int32_t y) {
        const bool ink = x >= 50 && x < 54 && y >= 52 && y < 56;
        return ink ? Renderer::PixelRGBA{255, 255, 255, 255} : Renderer::PixelRGBA{0, 0, 0, 0};
    })));
    const SmartPointer<Engine::BitmapFont> font(new Engine::BitmapFont(
        EngineTests::WriteFont(GetFolder(), "Inked", EngineTests::MakeUniformMetrics(10, 10, 16, 16, 20)).c_str()));
    Engine::StringRenderContext text;
    GetGraphics().BuildString(text, 0, 100, "AB", *font);
    // Only A's four vertices appear; the empty B adds none.
    ASSERT_EQ(text.vertices.size(), 4u);
    // The ink lies 2 to 6 texels across and 4 to 8 down into the cell, or 1 to 7 and 3 to 9 once
    // widened. From x 0 that gives x 1 to 7. Counting down from the cell's top at 100 + 16 = 116,
    // with y up, it gives y 113 to 107.
    EXPECT_EQ(text.vertices[0], Math::Vector3D(1, 107, 0));
    EXPECT_EQ(text.vertices[2], Math::Vector3D(7, 113, 0));
    const Engine::BitmapFont::GlyphUVs ink = font->GetInkUVs('A');
    EXPECT_EQ(text.texCoords[0], ink[0]);
    EXPECT_EQ(text.texCoords[2], ink[2]);
}

TEST_F(GuiGraphics, GlyphsFollowTheFontsAdvanceBearingAndSpacing)
{
    const auto font = FixtureFont();
    Engine::StringRenderContext text;
    GetGraphics().BuildString(text, 1, 100, "AA", *font);
    // Glyphs start 10 apart. The indices form two triangles per quad, (0, 1, 2) and (0, 2, 3),
    // offset by four per glyph.
    EXPECT_EQ(GlyphLefts(text), (std::vector<float>{1, 11}));
    EXPECT_EQ(text.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    // At the window's left edge: the exact bearing and no spacing; the cut quad's u
    // moves by 1.5 of its 16 texels.
    GetGraphics().BuildString(text, 0, 100, "AA", *font);
    EXPECT_EQ(GlyphLefts(text), (std::vector<float>{0, 8}));
    const Engine::BitmapFont::GlyphUVs uvs = font->GetGlyphUVs('A');
    EXPECT_FLOAT_EQ(text.texCoords[0].x, uvs[0].x + 1.5f / 16.0f * (uvs[1].x - uvs[0].x));

    GetGraphics().BuildString(text, 1, 100, "A\tA", *font);
    // A tab puts the next glyph 50 after the first instead of 10.
    EXPECT_EQ(GlyphLefts(text), (std::vector<float>{1, 51}));
    GetGraphics().BuildString(text, 1, 100, "A\r\nA", *font);
    EXPECT_EQ(GlyphLefts(text), (std::vector<float>{1, 1}));
    // After the break x returns to 1 and y drops by the line height to 100 - 20 = 80; vertex 4 is
    // the second quad's first vertex.
    EXPECT_FLOAT_EQ(text.vertices[4].y, 80.0f);
}

TEST_F(GuiGraphics, ClippedGlyphsAreSkippedAndEmptyStringsAreInvisible)
{
    const auto font = FixtureFont();
    Engine::StringRenderContext text;
    GetGraphics().BuildString(text, 1, 100, "", *font);
    EXPECT_FALSE(text.visible);
    EXPECT_TRUE(text.vertices.empty());

    GetGraphics().SetClipRectangle({18, 0, 782, 600});
    GetGraphics().BuildString(text, 1, 100, "AAA", *font);
    EXPECT_TRUE(text.visible);
    // With the clip starting at 18, the first glyph ends before the edge and is dropped. The
    // second, from 11, is cut to 18, and the third starts at 21 as usual.
    EXPECT_EQ(GlyphLefts(text), (std::vector<float>{18, 21}));
}

TEST_F(GuiGraphics, LongStringsStopAtTheGlyphLimit)
{
    const Core::String text(std::string(GUI::Graphics::kMaxGlyphs + 10, 'A'));
    Engine::StringRenderContext context;
    // The huge clip width keeps every glyph inside, so only the glyph limit can stop the string.
    GetGraphics().SetClipRectangle({0, 0, 1e9f, 600});
    GetGraphics().BuildString(context, 1, 100, text, *FixtureFont());
    // Six indices per glyph; the last is the fourth vertex of the last quad, 4 * kMaxGlyphs - 1.
    EXPECT_EQ(context.indices.size(), 6u * GUI::Graphics::kMaxGlyphs);
    EXPECT_EQ(context.indices.back(), 4 * GUI::Graphics::kMaxGlyphs - 1);
}

TEST_F(GuiGraphics, TheSavedStateIs54BytesAndTheFontNameAndRestoresEveryField)
{
    GUI::Graphics& graphics = GetGraphics();
    graphics.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    graphics.SetClipRectangle({1, 2, 3, 4});
    graphics.SetDepth(7);
    graphics.SetOpacity(0.25f);
    graphics.SetSmooth(true);
    graphics.SetFont(new Engine::BitmapFont(GUI::GetFontPath("DefaultFont")));
    Core::MemoryFile file;
    graphics.Save(file);
    // This size includes the font reference; without a font the same state saves 54 bytes, as
    // checked at the end.
    EXPECT_EQ(file.GetSize(), 65u);

    // Reset and the cleared font make every value checked below come from the stream, the font
    // included.
    graphics.Reset();
    graphics.SetFont(nullptr);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    graphics.Load(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(graphics.GetColor(), Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(graphics.GetClipRectangle(), GUI::NRectangle(1, 2, 3, 4));
    EXPECT_EQ(graphics.GetDepth(), 7.0f);
    EXPECT_EQ(graphics.GetOpacity(), 0.25f);
    EXPECT_TRUE(graphics.IsSmooth());
    // Neither stipple value was set, so these are the values that come back after Reset and Load.
    EXPECT_EQ(graphics.GetStippleFactor(), 1);
    EXPECT_EQ(graphics.GetStipplePattern(), 0xAAAA);
    ASSERT_TRUE(graphics.GetFont());
    EXPECT_TRUE(graphics.GetFont()->GetPath().EndsWith("\\Fonts\\DefaultFont\\DefaultFont"));

    graphics.SetFont(nullptr);
    Core::MemoryFile withoutFont;
    graphics.Save(withoutFont);
    EXPECT_EQ(withoutFont.GetSize(), 54u);
}

TEST(GuiImageEffect, HoldsTheFiveStatesAndItsFilterFollowsTheMode)
{
    GUI::ImageEffect effect;
    const SmartPointer<Renderer::Pass> pass = effect.GetTechnique(0)->GetPass(0);
    ASSERT_EQ(effect.GetTechniqueCount(), 1);
    ASSERT_EQ(pass->GetStateCount(), 5);
    // The single pass holds the five states in a fixed order; each cast checks that its slot holds
    // the expected type.
    const auto* unit = dynamic_cast<Renderer::TextureUnit0State*>(pass->GetState(0).Get());
    const auto* depth = dynamic_cast<Renderer::DepthBufferState*>(pass->GetState(1).Get());
    const auto* blending = dynamic_cast<Renderer::AlphaBlendingState*>(pass->GetState(2).Get());
    const auto* alphaTest = dynamic_cast<Renderer::AlphaTestingState*>(pass->GetState(3).Get());
    const auto* lighting = dynamic_cast<Renderer::LightingState*>(pass->GetState(4).Get());
    ASSERT_TRUE(unit && depth && blending && alphaTest && lighting);
    EXPECT_TRUE(unit->enabled);
    EXPECT_EQ(unit->environmentMode, Renderer::TextureEnvironment::Modulate);
    EXPECT_EQ(unit->wrapS, Renderer::TextureWrap::ClampToEdge);
    EXPECT_EQ(unit->wrapT, Renderer::TextureWrap::ClampToEdge);
    EXPECT_TRUE(depth->testOn && !depth->writeOn);
    EXPECT_EQ(depth->compare, Renderer::Compare::Less);
    EXPECT_TRUE(blending->blendingOn);
    EXPECT_EQ(blending->sourceFactor, Renderer::BlendFactor::SourceAlpha);
    EXPECT_EQ(blending->destinationFactor, Renderer::BlendFactor::OneMinusSourceAlpha);
    EXPECT_TRUE(alphaTest->testOn);
    EXPECT_EQ(alphaTest->compare, Renderer::Compare::NotEqual);
    EXPECT_FALSE(lighting->lightingOn);

    EXPECT_EQ(unit->filter, Renderer::TextureFilter::Nearest);
    effect.SetFilterMode(GUI::ImageEffect::kLinear);
    // SetFilterMode alone leaves the texture unit untouched until UpdateStates copies the mode
    // across. This matches the smooth test, where the filter appears only after PrepareDraw.
    EXPECT_EQ(unit->filter, Renderer::TextureFilter::Nearest);
    effect.UpdateStates();
    EXPECT_EQ(unit->filter, Renderer::TextureFilter::Linear);
}

} // namespace
} // namespace GuiTests
