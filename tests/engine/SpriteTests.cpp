/*
 * Checks Engine::Sprite in three areas: playback timing and looping under Animate, drawing of
 * sheet cells through DrawableFixture's render and pixel read-back, and what Save and WriteObject
 * records load back as. The helpers build 16 x 16-cell animations whose frame k sits at column k,
 * wrap them in sprites, and collect the frame index after each Animate call. The playback and
 * record tests need no renderer. SpriteFrame writes a generated 64 x 32 sheet into a temporary
 * folder, hangs sprites under positioned groups, renders one frame and reads pixels back, and it
 * does nothing when the fixture marks itself skipped.
 */
#include "core/Core_MemoryFile.h"
#include "engine/Engine_Sprite.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/engine/DrawableFixture.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace SpriteTests {
namespace {

using Engine::Sprite;
using Engine::SpriteAnimation;
using Frame = SpriteAnimation::Frame;

Core::SmartPointer<SpriteAnimation> MakeAnimation(const std::vector<Frame>& frames,
                                                  const Core::SmartPointer<Renderer::ITexture>& texture = nullptr)
{
    return new (__FILE__, __LINE__) SpriteAnimation(texture, 16, 16, frames);
}

std::vector<Frame> Frames(std::size_t count, float delay)
{
    // Frame k is cell (k, 0) and every frame has the same delay, so the frame index and the column
    // always agree.
    std::vector<Frame> frames;
    for (std::size_t index = 0; index < count; ++index) {
        frames.push_back({static_cast<std::int32_t>(index), 0, delay});
    }
    return frames;
}

Core::SmartPointer<Sprite> MakeSprite(const Sprite::Animations& animations)
{
    return new (__FILE__, __LINE__) Sprite(animations);
}

Core::SmartPointer<Sprite> PlayingSprite(std::size_t frameCount, float delay)
{
    // Play(true) starts from frame 0 here, because a new sprite starts at frame 0 with an empty
    // timer.
    const auto sprite = MakeSprite({MakeAnimation(Frames(frameCount, delay))});
    sprite->Play(true);
    return sprite;
}

// The frame index after each update of dt.
std::vector<std::uint32_t> FramesAfterUpdates(Sprite& sprite, float dt, std::size_t updates)
{
    // One entry is recorded per Animate call, so an index that stays the same shows an update that
    // did not advance.
    std::vector<std::uint32_t> frames;
    for (std::size_t update = 0; update < updates; ++update) {
        sprite.Animate(dt);
        frames.push_back(sprite.GetCurrentFrameIndex());
    }
    return frames;
}

using Indices = std::vector<std::uint32_t>;

} // namespace

