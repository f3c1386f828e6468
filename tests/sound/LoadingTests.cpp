/*
 * Checks how SoundManager turns wave and Ogg files into OpenAL buffers: where a static load splits
 * into intro and loop, which loads are cached, when Load streams, and how wide samples and Ogg
 * data size the buffers. Each case compares the byte sizes of a resource's buffers, read back
 * through BufferSizes.
 */
#include "tests/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace SoundTest;
using Sound::SoundResource;

using LoadingTest = ManagerTest;

std::vector<ALint> BufferSizes(const SoundResource& resource)
{
    // Sizes come back in the order of the resource's buffer names, so a split resource lists
    // intro, then loop.
    std::vector<ALint> sizes;
    for (const std::uint32_t buffer : resource.GetBufferNames()) {
        sizes.push_back(BufferSize(buffer));
    }
    return sizes;
}

} // namespace

TEST_F(LoadingTest, StaticLoadsSplitIntoIntroAndLoopOnWholeFrames)
{
    // 1,000,002 bytes of 4-byte frames: OpenAL takes whole frames only, so 1,000,000 load.
    const std::string path = folder.Write("big.wav", Riff({Chunk("fmt ", PlainFormat(Format{})),
                                                          Chunk("data", Bytes(1000002, 0x11))}));
    // A split at or below 0 keeps one buffer and stores 0. One above 1 is stored as 1 and leaves
    // an empty loop buffer. A split of 0.25 puts 250,000 of the 1,000,000 bytes in the intro.
    const struct {
        float split;
        float stored;
        std::vector<ALint> sizes;
    } cases[] = {
        {0.0f, 0.0f, {1000000}},
        {-0.5f, 0.0f, {1000000}},
        {0.5f, 0.5f, {500000, 500000}},
        {0.25f, 0.25f, {250000, 750000}},
        {1.7f, 1.0f, {1000000, 0}},
    };
    for (const auto& entry : cases) {
        SoundResource* resource = manager.LoadStatic(path.c_str(), entry.split);
        ASSERT_NE(resource, nullptr) << entry.split;
        EXPECT_EQ(resource->GetSplit(), entry.stored) << entry.split;
        EXPECT_EQ(BufferSizes(*resource), entry.sizes) << entry.split;
        // Once uploaded, a static resource keeps no PCM of its own.
        EXPECT_EQ(resource->GetPcm(), nullptr) << entry.split;
    }
}

TEST_F(LoadingTest, CacheAnswersExactPathAndSplitOnly)
{
    const std::string path = WriteRamp("Ramp.wav", 441);
    EXPECT_EQ(manager.FindLoaded(path.c_str(), 0.5f), nullptr);
    SoundResource* pair = manager.LoadStatic(path.c_str(), 0.5f);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(manager.FindLoaded(path.c_str(), 0.5f), pair);
    EXPECT_EQ(manager.FindLoaded(path.c_str(), 0.0f), nullptr);
    // Paths match case for case: "ramp.wav" does not find "Ramp.wav".
    EXPECT_EQ(manager.FindLoaded(folder.PathOf("ramp.wav").c_str(), 0.5f), nullptr);
    EXPECT_EQ(manager.FindResourceByName(path.c_str()), pair);
    // Index lookups give null for any index outside the list, negative ones included.
    EXPECT_EQ(manager.GetResourceAt(0), pair);
    EXPECT_EQ(manager.GetResourceAt(1), nullptr);
    EXPECT_EQ(manager.GetResourceAt(-1), nullptr);
    // Streams are not cached.
    SoundResource* stream = manager.LoadStreamed(path.c_str(), 0.001f, 2);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(manager.FindLoaded(path.c_str(), 0.0f), nullptr);
    EXPECT_EQ(manager.GetResourceAt(1), stream);
}

TEST_F(LoadingTest, LoadStreamsFromTheThresholdOn)
{
    Format mono8;
    mono8.channels = 1;
    mono8.bits = 8;
    // 262,144 bytes is the first size that streams. Half a second of 8-bit mono at 44,100 Hz fills
    // each of the two stream buffers with 22,050 bytes.
    const struct {
        std::uint32_t bytes;
        std::vector<ALint> sizes;
        float streamBufferSeconds;
    } cases[] = {
        {262143, {262143}, 0.0f},
        {262144, {22050, 22050}, 0.5f},
    };
    for (const auto& entry : cases) {
        const std::string path = folder.Write("mono8.wav", Riff({Chunk("fmt ", PlainFormat(mono8)),
                                                                  Chunk("data", Bytes(entry.bytes, 0x80))}));
        SoundResource* resource = manager.Load(path.c_str());
        ASSERT_NE(resource, nullptr) << entry.bytes;
        EXPECT_EQ(BufferSizes(*resource), entry.sizes) << entry.bytes;
        EXPECT_EQ(resource->GetSplit(), 0.0f);
    }
    // A 2 s 16-bit stereo sound streams through 2 buffers of half a second.
    SoundResource* music = manager.Load(WriteRamp("two-seconds.wav", 88200).c_str());
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(BufferSizes(*music), (std::vector<ALint>{88200, 88200}));
    EXPECT_EQ(manager.Load(folder.PathOf("missing.wav").c_str()), nullptr);
}

TEST_F(LoadingTest, WideSamplesEnterBuffersAsSixteenBits)
{
    Format wide;
    wide.bits = 24;
    const std::string path = folder.Write("wide.wav", Riff({Chunk("fmt ", PlainFormat(wide)), Chunk("data", Bytes(600, 1))}));
    SoundResource* whole = manager.LoadStatic(path.c_str(), 0.5f);
    ASSERT_NE(whole, nullptr);
    // 600 bytes of 24-bit stereo are 100 frames, or 400 bytes once cut to 16 bits, so a 0.5 split
    // gives 200 and 200.
    EXPECT_EQ(BufferSizes(*whole), (std::vector<ALint>{200, 200}));
    SoundResource* stream = manager.LoadStreamed(path.c_str(), 0.0005f, 3);
    ASSERT_NE(stream, nullptr);
    // 0.0005 s of 6-byte frames at 44,100 Hz: 132 bytes read, 88 in the buffer.
    EXPECT_EQ(BufferSizes(*stream), (std::vector<ALint>{88, 88, 88}));
}

TEST_F(LoadingTest, OggLoadsWholeOrStreamed)
{
    const std::string path = folder.Write("sine.ogg", EncodeOgg(2, 44100, 4410, {0.5f, 0.5f}));
    SoundResource* whole = manager.LoadStatic(path.c_str(), 0.0f);
    ASSERT_NE(whole, nullptr);
    // 4,410 stereo frames decode to 17,640 bytes of 16-bit PCM. A 0.05 s stream buffer holds 2,205
    // frames, which is 8,820 bytes.
    EXPECT_EQ(BufferSizes(*whole), (std::vector<ALint>{17640}));
    SoundResource* stream = manager.LoadStreamed(path.c_str(), 0.05f, 2);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(BufferSizes(*stream), (std::vector<ALint>{8820, 8820}));
}
