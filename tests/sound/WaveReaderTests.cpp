/*
 * Tests SoundResource's WAV reader on byte images built in memory. OpenWave parses only the
 * header, while LoadWave also reads the PCM. The cases cover format choice, rejection of malformed
 * files, chunk order and padding, repair of inconsistent sizes, truncation at every length, and
 * narrowing of wide samples.
 */
#include "sound/Sound_BufferFormat.h"
#include "sound/Sound_Resource.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace SoundTest;
using Sound::SoundResource;

// Opens WAV bytes held in memory.
std::int32_t OpenWave(SoundResource& resource, const Bytes& bytes)
{
    return resource.Open(std::make_unique<Sound::MemorySource>(bytes.data(), bytes.size()), SoundResource::kWave,
                         "memory.wav");
}

std::int32_t LoadWave(SoundResource& resource, const Bytes& bytes)
{
    return resource.LoadAll(std::make_unique<Sound::MemorySource>(bytes.data(), bytes.size()), SoundResource::kWave,
                            "memory.wav");
}

// Returns the format name on success and the error code as a decimal string otherwise, so one
// table can compare both.
std::string FormatNameOf(const Bytes& bytes)
{
    SoundResource resource;
    const std::int32_t result = OpenWave(resource, bytes);
    return result == 0 ? resource.GetFormatName() : std::to_string(result);
}

Bytes Silence(std::size_t size)
{
    return Bytes(size, 0);
}

// Only channels and bits are set; the rest keep Format's defaults.
Format Fmt(std::uint16_t channels, std::uint16_t bits)
{
    Format format;
    format.channels = channels;
    format.bits = bits;
    return format;
}

} // namespace

TEST(WaveReader, ChoosesTheOpenALFormatByChannelsWidthAndMask)
{
    struct Case {
        const char* what;
        Bytes format;
        std::string expected;
    };
    // 24- and 32-bit samples map to 16-bit formats, 8-bit is accepted only for plain mono, and
    // every unsupported layout returns -2.
    const Case cases[] = {
        {"plain mono 8-bit", PlainFormat(Fmt(1, 8)), "AL_FORMAT_MONO8"},
        {"plain stereo 16-bit", PlainFormat(Fmt(2, 16)), "AL_FORMAT_STEREO16"},
        {"plain stereo 24-bit", PlainFormat(Fmt(2, 24)), "AL_FORMAT_STEREO16"},
        {"plain mono 32-bit", PlainFormat(Fmt(1, 32)), "AL_FORMAT_MONO16"},
        {"plain quad 16-bit", PlainFormat(Fmt(4, 16)), "AL_FORMAT_QUAD16"},
        {"plain quad 8-bit", PlainFormat(Fmt(4, 8)), "-2"},
        {"plain three channels", PlainFormat(Fmt(3, 16)), "-2"},
        {"plain 4-bit", PlainFormat(Fmt(2, 4)), "-2"},
        {"plain 12-bit", PlainFormat(Fmt(2, 12)), "-2"},
        {"plain no channels", PlainFormat(Fmt(0, 16)), "-2"},
        {"IEEE float tag", [] { Format f = Fmt(2, 32); f.tag = 3; return PlainFormat(f); }(), "-2"},
        {"extensible mono mask 0x4", ExtensibleFormat(Fmt(1, 16), 0x4), "AL_FORMAT_MONO16"},
        {"extensible stereo 24-bit mask 0x3", ExtensibleFormat(Fmt(2, 24), 0x3), "AL_FORMAT_STEREO16"},
        {"extensible quad 24-bit", ExtensibleFormat(Fmt(4, 24), 0x33), "-2"},
        {"extensible rear 16-bit", ExtensibleFormat(Fmt(2, 16), 0x30), "AL_FORMAT_REAR16"},
        {"extensible rear 8-bit", ExtensibleFormat(Fmt(2, 8), 0x30), "-2"},
        {"extensible 5.1", ExtensibleFormat(Fmt(6, 16), 0x3F), "AL_FORMAT_51CHN16"},
        {"extensible 6.1", ExtensibleFormat(Fmt(7, 16), 0x13F), "AL_FORMAT_61CHN16"},
        {"extensible 7.1", ExtensibleFormat(Fmt(8, 16), 0x63F), "AL_FORMAT_71CHN16"},
        {"extensible stereo, wrong mask", ExtensibleFormat(Fmt(2, 16), 0x5), "-2"},
        {"extensible float sub-format", ExtensibleFormat(Fmt(2, 32), 0x3, true), "-2"},
    };
    for (const Case& entry : cases) {
        // Each case gets the same 96 bytes of silence as data.
        EXPECT_EQ(FormatNameOf(Riff({Chunk("fmt ", entry.format), Chunk("data", Silence(96))})), entry.expected)
            << entry.what;
    }
}

