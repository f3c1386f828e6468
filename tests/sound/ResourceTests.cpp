/*
 * Checks SoundResource on WAV input: the kind taken from the file extension, the error codes,
 * whole loads, streaming with seek and rewind, the size limits of the stream buffer, and the intro
 * size. ReadStream gathers a stream by calling ReadChunk until it fails or returns no bytes.
 * Streaming tests call Open, then PrepareStreamBuffer, before reading.
 */
#include "sound/Sound_OggEntryPoints.h"
#include "sound/Sound_Resource.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace SoundTest;
using Sound::SoundResource;

// Reads a whole stream chunk by chunk.
Bytes ReadStream(SoundResource& resource)
{
    Bytes all;
    std::uint32_t bytes = 0;
    while (resource.ReadChunk(bytes) == 0 && bytes > 0) {
        all.insert(all.end(), resource.GetPcm(), resource.GetPcm() + bytes);
    }
    return all;
}

} // namespace

TEST(SoundResource, KindComesFromTheLastThreeLettersInAnyCase)
{
    // A path shorter than three letters, or a null path, gives kCannotOpen; an unknown extension
    // gives kBadFile. The kind is checked only when detection succeeds.
    const struct {
        const char* path;
        std::int32_t result;
        std::int32_t kind;
    } cases[] = {
        {"a.wAv", 0, SoundResource::kWave},
        {"b.OGG", 0, SoundResource::kOgg},
        {"c.mp3", SoundResource::kBadFile, -1},
        {"ab", SoundResource::kCannotOpen, -1},
        {nullptr, SoundResource::kCannotOpen, -1},
    };
    for (const auto& entry : cases) {
        SoundResource resource;
        EXPECT_EQ(resource.DetectKind(entry.path), entry.result) << (entry.path ? entry.path : "null");
        if (entry.kind >= 0) {
            EXPECT_EQ(resource.GetKind(), entry.kind) << entry.path;
        }
    }
}

TEST(SoundResource, FailuresGiveTheirCodesAndLeaveNothingOpen)
{
    TempFolder folder;
    const std::string notRiff = folder.Write("text.wav", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'a', 'v', 'e', '!', '!'});
    const std::string ogg = folder.Write("sine.ogg", EncodeOgg(1, 22050, 2205, {0.5f}));
    SoundResource resource;
    EXPECT_EQ(resource.Open(folder.PathOf("missing.wav").c_str()), SoundResource::kCannotOpen);
    EXPECT_EQ(resource.LoadAll(notRiff.c_str()), SoundResource::kBadFile);
    EXPECT_EQ(resource.Open("x.mp3"), SoundResource::kBadFile);
    // With the entry points cleared, an Ogg file is refused with kOggUnbound before any decoding.
    Sound::ClearOggCallbacks();
    EXPECT_EQ(resource.Open(ogg.c_str()), SoundResource::kOggUnbound);
    EXPECT_FALSE(resource.IsOpen());

    // bytes starts at 7 to show that ReadChunk sets it to 0 when nothing is open.
    std::uint32_t bytes = 7;
    EXPECT_EQ(resource.ReadChunk(bytes), SoundResource::kNothingOpen);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(resource.Rewind(), SoundResource::kNothingOpen);
    EXPECT_EQ(resource.Seek(4), SoundResource::kNothingOpen);
    EXPECT_EQ(resource.SelectFormat(), SoundResource::kNothingOpen);
    // Closing with nothing open returns 0.
    EXPECT_EQ(resource.CloseFile(), 0);
}