TEST(SpritePlayback, AdvancesOnceTheTimerPassesTheDelay)
{
    struct Case {
        const char* what;
        float delay;
        float speed;
        float dt;
        Indices expected;
    };
    // The expectations fit a timer that grows by dt times speed each update: at speed 2 and dt 0.3
    // it reads 0.6, which does not pass 1, then 1.2, which does, so the frame advances on the
    // second update.
    const Case cases[] = {
        // 0.6 > 0.5 on the third update; the 0.1 beyond is dropped, so three more follow.
        {"delay 0.5 at dt 0.2", 0.5f, 1.0f, 0.2f, {0, 0, 1, 1, 1, 2}},
        // A timer equal to the delay does not advance.
        {"delay 0.5 at dt 0.25", 0.5f, 1.0f, 0.25f, {0, 0, 1}},
        {"speed 2, delay 1, dt 0.3", 1.0f, 2.0f, 0.3f, {0, 1}},
        // However long the step, one frame per update.
        {"long step", 0.1f, 1.0f, 100.0f, {1, 2, 3}},
        {"zero delay", 0.0f, 1.0f, 0.01f, {1, 2, 3}},
        {"speed 0 freezes", 0.0f, 0.0f, 1.0f, {0, 0}},
        {"negative speed never advances", 0.1f, -1.0f, 1.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sprite = PlayingSprite(8, c.delay);
        sprite->SetAnimationSpeed(c.speed);
        EXPECT_EQ(FramesAfterUpdates(*sprite, c.dt, c.expected.size()), c.expected);
    }
    // Three updates of 0.2 against a delay of 0.5 advance once on the third update, and the timer
    // then reads 0, not the 0.1 of overshoot.
    const auto sprite = PlayingSprite(3, 0.5f);
    FramesAfterUpdates(*sprite, 0.2f, 3);
    EXPECT_EQ(sprite->GetFrameTimer(), 0.0f);
}

TEST(SpritePlayback, LoopsOverItsRangeAndFlagsEachWrap)
{
    // A zero delay makes every Animate advance one frame, so the loop's movement shows directly in
    // the recorded indices.
    const auto sprite = PlayingSprite(6, 0.0f);
    sprite->GetCurrentAnimation()->SetLoopStartingFrame(2);
    sprite->GetCurrentAnimation()->SetLoopEndingFrame(4);
    Indices frames;
    std::vector<bool> ends;
    for (int update = 0; update < 8; ++update) {
        sprite->Animate(0.1f);
        frames.push_back(sprite->GetCurrentFrameIndex());
        ends.push_back(sprite->IsEndOfAnimation());
    }
    // Frames 0 and 1, which lie before the loop start, play only once; after frame 4 playback
    // wraps back to 2, the loop start, not to 0.
    EXPECT_EQ(frames, (Indices{1, 2, 3, 4, 2, 3, 4, 2}));
    // The end flag is set only on the update that wraps and is cleared on the next one.
    EXPECT_EQ(ends, (std::vector<bool>{false, false, false, false, true, false, false, true}));
    EXPECT_TRUE(sprite->IsPlaying());
}

TEST(SpritePlayback, LoopRangePastTheFramesIsClampedWhereUsed)
{
    const auto sprite = PlayingSprite(3, 0.0f);
    sprite->GetCurrentAnimation()->SetLoopStartingFrame(7);
    sprite->GetCurrentAnimation()->SetLoopEndingFrame(9);
    // With 7..9 on three frames both ends clamp to frame 2, so playback reaches it and then stays
    // there.
    EXPECT_EQ(FramesAfterUpdates(*sprite, 0.1f, 5), (Indices{1, 2, 2, 2, 2}));
    sprite->GetCurrentAnimation()->SetLoopStartingFrame(-3);
    // Starting from 2, which is the clamped end, the wrap now goes to 0 because -3 clamps to the
    // first frame.
    EXPECT_EQ(FramesAfterUpdates(*sprite, 0.1f, 2), (Indices{0, 1}));
    EXPECT_EQ(sprite->GetCurrentAnimation()->GetLoopStartingFrame(), -3);
}

TEST(SpritePlayback, WithoutLoopStopsOnTheLastFrame)
{
    const auto sprite = PlayingSprite(3, 0.0f);
    sprite->SetLoop(false);
    // Without a loop, playback stops on the last frame and clears IsPlaying; the end flag then
    // stays set even after further Animate calls.
    EXPECT_EQ(FramesAfterUpdates(*sprite, 0.1f, 4), (Indices{1, 2, 2, 2}));
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_TRUE(sprite->IsEndOfAnimation());
    sprite->Animate(0.1f);
    EXPECT_TRUE(sprite->IsEndOfAnimation());

    sprite->Play(true);
    // Play(true) after the sprite has run out rewinds to frame 0, while after Pause (below) it
    // resumes from the frame it stopped on.
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_TRUE(sprite->IsPlaying());
    sprite->Animate(0.1f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    EXPECT_FALSE(sprite->IsEndOfAnimation());
}

TEST(SpritePlayback, PauseKeepsFrameAndTimerAndStopRewinds)
{
    const auto sprite = PlayingSprite(4, 0.5f);
    // With a delay of 0.5, the timer runs 0.3, then 0.6, which advances to frame 1 and resets the
    // timer, then 0.2.
    sprite->Animate(0.3f);
    sprite->Animate(0.3f);
    sprite->Animate(0.2f);
    sprite->Pause();
    EXPECT_TRUE(sprite->IsPaused());
    // A paused sprite ignores even a long step, so both the frame and the timer must be unchanged.
    sprite->Animate(5.0f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    EXPECT_FLOAT_EQ(sprite->GetFrameTimer(), 0.2f);
    sprite->Play(true);
    EXPECT_FALSE(sprite->IsPaused());
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    // Play(false) stops the sprite and rewinds it to frame 0.
    sprite->Play(false);
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
}

TEST(SpritePlayback, FrameAndAnimationSettersIgnoreWhatIsNotThere)
{
    auto walk = MakeAnimation(Frames(3, 0.5f));
    walk->SetName("walk");
    auto jump = MakeAnimation(Frames(2, 0.5f));
    jump->SetName("jump");
    const auto sprite = MakeSprite({walk, jump});
    sprite->Play(true);
    sprite->Animate(0.3f);
    // Passing false keeps the 0.3 already on the timer, while true clears it.
    EXPECT_EQ(sprite->SetCurrentFrameIndex(0, false), 0u);
    EXPECT_FLOAT_EQ(sprite->GetFrameTimer(), 0.3f);
    sprite->SetCurrentFrameIndex(0, true);
    EXPECT_EQ(sprite->GetFrameTimer(), 0.0f);
    // The returned value is the requested index, 3, even though it is out of range and the frame
    // stays at 0.
    EXPECT_EQ(sprite->SetCurrentFrameIndex(3, true), 3u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    sprite->GoToLastFrame(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);

    // Switching animation by name starts the new one at frame 0.
    sprite->SetCurrentAnimationName("jump", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "jump");
    // "Walk" finds the animation named "walk", so the name match ignores case.
    sprite->SetCurrentAnimationName("Walk", true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u);
    // Index 2 lies past the two animations, so the call is ignored and the current animation stays
    // 0.
    sprite->SetCurrentAnimationIndex(2, true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u);
    EXPECT_FALSE(sprite->GetAnimation(2));
}

TEST(SpritePlayback, SpriteWithoutAnimationsDoesNothing)
{
    // With no animations every call must be harmless and every getter must return an empty or zero
    // value, and Draw must not fail.
    const auto sprite = MakeSprite({});
    sprite->Play(true);
    sprite->Animate(1.0f);
    sprite->GoToLastFrame(true);
    sprite->SetCurrentAnimationName("any", true);
    EXPECT_FALSE(sprite->GetCurrentAnimation());
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "");
    EXPECT_EQ(sprite->GetCurrentFrame().delay, 0.0f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    sprite->Draw();

    // An animation with frames but no entries keeps the frame at 0 and never reports an end.
    const auto empty = MakeSprite({MakeAnimation({})});
    empty->Play(true);
    empty->Animate(1.0f);
    EXPECT_EQ(empty->GetCurrentFrameIndex(), 0u);
    EXPECT_FALSE(empty->IsEndOfAnimation());
}

namespace {

// The 64 x 32 sheet of 4 x 2 cells of 16 x 16: cell (column, row), row 0 the lower
// band. Cell (0, 0) is red on its left half and blue on its right; cell (1, 0) white.
const Renderer::PixelRGBA kCellColors[8] = {
    {255, 0, 0, 255}, {255, 255, 255, 255}, {0, 255, 0, 255},  {0, 0, 255, 255},
    {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}, {128, 128, 128, 255},
};

Renderer::PixelRGBA SheetPixel(std::int32_t x, std::int32_t y)
{
    // Column and row follow kCellColors' layout, so pixel (40, 3) falls in column 2 of the upper
    // band, row 1, which is index 2 + 4 = 6.
    const std::int32_t column = x / 16;
    const std::int32_t row = 1 - y / 16; // image rows run top first
    // Only cell (0, 0) is split, with blue from x 8 to 15 of the cell, which is what lets the flip
    // test tell its two halves apart.
    if (column == 0 && row == 0 && x % 16 >= 8) {
        return {0, 0, 255, 255};
    }
    return kCellColors[column + 4 * row];
}

EngineTests::Rgb ToRgb(const Renderer::PixelRGBA& pixel)
{
    return {pixel.r, pixel.g, pixel.b};
}

class SpriteFrame : public EngineTests::DrawableFixture {
protected:
    void SetUp() override
    {
        DrawableFixture::SetUp();
        // When the fixture has skipped the test, no sheet is written or loaded.
        if (IsSkipped()) {
            return;
        }
        const Renderer::Image sheet = TestSupport::MakeImage(64, 32, SheetPixel);
        sheet_ = Renderer::GetTextureManager()->GetTexture(folder_.Write("sheet.png", TestSupport::EncodePng(sheet)), true);
    }
    void TearDown() override
    {
        // The sheet is released before the base teardown runs, so no reference to the texture
        // outlives it.
        sheet_ = nullptr;
        DrawableFixture::TearDown();
    }

    // A sprite showing the cells of the frames, under a group at (x, y).
    Core::SmartPointer<Sprite> AddSprite(float x, float y, const std::vector<Frame>& frames, bool hud = true)
    {
        // Every sprite holds a single animation on the shared sheet, and its parent group fixes
        // where it appears.
        const auto sprite = MakeSprite({MakeAnimation(frames, sheet_)});
        sprite->SetHUD(hud);
        AddGroup(x, y)->AddChild(sprite);
        return sprite;
    }

    TestSupport::TemporaryFolder folder_;
    Core::SmartPointer<Renderer::ITexture> sheet_;
};

} // namespace

TEST_F(SpriteFrame, TextureMatrixSelectsTheCell)
{
    // Cell (1, 1) on a 4 x 2 sheet starts a quarter of the way across and half of the way up, and
    // covers a quarter of the width and half of the height.
    const auto sprite = AddSprite(0, 0, {{1, 1, 0.1f}, {257, 258, 0.1f}});
    const Math::Matrix4x4 expected =
        Math::Matrix4x4::Translation(0.25f, 0.5f, 0.0f) * Math::Matrix4x4::Scale(0.25f, 0.5f, 1.0f);
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(sprite->GetFrameTextureMatrix().m[k], expected.m[k]);
    }
    // Only the low 8 bits of column and row select the cell.
    sprite->SetCurrentFrameIndex(1, true);
    // Frame (257, 258) keeps only 1 and 2 in its low 8 bits, which gives an offset of 1 x 0.25 =
    // 0.25 across and 2 x 0.5 = 1.0 up.
    EXPECT_FLOAT_EQ(sprite->GetFrameTextureMatrix().m[12], 0.25f);
    EXPECT_FLOAT_EQ(sprite->GetFrameTextureMatrix().m[13], 1.0f);
}

TEST_F(SpriteFrame, HudSpritesShowTheirCellsWithRowZeroAtTheBottom)
{
    for (std::int32_t k = 0; k < 8; ++k) {
        // Sprite k shows cell (k % 4, k / 4) and sits 40 units to the right of the previous
        // sprite, so the eight sprites cover both rows of the sheet.
        AddSprite(-300.0f + 40.0f * k, 0.0f, {{k % 4, k / 4, 1.0f}});
    }
    RenderFrame();
    for (std::int32_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // The left half of each 16 x 16 quad centred at (100 + 40k, 300).
        EXPECT_EQ(ReadPixel(100 + 40 * k - 4, 300 + 4), ToRgb(kCellColors[k]));
    }
}

TEST_F(SpriteFrame, FlipHorizontalMirrorsTheQuad)
{
    const auto plain = AddSprite(-100.0f, 0.0f, {{0, 0, 1.0f}});
    const auto flipped = AddSprite(100.0f, 0.0f, {{0, 0, 1.0f}});
    flipped->SetFlipHorizontal(true);
    RenderFrame();
    // The plain cell at screen x 300 is red on its left and blue on its right; the flipped one at
    // 500 shows the reverse.
    EXPECT_EQ(ReadPixel(300 - 4, 300), (EngineTests::Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(300 + 4, 300), (EngineTests::Rgb{0, 0, 255}));
    EXPECT_EQ(ReadPixel(500 - 4, 300), (EngineTests::Rgb{0, 0, 255}));
    EXPECT_EQ(ReadPixel(500 + 4, 300), (EngineTests::Rgb{255, 0, 0}));
}

TEST_F(SpriteFrame, ColourTintsAndAlphaFades)
{
    const auto opaque = AddSprite(-100.0f, 0.0f, {{1, 0, 1.0f}});
    // The alpha of this colour is 0, yet the pixel read below is full green, so the colour's alpha
    // does not hide the sprite.
    opaque->SetColor(Math::Color(0.0f, 1.0f, 0.0f, 0.0f));
    const auto faded = AddSprite(100.0f, 0.0f, {{1, 0, 1.0f}});
    faded->SetColor(Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
    faded->SetAlpha(0.5f);
    RenderFrame();
    // The white cell (1, 0) tinted green reads as pure green.
    EXPECT_EQ(ReadPixel(300, 300), (EngineTests::Rgb{0, 255, 0}));
    const EngineTests::Rgb half = ReadPixel(500, 300);
    EXPECT_EQ(half[0], 0);
    // Alpha 0.5 over the black background leaves green at about half of 255, within one.
    EXPECT_NEAR(half[1], 128, 1);
    EXPECT_EQ(half[2], 0);
}

TEST_F(SpriteFrame, OnlyHudSpritesOutsideTheViewAreQueued)
{
    AddSprite(5000.0f, 0.0f, {{1, 0, 1.0f}}, false);
    RenderFrame();
    // A non-HUD sprite far outside the view is not queued for drawing.
    EXPECT_EQ(GetQueuedItems(), 0u);
    AddSprite(0.0f, 0.0f, {{1, 0, 1.0f}}, false);
    RenderFrame();
    EXPECT_EQ(GetQueuedItems(), 1u);
    EXPECT_EQ(ReadPixel(400, 300), (EngineTests::Rgb{255, 255, 255}));
    AddSprite(5000.0f, 0.0f, {{1, 0, 1.0f}}, true);
    RenderFrame();
    // Sprites stay in the scene between frames, so the count grows from 1 to 2 here, the far HUD
    // sprite being queued despite its position.
    EXPECT_EQ(GetQueuedItems(), 2u);
}

TEST_F(SpriteFrame, SpritesReadBackShareTheirAnimation)
{
    const auto first = AddSprite(0.0f, 0.0f, {{0, 0, 0.1f}, {1, 0, 0.2f}});
    first->GetCurrentAnimation()->SetName("walk");
    first->SetColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    first->SetAlpha(0.5f);
    first->SetAnimationSpeed(2.0f);
    first->Play(true);
    // At speed 2 the first step adds 0.12, which passes frame 0's delay of 0.1 and moves to frame
    // 1 with the timer at 0; the second step leaves 0.12, short of the 0.2 delay.
    first->Animate(0.06f);
    first->Animate(0.06f);
    first->SetFlipVertical(true);
    first->SetLoop(false);
    // The clone shares its animation object with the original, which the read-back below must
    // keep.
    const Core::SmartPointer<Sprite> second(static_cast<Sprite*>(first->Clone()));

    Core::MemoryFile stream;
    stream.WriteObject(first);
    stream.WriteObject(second);
    // The sheet is stored by its bare file name, so it can be found only while the current
    // directory is the folder that holds it.
    GetApplication().SetCurrentDirectory(folder_.PathOf("").c_str());
    Core::SmartPointer<Sprite> firstRead;
    Core::SmartPointer<Sprite> secondRead;
    ASSERT_TRUE(stream.ReadObject(firstRead));
    ASSERT_TRUE(stream.ReadObject(secondRead));
    ASSERT_EQ(firstRead->GetAnimationsCount(), 1u);
    // Two sprites written with one animation come back sharing a single animation object, not two
    // copies.
    EXPECT_EQ(firstRead->GetAnimation(0).Get(), secondRead->GetAnimation(0).Get());
    EXPECT_EQ(firstRead->GetCurrentAnimationName(), "walk");
    EXPECT_EQ(firstRead->GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(firstRead->GetColor().b, 0.3f);
    EXPECT_EQ(firstRead->GetAlpha(), 0.5f);
    EXPECT_EQ(firstRead->GetAnimationSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(firstRead->GetFrameTimer(), 0.12f);
    EXPECT_TRUE(firstRead->IsPlaying());
    EXPECT_FALSE(firstRead->GetLoop());
    EXPECT_TRUE(firstRead->GetFlipVertical());
    EXPECT_FALSE(firstRead->GetFlipHorizontal());
    ASSERT_TRUE(firstRead->GetCurrentAnimation()->GetTexture());
    EXPECT_EQ(firstRead->GetCurrentAnimation()->GetTexture()->GetWidth(), 64);
}

TEST(SpriteRecord, IndicesReadBackCountOnlyWhenTheyNameWhatWasLoaded)
{
    const auto sprite = MakeSprite({MakeAnimation(Frames(2, 0.1f))});
    // Frame 1 of 2 is saved, so a frame index that stays 1 shows that the saved value was kept.
    sprite->SetCurrentFrameIndex(1, true);
    Core::MemoryFile stream;
    sprite->Save(stream);
    // The frame and animation indices are the two int32 values before the six flag bytes.
    const std::vector<std::uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetSize());
    // The byte position of the frame index is 14 bytes from the end: the six flag bytes and the
    // two 4-byte indices.
    const std::size_t frameAt = bytes.size() - 6 - 8;
    // Each value is invalid for both slots here, since there are only two frames and one
    // animation.
    for (const std::int32_t hostile : {-1, 2, 0x7FFFFFFF}) {
        for (const std::size_t at : {frameAt, frameAt + 4}) {
            SCOPED_TRACE(testing::Message() << hostile << " at " << at);
            std::vector<std::uint8_t> changed = bytes;
            std::memcpy(changed.data() + at, &hostile, 4);
            Core::MemoryFile file(changed.data(), static_cast<std::uint32_t>(changed.size()));
            Sprite loaded;
            loaded.Load(file);
            EXPECT_FALSE(file.HasError());
            ASSERT_EQ(loaded.GetAnimationsCount(), 1u);
            EXPECT_EQ(loaded.GetCurrentAnimationIndex(), 0u);
            // A bad frame index falls back to 0; a bad animation index falls back to animation 0
            // but leaves the saved frame 1 in place.
            EXPECT_EQ(loaded.GetCurrentFrameIndex(), at == frameAt ? 0u : 1u);
        }
    }
}

} // namespace SpriteTests
