/*
 * Tests the Text game object. Texts with one font path share a cached font. Colour and opacity
 * reach the text node and the drawn pixels. Clones and saved copies keep their string and font. A
 * font name loaded from a stream stays inside the game's fonts folder. Every cut-short saved
 * stream fails to load. A text built from a script stack without a font has no node. The rendering
 * test draws two texts with OpenGL and reads single pixels back.
 */
#include "tests/zorvex/GameFixture.h"

#include "core/Core_MemoryFile.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_FontCache.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_Viewport.h"
#include "tests/engine/FontTestFiles.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_Text.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <numbers>

namespace ZorvexTests {
namespace {

using Zorvex::Text;

class TextTests : public GameFixture {};

TEST_F(TextTests, TextsOfOneFontPathShareTheFont)
{
    Core::SmartPointer<Text> first(QEL_NEW Text("score", "\\Fonts\\Shared\\Shared"));
    Core::SmartPointer<Text> second(QEL_NEW Text("lives", "\\Fonts\\Shared\\Shared"));
    Core::SmartPointer<Text> other(QEL_NEW Text("time", "\\Fonts\\Other\\Other"));
    ASSERT_NE(first->GetTextNode().Get(), nullptr);
    // The text node is the first child of the object's scene node.
    EXPECT_EQ(first->GetNode()->GetChild(0).Get(), first->GetTextNode().Get());
    EXPECT_EQ(first->GetTextNode()->GetFont().Get(), second->GetTextNode()->GetFont().Get());
    EXPECT_NE(first->GetTextNode()->GetFont().Get(), other->GetTextNode()->GetFont().Get());
    EXPECT_EQ(first->GetText(), Core::String("score"));
    EXPECT_FALSE(first->GetTextNode()->IsNearestFilter());
}

TEST_F(TextTests, OpacityNotTheColoursAlphaDecidesTheTransparency)
{
    struct Case {
        Math::Color color;
        float opacity;
    };
    // The first case has an opaque colour at half opacity, and the second has a colour alpha of 0
    // at full opacity. Only opacity sets the node's alpha, and the colour's red and green pass
    // through unchanged.
    for (const Case& c : {Case{{1, 0, 0, 1}, 0.5f}, Case{{1, 0, 0, 0}, 1.0f}}) {
        Text text("x", "");
        text.SetModulationColor(c.color);
        text.SetOpacity(c.opacity);
        text.InternalUpdate(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(text.GetTextNode()->GetColor().r, 1.0f);
        EXPECT_FLOAT_EQ(text.GetTextNode()->GetColor().g, 0.0f);
        EXPECT_FLOAT_EQ(text.GetTextNode()->GetAlpha(), c.opacity);
    }
}

// An atlas whose only opaque texels, white, are the cell of 'A' (column 3, row 3 from the top).
Renderer::PixelRGBA AtlasPixel(std::int32_t x, std::int32_t y)
{
    // The 256-pixel atlas has 16-pixel cells, so column 3 and row 3 span 48 to 63 on each axis.
    const bool inA = x >= 48 && x < 64 && y >= 48 && y < 64;
    return inA ? Renderer::PixelRGBA{255, 255, 255, 255} : Renderer::PixelRGBA{0, 0, 0, 0};
}

std::array<int, 3> ReadPixel(std::int32_t x, std::int32_t y)
{
    std::array<unsigned char, 4> pixel{};
    // Reads one pixel of the framebuffer, whose origin is its lower-left corner, and drops the
    // alpha.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2]};
}

TEST_F(TextTests, OpacityAndColourReachTheScreen)
{
    TestSupport::TemporaryFolder folder;
    const std::string font =
        EngineTests::WriteFont(folder, "Block", EngineTests::MakeUniformMetrics(12, 10, 14, 16, 20));
    folder.Write("Block.png", TestSupport::EncodePng(TestSupport::MakeImage(256, 256, AtlasPixel)));
    // Screen-space letters 16 pixels square, their lower-left corners 100 pixels either
    // side of the window's centre.
    Core::SmartPointer<Text> half(QEL_NEW Text("A", font));
    half->SetModulationColor(Math::Color(1, 0, 0, 1));
    half->SetOpacity(0.5f);
    half->SetPosition(-100.0f, 0.0f);
    Core::SmartPointer<Text> opaque(QEL_NEW Text("A", font));
    opaque->SetModulationColor(Math::Color(1, 0, 0, 0));
    opaque->SetPosition(100.0f, 0.0f);

    Engine::SceneGraph& scene = *GetGame().GetSceneGraph();
    for (Text* text : {half.Get(), opaque.Get()}) {
        text->SetHUDObject(true);
        text->InternalUpdate(1.0f / 60.0f);
        scene.AddChild(text->GetNode());
    }
    const Core::SmartPointer<Engine::Camera> camera(QEL_NEW Engine::Camera(45.0f, 1.0f, 10000.0f));
    const Core::SmartPointer<Engine::Viewport> viewport(QEL_NEW Engine::Viewport(0, 0, 800, 600));
    viewport->SetClearColor(Math::Color(0, 0, 0, 1));
    scene.SetPassCount(1);
    scene.SetPassIndex(0);
    scene.UpdateScene(0.0f);
    scene.RenderView(camera, viewport);
    glFinish();
    // The 800 by 600 viewport centres at (400, 300). Offsets of -100 and +100 put the letters'
    // corners at x 300 and 500, and 7 pixels in lies inside each 16-pixel letter.
    const std::array<int, 3> halfRed = ReadPixel(307, 307);
    const std::array<int, 3> fullRed = ReadPixel(507, 307);
    scene.RemoveChild(half->GetNode());
    scene.RemoveChild(opaque->GetNode());

    // Half opacity over the black clear gives about 255 × 0.5, so 128 within 2.
    EXPECT_NEAR(halfRed[0], 128, 2);
    EXPECT_EQ(halfRed[1], 0);
    // The colour alpha of 0 does not fade the letter drawn at full opacity.
    EXPECT_EQ(fullRed[0], 255);
    EXPECT_EQ(fullRed[1], 0);
    // x 290 lies left of the half-opacity letter, which starts at 300.
    EXPECT_EQ(ReadPixel(290, 307)[0], 0) << "beside the letter";
}

TEST_F(TextTests, ACloneHasItsOwnTextAndTheSameFont)
{
    Core::SmartPointer<Text> source(QEL_NEW Text("source", ""));
    source->SetHUDObject(true);
    // Clone returns a base pointer; the cast holds because a Text was cloned.
    Core::SmartPointer<Text> clone(static_cast<Text*>(source->Clone()));
    clone->SetText("clone");
    EXPECT_EQ(source->GetText(), Core::String("source"));
    EXPECT_EQ(clone->GetText(), Core::String("clone"));
    EXPECT_TRUE(clone->IsHUDObject());
    EXPECT_EQ(clone->GetNode()->GetChild(0).Get(), clone->GetTextNode().Get());
    EXPECT_EQ(clone->GetTextNode()->GetFont().Get(), source->GetTextNode()->GetFont().Get());
}

TEST_F(TextTests, ALoadedTextFindsItsFontByNameUnderTheGamesFonts)
{
    const Core::String fonts = GetGame().GetDirectory() + "\\Resources\\Fonts\\";
    struct Case {
        Core::String savedFontPath;
        Core::String loadedFontPath;
    };
    // Only the last name of the saved path is kept, and it is looked up as "<name>\<name>" under
    // the game's fonts folder, whether the path used "\" or "/".
    const Case cases[] = {
        {"\\Somewhere\\GameFont\\GameFont", fonts + "GameFont\\GameFont"},
        {"/tmp/Unix/Named", fonts + "Named\\Named"},
    };
    for (const Case& c : cases) {
        Core::SmartPointer<Text> source(QEL_NEW Text("1234", c.savedFontPath));
        source->SetHUDObject(true);
        source->SetVisible(false);
        Core::MemoryFile file;
        file.WriteObject(source);
        Core::SmartPointer<Text> loaded;
        ASSERT_TRUE(file.ReadObject(loaded));
        EXPECT_EQ(loaded->GetText(), Core::String("1234"));
        EXPECT_TRUE(loaded->IsHUDObject());
        EXPECT_FALSE(loaded->GetTextNode()->GetVisible());
        EXPECT_EQ(loaded->GetTextNode()->GetFont().Get(), Engine::GetFontCache()->GetFont(c.loadedFontPath).Get());
    }
}

TEST_F(TextTests, ASavedFontNameCannotLeaveTheFontsFolder)
{
    const Core::String fonts = GetGame().GetDirectory() + "\\Resources\\Fonts\\";
    struct Case {
        const char* savedName;
        Core::String loadedFontPath;
    };
    const Case cases[] = {
        {"..\\..\\Secret", fonts + "Secret\\Secret"},
        {"../../etc", fonts + "etc\\etc"},
        {"..", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        Text source("t", "");
        Core::MemoryFile file;
        // Hand-writes the saved form: the GameObject fields, then the string, the font name and a
        // flag, so that any font name can be tried.
        source.Zorvex::GameObject::Save(file);
        file << Core::String("t") << Core::String(c.savedName) << false;
        Text loaded;
        loaded.Load(file);
        EXPECT_FALSE(file.HasError()) << c.savedName;
        EXPECT_EQ(loaded.GetTextNode()->GetFont().Get(), Engine::GetFontCache()->GetFont(c.loadedFontPath).Get())
            << c.savedName;
    }
}

TEST_F(TextTests, EveryTruncatedTextStreamFailsCleanly)
{
    Core::SmartPointer<Text> source(QEL_NEW Text("score 100", "\\Fonts\\GameFont\\GameFont"));
    Core::MemoryFile file;
    file.WriteObject(source);
    const std::vector<unsigned char> bytes(file.GetData(), file.GetData() + file.GetSize());

    // Every prefix shorter than the full stream must fail, from the empty one up to one byte
    // short.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        Core::MemoryFile truncated(bytes.data(), static_cast<std::uint32_t>(length));
        Core::SmartPointer<Text> read;
        EXPECT_FALSE(truncated.ReadObject(read));
    }
}

TEST_F(TextTests, AScriptTextWithoutFontHasNoNodeAndIgnoresItsSetters)
{
    lua_State* state = ScriptTest::NewState();
    // The constructor reads its arguments from the Lua stack, where only the string sits, so this
    // text gets no font and no node.
    lua_pushstring(state, "only text");
    Core::SmartPointer<Text> text(QEL_NEW Text(state));
    EXPECT_EQ(text->GetTextNode().Get(), nullptr);
    EXPECT_TRUE(text->HasScript());
    text->SetText("ignored");
    text->SetHUDObject(true);
    text->InternalUpdate(0.1f);
    // The setters left the string empty and the HUD flag clear.
    EXPECT_EQ(text->GetText(), Core::String());
    EXPECT_FALSE(text->IsHUDObject());

    // The first string stays on the stack under the empty font path, so the second text gets both,
    // and its string is "only text".
    lua_pushstring(state, "");
    Core::SmartPointer<Text> full(QEL_NEW Text(state));
    EXPECT_EQ(full->GetText(), Core::String("only text"));
    lua_close(state);
}

} // namespace
} // namespace ZorvexTests
