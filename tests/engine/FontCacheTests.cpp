#include "app/Engine_RenderingApplication.h"
#include "engine/Engine_FontCache.h"
#include "tests/engine/FontTestFiles.h"
#include "tests/support/RendererFixture.h"

#include <gtest/gtest.h>

TEST(FontCache, OneFontPerExactPath)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = EngineTests::WriteFont(folder, "Case", EngineTests::MakeUniformMetrics(1, 5, 1, 8, 9));
    Engine::FontCache cache;
    const Core::SmartPointer<Engine::BitmapFont> font = cache.GetFont(path);
    EXPECT_EQ(cache.GetFont(path).Get(), font.Get());
    EXPECT_EQ(font->GetGlyph('q').advance, 5);
    // File names are case-exact: another spelling is another entry (and here no file).
    const Core::SmartPointer<Engine::BitmapFont> other = cache.GetFont(folder.PathOf("CASE"));
    EXPECT_NE(other.Get(), font.Get());
    EXPECT_EQ(other->GetGlyph('q').advance, 0);
    EXPECT_EQ(cache.GetFontCount(), 2u);

    EXPECT_EQ(font->GetReferenceCount(), 2);
    cache.Clear();
    EXPECT_EQ(cache.GetFontCount(), 0u);
    EXPECT_EQ(font->GetReferenceCount(), 1);
}

TEST(FontCache, EmptiedBeforeTheApplicationReleasesItsRenderer)
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    TestSupport::TemporaryFolder folder;
    Core::SmartPointer<Engine::BitmapFont> font;
    {
        Engine::RenderingApplication application(Engine::ApplicationSettings(160, 120));
        font = Engine::GetFontCache()->GetFont(folder.PathOf("Atlas"));
        ASSERT_TRUE(font->GetTexture());
        EXPECT_EQ(Engine::GetFontCache()->GetFontCount(), 1u);
    }
    EXPECT_EQ(Engine::GetFontCache()->GetFontCount(), 0u);
    EXPECT_EQ(font->GetReferenceCount(), 1);
}