TEST(WaveReader, RejectsWhatIsNotAWholeWaveFile)
{
    const Bytes pcm = Silence(8);
    Bytes shortFormat = PlainFormat(Fmt(2, 16));
    shortFormat.resize(14);
    Bytes shortExtensible = ExtensibleFormat(Fmt(2, 16), 0x3);
    shortExtensible.resize(30);
    Bytes notWave = Riff({Chunk("fmt ", PlainFormat(Fmt(2, 16))), Chunk("data", pcm)});
    // Offset 8 holds the form type, after "RIFF" and the size.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    Bytes truncatedFormat = Riff({Chunk("fmt ", PlainFormat(Fmt(2, 16)))});
    // Removes the last 4 bytes of the format body while its size field still says 18.
    truncatedFormat.resize(truncatedFormat.size() - 4);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"not WAVE", notWave},
        {"no format", Riff({Chunk("data", pcm)})},
        {"no data", Riff({Chunk("fmt ", PlainFormat(Fmt(2, 16)))})},
        {"format body under 16 bytes", Riff({Chunk("fmt ", shortFormat), Chunk("data", pcm)})},
        {"extensible body under 40 bytes", Riff({Chunk("fmt ", shortExtensible), Chunk("data", pcm)})},
        {"format body over 40 bytes", Riff({Chunk("fmt ", Silence(42)), Chunk("data", pcm)})},
        {"format body cut short", truncatedFormat},
    };
    for (const auto& entry : cases) {
        SoundResource resource;
        // Each malformed input gives kBadFile and leaves the resource unopened with no file name.
        EXPECT_EQ(OpenWave(resource, entry.bytes), SoundResource::kBadFile) << entry.what;
        EXPECT_FALSE(resource.IsOpen()) << entry.what;
        EXPECT_EQ(resource.GetFileName(), "") << entry.what;
    }
}

TEST(WaveReader, FormatAfterDataIsAcceptedAndTheDurationIsExact)
{
    const Bytes pcm = Pcm16(44100, 2, &RampSample);
    SoundResource resource;
    // A chunk the reader does not use comes first, and "fmt " comes after "data".
    ASSERT_EQ(OpenWave(resource, Riff({Chunk("LIST", Silence(4)), Chunk("data", pcm),
                                        Chunk("fmt ", PlainFormat(Fmt(2, 16)))})),
              0);
    // 12 for the RIFF header, 12 for the LIST chunk, and 8 for the data header.
    EXPECT_EQ(resource.GetInfo().dataOffset, 12 + 12 + 8);
    // 44100 frames * 4 bytes = 176400, exactly one second.
    EXPECT_EQ(resource.GetPcmSize(), 176400u);
    EXPECT_DOUBLE_EQ(resource.GetDuration(), 1.0);
    EXPECT_EQ(resource.GetFileName(), "memory.wav");
}

TEST(WaveReader, OddChunksAreFollowedByAPadByte)
{
    const Bytes pcm = Pcm16(10, 2, &RampSample);
    SoundResource resource;
    // Without the pad byte the reader would take "\0fmt" for the next identifier.
    ASSERT_EQ(LoadWave(resource, Riff({Chunk("junk", Silence(3)), Chunk("fmt ", PlainFormat(Fmt(2, 16))),
                                        Chunk("DATA", pcm)})),
              0);
    EXPECT_EQ(Bytes(resource.GetPcm(), resource.GetPcm() + resource.GetPcmSize()), pcm);
}

