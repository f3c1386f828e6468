/*
 * Checks Engine::SpriteAnimation in two ways: how its loop range is stored and clamped, and the
 * binary record that Save writes and Load reads back, including truncated or oversized input and
 * image names resolved against the application's current directory. MakeAnimation builds 16 x
 * 16-cell animations, Saved captures what Save writes into a MemoryFile, and Record builds the
 * expected bytes, so each record test compares whole records byte for byte before loading them.
 * The record tests use ApplicationFixture so they can set the current directory before Load.
 */
#include "core/Core_MemoryFile.h"
#include "engine/Engine_SpriteAnimation.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/engine/ApplicationFixture.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using Engine::SpriteAnimation;
using Frame = SpriteAnimation::Frame;
using Bytes = std::vector<std::uint8_t>;

// The frame size is fixed at 16 x 16, which is where the trailing 16, 16 of every expected record
// comes from; a null texture exercises the path that has no image.
Core::SmartPointer<SpriteAnimation> MakeAnimation(const std::vector<Frame>& frames,
                                                  const Core::SmartPointer<Renderer::ITexture>& texture = nullptr)
{
    return new (__FILE__, __LINE__) SpriteAnimation(texture, 16, 16, frames);
}

Bytes Saved(SpriteAnimation& animation)
{
    // A fresh in-memory file holds only this one record, so the copied bytes are exactly what Save
    // wrote.
    Core::MemoryFile file;
    animation.Save(file);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// The little-endian bytes of the values, in order.
template <class... Values>
Bytes Record(Values... values)
{
    Bytes bytes;
    auto append = [&](auto value) {
        if constexpr (std::is_same_v<decltype(value), const char*>) {
            // A string is written as its int32 length followed by its characters with no
            // terminator, so "walk" takes 4 + 4 = 8 bytes.
            const auto length = static_cast<std::int32_t>(std::strlen(value));
            bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(&length),
                         reinterpret_cast<const std::uint8_t*>(&length) + 4);
            bytes.insert(bytes.end(), value, value + length);
        } else {
            // Other values are copied at their own size: an int literal gives 4 bytes and 0.5f
            // gives 4, so Record(1, 3, 4, 0.5f) is 16 bytes.
            bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(&value),
                         reinterpret_cast<const std::uint8_t*>(&value) + sizeof(value));
        }
    };
    (append(values), ...);
    return bytes;
}

} // namespace

TEST(SpriteAnimation, LoopRangeCoversTheFramesAndIsClampedWherePlayed)
{
    const auto animation = MakeAnimation({{0, 0, 0.1f}, {1, 0, 0.1f}, {2, 0, 0.1f}});
    // A new animation's loop range spans every frame, from 0 to the frame count less one.
    EXPECT_EQ(animation->GetLoopStartingFrame(), 0);
    EXPECT_EQ(animation->GetLoopEndingFrame(), 2);
    EXPECT_EQ(animation->GetFrame(2).column, 2);
    const Frame outside = animation->GetFrame(3);
    // An index past the last frame yields a default frame, with column 0 and delay 0, rather than
    // failing.
    EXPECT_EQ(outside.column, 0);
    EXPECT_EQ(outside.delay, 0.0f);

    animation->SetLoopStartingFrame(-4);
    animation->SetLoopEndingFrame(9);
    // The setters store out-of-range values unchanged; only the played range is clamped, so -4..9
    // over three frames plays as 0..2.
    EXPECT_EQ(animation->GetLoopStartingFrame(), -4);
    EXPECT_EQ(animation->GetLoopEndingFrame(), 9);
    EXPECT_EQ(animation->GetPlayedLoopStart(), 0u);
    EXPECT_EQ(animation->GetPlayedLoopEnd(), 2u);

    const auto empty = MakeAnimation({});
    // With no frames the loop end is 0, not the frame count less one, and the played end does not
    // wrap around below zero.
    EXPECT_EQ(empty->GetLoopEndingFrame(), 0);
    EXPECT_EQ(empty->GetPlayedLoopEnd(), 0u);
}

TEST(SpriteAnimation, WithoutTextureSavesAnEmptyFileNameAndLoadsNone)
{
    const auto animation = MakeAnimation({{3, 4, 0.5f}});
    const Bytes bytes = Saved(*animation);
    // The record reads as: frame count 1, then the frame (3, 4, 0.5), then a zero-length name, a
    // zero-length file name, loop start 0, loop end 0, and the 16 x 16 frame size.
    EXPECT_EQ(bytes, Record(1, 3, 4, 0.5f, 0, 0, 0, 0, 16, 16));
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    SpriteAnimation loaded;
    loaded.Load(file);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(loaded.GetFramesCount(), 1u);
    EXPECT_FALSE(loaded.GetTexture());
}

