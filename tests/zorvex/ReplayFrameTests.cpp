/*
 * Checks how replay frames are written to a memory file and read back from it. MakeFrames builds
 * frames whose keyboard and mouse blocks come and go on different periods, and Written turns them
 * into bytes. The tests then read those bytes back whole, cut short, or with single fields
 * overwritten. The writer leaves out the last frame. The reader appends to the vector it is given
 * and is expected to add nothing when the stream fails.
 */
#include "core/Core_MemoryFile.h"
#include "zorvex/Zorvex_ReplayFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace ZorvexTests {
namespace {

using Zorvex::ReplayFrame;

Input::ButtonState Pressed()
{
    // A state advanced once with the button down, used as a pressed key or mouse button.
    Input::ButtonState state;
    state.Advance(true);
    return state;
}

// Frame i: keys in even frames, mouse buttons in every third, the cursor at (i, 2i)
// and dt 1/60 + i/1000.
std::vector<ReplayFrame> MakeFrames(int count)
{
    std::vector<ReplayFrame> frames(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ReplayFrame& frame = frames[static_cast<std::size_t>(i)];
        frame.hasKeyboard = i % 2 == 0;
        if (frame.hasKeyboard) {
            // Two keys per keyboard frame, the first changing with i, with states pressed and
            // default.
            frame.keys = {static_cast<std::uint8_t>(0x41 + i), 0x20};
            frame.keyStates = {Pressed(), Input::ButtonState()};
        }
        frame.hasMouse = i % 3 == 0;
        if (frame.hasMouse) {
            frame.mouseButtons = {Input::MOUSE_RIGHT};
            frame.mouseStates = {Pressed()};
        }
        frame.mouse = {7, 8, true, i, 2 * i};
        frame.dt = 1.0f / 60.0f + static_cast<float>(i) / 1000.0f;
    }
    return frames;
}

using Bytes = std::vector<unsigned char>;

Bytes Written(const std::vector<ReplayFrame>& frames)
{
    Core::MemoryFile file;
    Zorvex::WriteReplayFrames(file, frames);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}



bool SameStates(const std::vector<Input::ButtonState>& a, const std::vector<Input::ButtonState>& b)
{
    // Empty vectors may have no storage, and memcmp takes no null pointer.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Input::ButtonState)) == 0);
}

TEST(ReplayFrames, TheLastRecordedFrameIsLeftOut)
{
    const std::vector<ReplayFrame> recorded = MakeFrames(10);
    const Bytes bytes = Written(recorded);
    std::int32_t count = 0;
    // The first four bytes hold the frame count, which is 9 for 10 recorded frames.
    std::memcpy(&count, bytes.data(), sizeof(count));
    EXPECT_EQ(count, 9);
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    // The vector starts with one frame, so the frames read land at index 1 onward.
    std::vector<ReplayFrame> read(1);
    ASSERT_TRUE(Zorvex::ReadReplayFrames(file, read));
    EXPECT_EQ(file.GetRemaining(), 0u);
    ASSERT_EQ(read.size(), 10u) << "appended to the frame already there";
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const ReplayFrame& a = recorded[i];
        const ReplayFrame& b = read[i + 1];
        EXPECT_EQ(b.hasKeyboard, a.hasKeyboard);
        EXPECT_EQ(b.keys, a.keys);
        EXPECT_TRUE(SameStates(b.keyStates, a.keyStates));
        EXPECT_EQ(b.hasMouse, a.hasMouse);
        EXPECT_EQ(b.mouseButtons, a.mouseButtons);
        EXPECT_TRUE(SameStates(b.mouseStates, a.mouseStates));
        EXPECT_EQ(b.mouse.x, a.mouse.x);
        EXPECT_EQ(b.mouse.y, a.mouse.y);
        // The cursor's previous position and moved flag are not in the stream, so they read as 0
        // and false even though moved was written true.
        EXPECT_EQ(b.mouse.previousX, 0) << "not stored";
        EXPECT_FALSE(b.mouse.moved);
        EXPECT_EQ(b.dt, a.dt);
    }
}

TEST(ReplayFrames, NothingRecordedWritesACountOfZero)
{
    for (int recorded : {0, 1}) {
        const Bytes bytes = Written(MakeFrames(recorded));
        // For 0 or 1 recorded frames, only the count is written, since the last frame is left out.
        EXPECT_EQ(bytes.size(), 4u);
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        std::vector<ReplayFrame> read;
        EXPECT_TRUE(Zorvex::ReadReplayFrames(file, read));
        EXPECT_TRUE(read.empty());
    }
}

TEST(ReplayFrames, EveryTruncationFailsCleanly)
{
    const Bytes whole = Written(MakeFrames(12));
    for (std::uint32_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        Core::MemoryFile cut(whole.data(), length);
        // Two frames are already there, to show that a failed read leaves the vector's size
        // unchanged.
        std::vector<ReplayFrame> read(2);
        EXPECT_FALSE(Zorvex::ReadReplayFrames(cut, read));
        EXPECT_TRUE(cut.HasError());
        EXPECT_EQ(read.size(), 2u) << "nothing appended";
    }
}

// One frame with keyboard events; the field named is replaced by the value given.
TEST(ReplayFrames, HostileFramesFailCleanly)
{
    struct Case {
        const char* what;
        std::uint32_t offset;
        std::int32_t intValue;
        float floatValue;
        bool isFloat;
    };
    // Layout: count (0), has keyboard (4), K (5), 2 keys (9), S (11), 2 states (15),
    // has mouse (25), x (26), y (30), dt (34).
    const Case cases[] = {
        {"negative frame count", 0, -1, 0.0f, false},
        {"frame count past the bytes", 0, 1000000, 0.0f, false},
        {"negative key count", 5, -2, 0.0f, false},
        {"key count past the bytes", 5, 0x7fffffff, 0.0f, false},
        {"state count past the bytes", 11, 100, 0.0f, false},
        {"negative dt", 34, 0, -0.01f, true},
        {"infinite dt", 34, 0, std::numeric_limits<float>::infinity(), true},
        {"dt not a number", 34, 0, std::numeric_limits<float>::quiet_NaN(), true},
    };
    // Two frames write one. With its mouse block off, that frame takes 34 bytes after the count,
    // 38 in all.
    std::vector<ReplayFrame> frames = MakeFrames(2);
    frames[0].hasMouse = false;
    const Bytes whole = Written(frames);
    ASSERT_EQ(whole.size(), 38u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = whole;
        if (c.isFloat) {
            // Overwrites four bytes at the field's offset with the bad value.
            std::memcpy(bytes.data() + c.offset, &c.floatValue, sizeof(float));
        } else {
            std::memcpy(bytes.data() + c.offset, &c.intValue, sizeof(std::int32_t));
        }
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        std::vector<ReplayFrame> read;
        // Each bad count or dt fails the read, and nothing is appended.
        EXPECT_FALSE(Zorvex::ReadReplayFrames(file, read));
        EXPECT_TRUE(read.empty());
    }
}

} // namespace
} // namespace ZorvexTests