TEST(WaveReader, BrokenSizesAreMendedFromTheBytesThemselves)
{
    // Align 0 and align 3 are both expected to come back as 4, from channels and bits.
    Format zeroAlign = Fmt(2, 16);
    zeroAlign.blockAlign = 0;
    zeroAlign.bytesPerSecond = 0;
    Format wrongAlign = Fmt(2, 16);
    wrongAlign.blockAlign = 3;
    wrongAlign.bytesPerSecond = 176400;
    // 4410 stereo frames are 17640 bytes, 0.1 s.
    const Bytes pcm = Pcm16(4410, 2, &RampSample);
    const struct {
        const char* what;
        Bytes bytes;
        std::uint32_t pcmSize;
        double duration;
    } cases[] = {
        {"block align and byte rate 0", Riff({Chunk("fmt ", PlainFormat(zeroAlign)), Chunk("data", pcm)}), 17640, 0.1},
        {"block align wrong", Riff({Chunk("fmt ", PlainFormat(wrongAlign)), Chunk("data", pcm)}), 17640, 0.1},
        {"data size 0xFFFFFFFF", Riff({Chunk("fmt ", PlainFormat(Fmt(2, 16))), Chunk("data", pcm, 0xFFFFFFFF)}),
         17640, 0.1},
        {"data ends inside a frame", Riff({Chunk("fmt ", PlainFormat(Fmt(2, 16))), Chunk("data", Bytes(pcm.begin(),
                                                                                                    pcm.end() - 2))}),
         17636, 17636 / 176400.0},
    };
    for (const auto& entry : cases) {
        SoundResource resource;
        ASSERT_EQ(LoadWave(resource, entry.bytes), 0) << entry.what;
        EXPECT_EQ(resource.GetInfo().format.blockAlign, 4) << entry.what;
        EXPECT_EQ(resource.GetPcmSize(), entry.pcmSize) << entry.what;
        EXPECT_DOUBLE_EQ(resource.GetDuration(), entry.duration) << entry.what;
        EXPECT_EQ(0, std::memcmp(resource.GetPcm(), pcm.data(), entry.pcmSize)) << entry.what;
    }
}

TEST(WaveReader, EveryTruncationFailsCleanlyOrLoadsOnlyWhatIsThere)
{
    // 12 + 48 + 40 = 100 bytes, tried at every length from 0 to 99.
    const Bytes whole = Riff({Chunk("fmt ", ExtensibleFormat(Fmt(2, 16), 0x3)), Chunk("data", Pcm16(8, 2, &RampSample))});
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        SoundResource resource;
        const std::int32_t result = LoadWave(resource, cut);
        if (result == 0) {
            // A successful load must lie within the bytes given and hold whole 4-byte frames.
            EXPECT_LE(resource.GetPcmSize() + resource.GetInfo().dataOffset, size) << size;
            EXPECT_EQ(resource.GetPcmSize() % 4, 0u) << size;
        } else {
            EXPECT_EQ(result, SoundResource::kBadFile) << size;
        }
    }
}

TEST(WaveReader, WideSamplesBecomeTheirTopSixteenBits)
{
    const Bytes wide24{0x11, 0x22, 0x33, 0xAA, 0xBB, 0xCC, 0x01};
    Bytes out;
    // Keeps the upper two bytes of each 3-byte sample; the lone trailing 0x01 is not a whole
    // sample and is dropped.
    Sound::ToSixteenBit(wide24.data(), static_cast<std::uint32_t>(wide24.size()), 3, out);
    EXPECT_EQ(out, (Bytes{0x22, 0x33, 0xBB, 0xCC}));
    const Bytes wide32{0x11, 0x22, 0x33, 0x44};
    Sound::ToSixteenBit(wide32.data(), 4, 4, out);
    // out now holds only the second call's result, so each call replaces its contents.
    EXPECT_EQ(out, (Bytes{0x33, 0x44}));
}
