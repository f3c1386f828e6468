/*
 * Checks the Lua bindings of sprites and texts. The fixture puts a sprite and a text in the front
 * layer and publishes them as the globals `sprite` and `text`. Each test runs chunks against them
 * and compares the space-separated text of the values the chunk returns, or reads the engine
 * objects directly. An expected text of "" means the chunk returned no values, as when an argument
 * is missing or is of the wrong kind.
 */
#include "tests/zorvex/ScriptBindingFixture.h"

#include "core/Core_ScriptValues.h"
#include "tests/support/ImageFiles.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_SpriteAnimation.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Text.h"

#include <lua.hpp>

namespace ZorvexTests {
namespace {

using Zorvex::Sprite;
using Zorvex::SpriteAnimation;
using Zorvex::Text;

// The scripts reach a sprite of two animations, "walk" (three frames of 1 s) and
// "jump" (two frames of 0.5 s), and a text, both in the front layer.
class SpriteTextScriptTests : public ScriptBindingFixture {
protected:
    void SetUp() override
    {
        ScriptBindingFixture::SetUp();
        // A skipped base fixture has no script state or level, so nothing below may run.
        if (IsSkipped()) {
            return;
        }
        // A 192 by 128 sheet cut into 3 columns and 2 rows gives frames 64 pixels square, which
        // the GetFrameWidth and GetFrameHeight case expects.
        const Renderer::Image image = TestSupport::MakeImage(
            192, 128, [](std::int32_t, std::int32_t) { return Renderer::PixelRGBA{255, 0, 0, 255}; });
        const std::string sheet = folder_.Write("sheet.png", TestSupport::EncodePng(image));
        // The numbers after the path are the grid, the frame count and the delay.
        // GetFramesCount(0) gives 3 for walk and GetFrameDelay(1, 0) gives 0.5 for jump.
        Core::SmartPointer<SpriteAnimation> walk(QEL_NEW SpriteAnimation(sheet, 3, 2, 3, 1.0f));
        walk->SetName("walk");
        Core::SmartPointer<SpriteAnimation> jump(QEL_NEW SpriteAnimation(sheet, 3, 2, 2, 0.5f));
        jump->SetName("jump");
        sprite = QEL_NEW Sprite(Sprite::Animations{walk, jump});
        // No font exists at this path; the tests use only the string, position, name and HUD flag
        // of the text.
        text = QEL_NEW Text("hello", "\\Fonts\\Missing\\Missing");
        // These two objects are the front layer's only game objects, so the clone test counts 3
        // once its kept clone joins them.
        Front().AddGameObject(sprite);
        Front().AddGameObject(text);
        // The names given here are the globals the chunks use.
        SetGlobal("sprite", sprite);
        SetGlobal("text", text);
    }

