/*
 * Tests the font cache: one font per exact path string, the reference the cache holds on each
 * font, and emptying when the application or its renderer goes away. The last case fetches a font,
 * replaces the renderer, fetches the same path again and draws the atlas. The atlas shows red only
 * if the second fetch built a new font with a texture in the new context.
 */
#include "app/Engine_RenderingApplication.h"
#include "engine/Engine_FontCache.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_StateCodes.h"
#include "renderer/Renderer_Technique.h"
#include "tests/engine/FontTestFiles.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RendererFixture.h"

#include <gtest/gtest.h>

TEST(FontCache, OneFontPerExactPath)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = EngineTests::WriteFont(folder, "Case", EngineTests::MakeUniformMetrics(1, 5, 1, 8, 9));
    Engine::FontCache cache;
    const Core::SmartPointer<Engine::BitmapFont> font = cache.GetFont(path);
    EXPECT_EQ(cache.GetFont(path).Get(), font.Get());
    // The uniform metrics give every glyph an advance of 5, which GetGlyph('q') must report.
    EXPECT_EQ(font->GetGlyph('q').advance, 5);
    // File names are case-exact: another spelling is another entry (and here no file).
    const Core::SmartPointer<Engine::BitmapFont> other = cache.GetFont(folder.PathOf("CASE"));
    EXPECT_NE(other.Get(), font.Get());
    // With no file behind the path, the font's glyphs read zero.
    EXPECT_EQ(other->GetGlyph('q').advance, 0);
    EXPECT_EQ(cache.GetFontCount(), 2u);

    // There are two references, the cache's entry and the local pointer, and Clear drops only the
    // cache's.
    EXPECT_EQ(font->GetReferenceCount(), 2);
    cache.Clear();
    EXPECT_EQ(cache.GetFontCount(), 0u);
    EXPECT_EQ(font->GetReferenceCount(), 1);
}

TEST(FontCache, EmptiedBeforeTheApplicationReleasesItsRenderer)
{
    // Opening the application needs a display, so the case is skipped without one.
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    TestSupport::TemporaryFolder folder;
    Core::SmartPointer<Engine::BitmapFont> font;
    {
        Engine::RenderingApplication application(Engine::ApplicationSettings(160, 120));
        // No file is written under this name; the case only requires that the font has a texture
        // while the application lives.
        font = Engine::GetFontCache()->GetFont(folder.PathOf("Atlas"));
        ASSERT_TRUE(font->GetTexture());
        EXPECT_EQ(Engine::GetFontCache()->GetFontCount(), 1u);
    }
    // Leaving the block destroys the application, which must have emptied the cache. The font
    // lives on through the test's pointer alone.
    EXPECT_EQ(Engine::GetFontCache()->GetFontCount(), 0u);
    EXPECT_EQ(font->GetReferenceCount(), 1);
}

namespace {

// A 64 x 64 window whose renderer a case may replace.
class FontCacheRenderers : public TestSupport::RendererFixture<64, 64> {
protected:
    // Draws the font's atlas over the whole window, its texels replacing the colour.
    void DrawAtlas(const Engine::BitmapFont& font)
    {
        const Core::SmartPointer<Renderer::Effect> effect = Renderer::CreateTextureReplaceEffect();
        const Core::SmartPointer<Renderer::Pass> pass = effect->GetTechnique(0)->GetPass(0);
        // The four corners of the whole window in pixel coordinates, drawn as a triangle fan, with
        // texture coordinates that map the full atlas onto them.
        const float positions[] = {0, 0, 0, kWidth, 0, 0, kWidth, kHeight, 0, 0, kHeight, 0};
        const float coordinates[] = {0, 0, 1, 0, 1, 1, 0, 1};
        UsePixelCoordinates();
        GetRenderer().ClearAll(Math::Color(), 1.0f, 0);
        GetRenderer().SetVertexArray(positions);
        GetRenderer().SetTexCoordArray(0, coordinates);
        GetRenderer().SetPrimitiveType(Renderer::PrimitiveKind::TriangleFan);
        GetRenderer().SetTexture(0, font.GetTexture());
        pass->Apply();
        GetRenderer().Draw(4);
        // The arrays are locals of this method, so the renderer is left holding no pointer into
        // them after the draw.
        GetRenderer().SetVertexArray(nullptr);
        GetRenderer().SetTexCoordArray(0, nullptr);
    }
};

} // namespace

// The font fetched under the first renderer holds a texture of that renderer's context;
// handed out again under the next one it would draw untextured.
TEST_F(FontCacheRenderers, AFontFetchedUnderTheNextRendererDrawsItsAtlas)
{
    TestSupport::TemporaryFolder folder;
    const auto red = [](std::int32_t, std::int32_t) { return Renderer::PixelRGBA{255, 0, 0, 255}; };
    folder.Write("Red.png", TestSupport::EncodePng(TestSupport::MakeImage(16, 16, red)));
    const Core::String path(folder.PathOf("Red").c_str());
    const Core::SmartPointer<Engine::BitmapFont> first = Engine::GetFontCache()->GetFont(path);

    RecreateRenderer(MakeSettings());
    // Replacing the renderer must empty the cache, which leaves the first font held only by this
    // test.
    EXPECT_EQ(Engine::GetFontCache()->GetFontCount(), 0u);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    DrawAtlas(*Engine::GetFontCache()->GetFont(path));
    // The window centre samples the middle of the 16 x 16 red atlas.
    EXPECT_EQ(ReadPixel(32, 32), (TestSupport::Rgb{255, 0, 0}));
}