TEST(SoundResource, WaveLoadsWholeFromAFileAndClosesIt)
{
    TempFolder folder;
    // 441 stereo frames at 44100 Hz last 0.01 s and fill 1764 bytes.
    const Bytes pcm = Pcm16(441, 2, &RampSample);
    const std::string path = folder.Write("ramp.WAV", Wave16(2, 44100, pcm));
    SoundResource resource;
    ASSERT_EQ(resource.LoadAll(path.c_str()), 0);
    EXPECT_FALSE(resource.IsOpen());
    EXPECT_EQ(resource.GetFileName(), path.c_str());
    EXPECT_STREQ(resource.GetFormatName(), "AL_FORMAT_STEREO16");
    EXPECT_EQ(Bytes(resource.GetPcm(), resource.GetPcm() + resource.GetPcmSize()), pcm);
    EXPECT_DOUBLE_EQ(resource.GetDuration(), 0.01);
}

TEST(SoundResource, WaveStreamsInBuffersOfWholeFramesAndRewinds)
{
    TempFolder folder;
    const Bytes pcm = Pcm16(88200, 2, &RampSample);
    const std::string path = folder.Write("two-seconds.wav", Wave16(2, 44100, pcm));
    SoundResource resource;
    ASSERT_EQ(resource.Open(path.c_str()), 0);
    resource.PrepareStreamBuffer(0.5);
    // Half a second of 44100 Hz 16-bit stereo is 88200 bytes, so the 352800-byte sound streams in
    // four full chunks.
    EXPECT_EQ(resource.GetStreamBufferSize(), 88200u);
    EXPECT_EQ(ReadStream(resource), pcm);

    // Seek takes a byte offset: 264600 leaves the last 88200 bytes to read.
    ASSERT_EQ(resource.Seek(88200 * 3), 0);
    EXPECT_EQ(ReadStream(resource), Bytes(pcm.end() - 88200, pcm.end()));
    ASSERT_EQ(resource.Rewind(), 0);
    EXPECT_EQ(ReadStream(resource), pcm);
}

TEST(SoundResource, StreamBufferStaysWithinTheSoundAndAtLeastOneFrame)
{
    Format claimsHugeRate;
    // The header claims a huge rate; 0.5 s of it is clamped to the 400 bytes of data present (100
    // frames × 4), and 0.0 s is raised to one 4-byte frame.
    claimsHugeRate.rate = 0x7FFFFFFF;
    claimsHugeRate.bytesPerSecond = 0xFFFFFFFC;
    const Bytes pcm = Pcm16(100, 2, &RampSample);
    const Bytes huge = Riff({Chunk("fmt ", PlainFormat(claimsHugeRate)), Chunk("data", pcm)});
    SoundResource resource;
    ASSERT_EQ(resource.Open(std::make_unique<Sound::MemorySource>(huge.data(), huge.size()), SoundResource::kWave,
                            "huge.wav"),
              0);
    resource.PrepareStreamBuffer(0.5);
    EXPECT_EQ(resource.GetStreamBufferSize(), 400u);
    resource.PrepareStreamBuffer(0.0);
    EXPECT_EQ(resource.GetStreamBufferSize(), 4u);
    // Even one-frame chunks yield the whole sound.
    EXPECT_EQ(ReadStream(resource), pcm);
}

TEST(SoundResource, IntroSizeIsTheSplitInWholeFrames)
{
    TempFolder folder;
    // 250000 stereo frames come to 1,000,000 bytes.
    const std::string path = folder.Write("ramp.wav", Wave16(2, 44100, Pcm16(250000, 2, &RampSample)));
    SoundResource resource;
    ASSERT_EQ(resource.LoadAll(path.c_str()), 0);
    EXPECT_EQ(resource.GetIntroSize(0.5f), 500000u);
    EXPECT_EQ(resource.GetIntroSize(0.25f), 250000u);
    // 0.3333f is stored just below 0.3333, so the split lands just under 333300 bytes and whole
    // frames round it down to 333296.
    EXPECT_EQ(resource.GetIntroSize(0.3333f), 333296u);
    // Splits above 1 clamp to the whole sound, and negative splits clamp to 0.
    EXPECT_EQ(resource.GetIntroSize(1.7f), 1000000u);
    EXPECT_EQ(resource.GetIntroSize(-0.5f), 0u);
}