    TestSupport::TemporaryFolder folder_;
    Sprite* sprite = nullptr;
    Text* text = nullptr;
};

TEST_F(SpriteTextScriptTests, SpriteMethodsDriveTheAnimation)
{
    // SetFlipHorizontal() with no argument clears the flag, and SetFlipVertical(1) takes a number
    // as true. GetFramesCount(1.9) reaches jump's two frames, so a fractional index is cut toward
    // zero. Play(false) stops the sprite and goes back to frame 0. SetBoundingRectangleColor(5) is
    // not a colour and keeps the one set before it.
    const ChunkCase cases[] = {
        {"sprite:SetFlipHorizontal(true) sprite:SetFlipHorizontal() return sprite:GetFlipHorizontal()", "false"},
        {"sprite:SetFlipVertical(1) return sprite:GetFlipVertical()", "true"},
        {"return sprite:GetAnimationsCount(), sprite:GetFramesCount(0), sprite:GetFramesCount(1.9)", "2 3 2"},
        {"return sprite:GetFrameWidth(1), sprite:GetFrameHeight(0), sprite:GetFrameDelay(1, 0)", "64 64 0.5"},
        {"return sprite:GetFrameDelay(1)", ""},
        {"sprite:SetCurrentFrameIndex(2) return sprite:GetCurrentFrameIndex(), sprite:GetCurrentFrameDelay()", "2 1"},
        {"sprite:SetCurrentFrameIndex(2) sprite:Play(false) return sprite:IsPlaying(), sprite:GetCurrentFrameIndex()",
         "false 0"},
        {"sprite:Play(false) sprite:Play() return sprite:IsPlaying()", "true"},
        {"sprite:Pause() return sprite:IsPaused(), sprite:IsPlaying()", "true false"},
        {"sprite:SetLoop(false) return sprite:GetLoop()", "false"},
        {"sprite:SetAnimationSpeed(2.5) return sprite:GetAnimationSpeed()", "2.5"},
        {"sprite:SetCurrentAnimationIndex(1) return sprite:GetCurrentAnimationIndex(), sprite:GetCurrentAnimationName()",
         "1 jump"},
        {"sprite:SetCurrentAnimationName('jump') sprite:SetCurrentAnimationName('walk', true) "
         "return sprite:GetCurrentAnimationName()",
         "walk"},
        {"sprite:GoToLastFrame() return sprite:GetCurrentFrameIndex(), sprite:IsEndOfAnimation()", "2 false"},
        {"sprite:SetHUDObject(true) return sprite:IsHUDObject()", "true"},
        {"sprite:SetCollisionDataColor(CreateColor()) return sprite:GetCollisionDataColor()", "(0,0,0,1)"},
        {"local c = CreateColor() c.R, c.G, c.B, c.A = 1, 0.5, 0, 1 sprite:SetBoundingRectangleColor(c) "
         "sprite:SetBoundingRectangleColor(5) return sprite:GetBoundingRectangleColor()",
         "(1,0.5,0,1)"},
        {"sprite:SetVisibleBoundingRectangle(true) return sprite:GetVisibleBoundingRectangle(), "
         "sprite:GetVisibleCollisionData()",
         "true false"},
        {"sprite:SetCollisionActorIndex(3.7)", ""},
        {"return sprite:GetFramesCount('x')", "error: "},
    };
    ExpectResults(cases);
    // The fractional 3.7 given to SetCollisionActorIndex was stored cut to 3.
    EXPECT_EQ(sprite->GetCollisionActorIndex(), 3);
}

TEST_F(SpriteTextScriptTests, GoToLastFrameForcesOnlyWhenAsked)
{
    Run("sprite:Play() sprite:GoToLastFrame()");
    // 0.25 s is under walk's 1 s delay, so the last frame stays and its timer reads 0.25.
    sprite->GetRenderSprite()->Update(0.25f);
    ASSERT_FLOAT_EQ(sprite->GetRenderSprite()->GetFrameTimer(), 0.25f);
    Run("sprite:GoToLastFrame()");
    EXPECT_FLOAT_EQ(sprite->GetRenderSprite()->GetFrameTimer(), 0.25f) << "already there: the frame runs on";
    // The true argument restarts the frame's timer even though the sprite is already on the last
    // frame.
    Run("sprite:GoToLastFrame(true)");
    EXPECT_FLOAT_EQ(sprite->GetRenderSprite()->GetFrameTimer(), 0.0f);
}

TEST_F(SpriteTextScriptTests, IsInViewportTakesAViewportOrTheIndexOfOne)
{
    // The viewport looks through a camera in a layer of its own, at the distance the
    // game's cameras keep from the field.
    auto* eye = QEL_NEW Zorvex::Layer(724.264f);
    GetLevel().AddLayer(eye);
    auto* camera = QEL_NEW Zorvex::Camera(45.0f);
    eye->AddGameObject(camera);
    GetLevel().GetViewport(0)->SetCamera(camera);
    sprite->SetPosition(0.0f, 0.0f);
    GetGame().UpdateFrame(0.01f); // the camera and the sprite go live and are placed
    GetGame().UpdateFrame(0.01f);
    SetGlobal("view", GetLevel().GetViewport(0));
    // Index 0 and the viewport object both reach the viewport with the camera. Index 1 reaches
    // none, and the sprite counts as not in it.
    EXPECT_EQ(Results("return sprite:IsInViewport(0), sprite:IsInViewport(view), sprite:IsInViewport(1)"),
              "true true false");
    // A string index gives no values, unlike a number index or an object.
    EXPECT_EQ(Results("return sprite:IsInViewport('0')"), "");
    EXPECT_EQ(Results("return sprite:IsInViewport(back)"), "false") << "an object that is no viewport";
    // (5000, 5000) lies outside what the camera sees, so after two more frames index 0 turns
    // false.
    Run("sprite:SetPosition(5000, 5000)");
    GetGame().UpdateFrame(0.01f);
    GetGame().UpdateFrame(0.01f);
    EXPECT_EQ(Results("return sprite:IsInViewport(0)"), "false");
}

TEST_F(SpriteTextScriptTests, TextMethodsReachTheString)
{
    // SetText(42) stores the number as the string "42", and SetText() with no argument keeps it.
    // An unnamed text's GetName is empty, which leaves the trailing space in "(3,4) ".
    const ChunkCase cases[] = {
        {"return text:GetText()", "hello"},
        {"text:SetText(42) return text:GetText()", "42"},
        {"text:SetHUDObject(1) return text:IsHUDObject()", "true"},
        {"text:SetText() return text:GetText()", "42"},
        {"text:SetPosition(3, 4) return text:GetPosition(), text:GetName()", "(3,4) "},
    };
    ExpectResults(cases);
}

TEST_F(SpriteTextScriptTests, AMethodOfAnotherClassDoesNothing)
{
    // Each method is taken from one class's metatable and called on an object of another class.
    // Every call gives back no values instead of acting on the object.
    const ChunkCase cases[] = {
        {"return getmetatable(sprite).__index.GetFlipHorizontal(text)", ""},
        {"return getmetatable(text).__index.GetText(sprite)", ""},
        {"return getmetatable(level).__index.GetName(back)", ""},
        {"return getmetatable(back).__index.GetName(level)", ""},
        {"return getmetatable(game).__index.GetTitle(level)", ""},
        {"return getmetatable(sprite).__index.Clone(text)", ""},
    };
    ExpectResults(cases);
}

TEST_F(SpriteTextScriptTests, ACloneWithoutAScriptBelongsToTheScriptUntilALayerTakesIt)
{
    Run("copy = text:Clone()");
    // The comma expression pushes the global and then hands ToObject the stack top (-1). The pop
    // that follows keeps the Lua stack balanced.
    auto* copy = Lua::ToObject<Text>(State(), (lua_getglobal(State(), "copy"), -1));
    lua_pop(State(), 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_EQ(copy->GetText(), "hello");
    EXPECT_EQ(copy->GetScriptState(), nullptr);
    EXPECT_EQ(copy->GetReferenceCount(), 1) << "held by its userdata";

    // The extra reference keeps the object alive through the collection so its count can still be
    // read. The Release gives that reference back.
    copy->AddRef();
    Run("copy = nil collectgarbage('collect')");
    EXPECT_EQ(copy->GetReferenceCount(), 1) << "the dropped userdata let it go";
    copy->Release();

    // The clone is added to the layer before its only script reference is dropped and collected.
    // This shows that the layer's hold alone keeps it.
    Run("kept = text:Clone() kept:SetName('kept') front:AddGameObject(kept) kept = nil collectgarbage('collect')");
    GetGame().UpdateFrame(0.01f);
    EXPECT_NE(Front().FindObjectByName("kept"), nullptr) << "the layer keeps it";
    EXPECT_EQ(Front().GetGameObjectsCount(), 3);
}

TEST_F(SpriteTextScriptTests, AScriptedSpritesCloneRunsTheStoredChunkOnceAsItsSelf)
{
    // The chunk counts its runs in `runs` and keeps `self` in `me`. Report then tells how often
    // the chunk ran in that environment and whether `self` is still the same there.
    WriteScript("CloneProbe.lua", "runs = (runs or 0) + 1 me = self function Report() return runs, me == self end");
    auto* scripted = QEL_NEW Sprite(State());
    scripted->SetScript("CloneProbe.lua");
    // This first run of the chunk sets `runs` to 1 for the source.
    scripted->RunScript(false);
    Front().AddGameObject(scripted);
    SetGlobal("scripted", scripted);

    // The copy reports one run and its own self, so cloning ran the chunk once for the copy in an
    // environment apart from the source's.
    EXPECT_EQ(Results("copy = scripted:Clone() return copy:ObjectFunction('Report', 2)"), "1 true");
    EXPECT_EQ(Results("return scripted:ObjectFunction('Report', 2)"), "1 true") << "the source's chunk ran once";
    // The clone is a distinct object with an ID of its own.
    EXPECT_EQ(Results("return copy == scripted, copy:GetID() ~= scripted:GetID()"), "false true");
}

} // namespace
} // namespace ZorvexTests