TEST(SpriteAnimation, EveryTruncatedRecordLoadsCleanly)
{
    const auto animation = MakeAnimation({{0, 0, 0.1f}, {1, 0, 0.1f}});
    animation->SetName("walk");
    const Bytes bytes = Saved(*animation);
    // Each prefix from 0 bytes up to one byte short must set the file's error, must keep at most
    // the two saved frames, and must never leave a texture.
    for (std::uint32_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        Core::MemoryFile file(bytes.data(), cut);
        SpriteAnimation loaded;
        loaded.Load(file);
        EXPECT_TRUE(file.HasError());
        EXPECT_LE(loaded.GetFramesCount(), 2u);
        EXPECT_FALSE(loaded.GetTexture());
    }
    // The count claims 0x7FFFFFFF frames but only one follows, so loading is expected to fail and
    // to keep no frames at all.
    const Bytes hugeCount = Record(0x7FFFFFFF, 1, 2, 0.5f);
    Core::MemoryFile file(hugeCount.data(), static_cast<std::uint32_t>(hugeCount.size()));
    SpriteAnimation loaded;
    loaded.Load(file);
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(loaded.GetFramesCount(), 0u);
}

class SpriteAnimationRecord : public EngineTests::ApplicationFixture {};

TEST_F(SpriteAnimationRecord, SavesTheImageNameAndLoadsItFromTheCurrentDirectory)
{
    TestSupport::TemporaryFolder folder;
    const Renderer::Image image =
        TestSupport::MakeImage(64, 32, [](std::int32_t, std::int32_t) { return Renderer::PixelRGBA{9, 8, 7, 255}; });
    const std::string sheet = folder.Write("sheet.png", TestSupport::EncodePng(image));
    // The texture is later expected to be mipmapped, which matches the true passed here.
    const auto texture = Renderer::GetTextureManager()->GetTexture(sheet, true);
    const auto animation = MakeAnimation({{0, 0, 0.1f}, {1, 0, 0.1f}}, texture);
    animation->SetName("walk");

    const Bytes bytes = Saved(*animation);
    // Only "sheet.png" is stored, not the temporary folder's path; loop end 1 is the last of the
    // two frames.
    EXPECT_EQ(bytes, Record(2, 0, 0, 0.1f, 1, 0, 0.1f, "walk", "sheet.png", 0, 1, 16, 16));

    GetApplication().SetCurrentDirectory(folder.PathOf("").c_str());
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    SpriteAnimation loaded;
    loaded.Load(file);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(loaded.GetName(), "walk");
    EXPECT_EQ(loaded.GetFramesCount(), 2u);
    EXPECT_EQ(loaded.GetFrame(1).column, 1);
    EXPECT_EQ(loaded.GetLoopEndingFrame(), 1);
    EXPECT_EQ(loaded.GetFrameHeight(), 16);
    ASSERT_TRUE(loaded.GetTexture());
    // On Load the stored name is joined to the current directory with a backslash, and the width
    // of 64 shows that the real sheet was read.
    EXPECT_EQ(loaded.GetTexture()->GetFileName(), Core::String(folder.PathOf("")) + "\\sheet.png");
    EXPECT_EQ(loaded.GetTexture()->GetWidth(), 64);
    EXPECT_TRUE(loaded.GetTexture()->IsMipmapped());
}

TEST_F(SpriteAnimationRecord, StoredImageNamesStayInsideTheCurrentDirectory)
{
    TestSupport::TemporaryFolder folder;
    const Renderer::Image image =
        TestSupport::MakeImage(8, 8, [](std::int32_t, std::int32_t) { return Renderer::PixelRGBA{1, 2, 3, 255}; });
    const std::string outside = folder.Write("outside.png", TestSupport::EncodePng(image));
    std::filesystem::create_directory(folder.PathOf("current"));
    // The image lives one level above "current", so resolving any stored path other than by its
    // bare name would find it.
    const std::string current = folder.PathOf("current");
    GetApplication().SetCurrentDirectory(current.c_str());

    // Whatever folder comes before the name is cut off; "." and ".." name no image.
    const struct {
        std::string stored;
        std::string requested; // empty: no texture
    } cases[] = {
        {"..\\outside.png", "outside.png"},
        {"../outside.png", "outside.png"},
        {outside, "outside.png"},
        {"sub\\..\\..\\outside.png", "outside.png"},
        {"/elsewhere/sheet.png", "sheet.png"},
        {"..", ""},
        {"sheet.png\\..", ""},
        {"sheet.png/.", ""},
    };
    for (const auto& row : cases) {
        // The record holds zero frames, the name, the stored file name, loop start 0, loop end 0
        // and the 16 x 16 size.
        const Bytes bytes = Record(0, "walk", row.stored.c_str(), 0, 0, 16, 16);
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        SpriteAnimation loaded;
        loaded.Load(file);
        EXPECT_FALSE(file.HasError()) << row.stored;
        if (row.requested.empty()) {
            EXPECT_FALSE(loaded.GetTexture()) << row.stored;
        } else {
            ASSERT_TRUE(loaded.GetTexture()) << row.stored;
            // A texture is still made for the bare name under the current directory even though no
            // file exists there.
            EXPECT_EQ(loaded.GetTexture()->GetFileName(), Core::String(current + "\\" + row.requested)) << row.stored;
            EXPECT_NE(loaded.GetTexture()->GetWidth(), image.width) << row.stored; // the outside image stays unread
        }
    }
}
