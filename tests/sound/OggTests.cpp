/*
 * Checks that SoundResource decodes Ogg Vorbis data from memory, whole or in stream chunks. It
 * covers the OpenAL format chosen for each channel count, the reordering of 5.1 into OpenAL order,
 * rewinding, and truncated input. The fixture binds the vorbisfile entry points for each test, and
 * Load hands the bytes to LoadAll as kind kOgg. The last test checks the binding count on its own.
 */
#include "sound/Sound_OggEntryPoints.h"
#include "sound/Sound_Resource.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace SoundTest;
using Sound::SoundResource;

// The Ogg reader needs the vorbisfile entry points bound, as the sound manager does.
class OggTest : public testing::Test {
protected:
    OggTest() { Sound::SetOggCallbacks(); }
    ~OggTest() override { Sound::ClearOggCallbacks(); }

    std::int32_t Load(SoundResource& resource, const Bytes& bytes)
    {
        return resource.LoadAll(std::make_unique<Sound::MemorySource>(bytes.data(), bytes.size()),
                                SoundResource::kOgg, "memory.ogg");
    }
};

} // namespace

TEST_F(OggTest, DecodesWholeToSixteenBitPcm)
{
    SoundResource resource;
    // 22050 stereo frames at 44100 Hz give 22050 × 4 bytes and 0.5 s.
    ASSERT_EQ(Load(resource, EncodeOgg(2, 44100, 22050, {0.5f, 0.25f})), 0);
    EXPECT_STREQ(resource.GetFormatName(), "AL_FORMAT_STEREO16");
    // A whole load decodes everything and leaves no file open.
    EXPECT_FALSE(resource.IsOpen());
    EXPECT_EQ(resource.GetPcmSize(), 22050u * 4);
    EXPECT_NEAR(resource.GetDuration(), 0.5, 1e-9);
    // A sine of amplitude a has the level a / sqrt(2).
    EXPECT_NEAR(ChannelLevel(resource.GetPcm(), resource.GetPcmSize(), 0, 2), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(ChannelLevel(resource.GetPcm(), resource.GetPcmSize(), 1, 2), 0.25 / std::sqrt(2.0), 0.03);
}

TEST_F(OggTest, ThreeChannelsHaveNoOpenALFormat)
{
    SoundResource resource;
    // With no three-channel OpenAL format to choose, the load fails with kBadFile.
    EXPECT_EQ(Load(resource, EncodeOgg(3, 22050, 2205, {0.1f, 0.2f, 0.3f})), SoundResource::kBadFile);
    EXPECT_FALSE(resource.IsOpen());
}

TEST_F(OggTest, SixChannelsComeOutInOpenALOrder)
{
    // Vorbis order: front left, centre, front right, rear left, rear right, LFE.
    const std::vector<float> levels{0.10f, 0.20f, 0.30f, 0.40f, 0.50f, 0.60f};
    SoundResource resource;
    ASSERT_EQ(Load(resource, EncodeOgg(6, 22050, 11025, levels)), 0);
    EXPECT_STREQ(resource.GetFormatName(), "AL_FORMAT_51CHN16");
    // OpenAL order: front left, front right, centre, LFE, rear left, rear right.
    const float expected[6] = {0.10f, 0.30f, 0.20f, 0.60f, 0.40f, 0.50f};
    for (std::uint32_t channel = 0; channel < 6; ++channel) {
        EXPECT_NEAR(ChannelLevel(resource.GetPcm(), resource.GetPcmSize(), channel, 6), expected[channel] / std::sqrt(2.0), 0.03) << channel;
    }
}

TEST_F(OggTest, StreamsChunkByChunkAndRewinds)
{
    const Bytes ogg = EncodeOgg(1, 22050, 22050, {0.5f});
    SoundResource whole;
    ASSERT_EQ(Load(whole, ogg), 0);
    SoundResource stream;
    ASSERT_EQ(stream.Open(std::make_unique<Sound::MemorySource>(ogg.data(), ogg.size()), SoundResource::kOgg,
                          "memory.ogg"),
              0);
    // 22050 mono 16-bit frames come to 44100 bytes, known before anything is decoded.
    EXPECT_EQ(stream.GetPcmSize(), 44100u);
    stream.PrepareStreamBuffer(0.25);
    // A quarter second of 22050 Hz mono is 11025 bytes, rounded down to 11024 so that each chunk
    // holds whole 2-byte frames.
    EXPECT_EQ(stream.GetStreamBufferSize(), 11024u);
    for (int pass = 0; pass < 2; ++pass) {
        Bytes all;
        std::uint32_t bytes = 0;
        // Reading stops on an error or on a zero-byte chunk; the second pass checks that Rewind
        // brings back the same bytes from the start.
        while (stream.ReadChunk(bytes) == 0 && bytes > 0) {
            all.insert(all.end(), stream.GetPcm(), stream.GetPcm() + bytes);
        }
        EXPECT_EQ(all, Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize())) << pass;
        ASSERT_EQ(stream.Rewind(), 0);
    }
}

TEST_F(OggTest, GarbageAndTruncatedStreamsFailCleanly)
{
    const Bytes ogg = EncodeOgg(2, 22050, 4410, {0.5f, 0.5f});
    // Whether a cut-off stream fails or decodes part of its frames, it must never yield more than
    // the whole stream holds, and never stay open.
    for (std::size_t size : {std::size_t{0}, std::size_t{4}, std::size_t{58}, ogg.size() / 3, ogg.size() / 2}) {
        SoundResource resource;
        const std::int32_t result = Load(resource, Bytes(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(size)));
        if (result == 0) {
            EXPECT_LE(resource.GetPcmSize(), 4410u * 4) << size;
        } else {
            EXPECT_EQ(result, SoundResource::kBadFile) << size;
        }
        EXPECT_FALSE(resource.IsOpen()) << size;
    }
}

TEST(OggBinding, CountsItsBindersAndOnlyTheLastClears)
{
    // Clearing first starts the count at zero whatever earlier tests left bound.
    Sound::ClearOggCallbacks();
    EXPECT_TRUE(Sound::SetOggCallbacks());
    EXPECT_FALSE(Sound::SetOggCallbacks());
    Sound::ClearOggCallbacks();
    // After two binds, the first clear leaves the entry points bound; only the second unbinds them
    // and nulls the read entry.
    EXPECT_TRUE(Sound::GetOggEntryPoints().bound);
    Sound::ClearOggCallbacks();
    EXPECT_FALSE(Sound::GetOggEntryPoints().bound);
    EXPECT_EQ(Sound::GetOggEntryPoints().read, nullptr);
}
