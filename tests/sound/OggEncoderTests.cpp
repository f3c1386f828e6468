/*
 * Checks the WAV-to-Ogg Vorbis encoder end to end: how PCM samples become float planes, how levels
 * map to Vorbis qualities, what the written headers and pages hold, that files decode back to the
 * same shape, and which inputs are refused. The fixture binds the Ogg entry points for each test,
 * writes WAV bytes into a temporary folder and encodes them with EncodeWavToOgg. RawPcm drives
 * ConvertPcmToFloat directly over bytes in memory, while PageSerials and VorbisFile inspect the
 * files the encoder wrote. Serial numbers carry over from one encoding to the next within the
 * process, so the serial test depends on coming first.
 */
#include "sound/Sound_OggEncoder.h"
#include "sound/Sound_OggEntryPoints.h"
#include "sound/Sound_Resource.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace SoundTest;
using Sound::SoundResource;

// A sine of that amplitude per channel, 16-bit, interleaved in file order.
Bytes SinePcm(std::uint32_t frames, const std::vector<float>& amplitudes)
{
    // The channel count is the number of amplitudes given: {0.5f, 0.25f} makes interleaved stereo.
    const auto channels = static_cast<std::uint32_t>(amplitudes.size());
    return Pcm16(frames, channels, [&](std::uint32_t frame, std::uint32_t channel) {
        // The phase assumes 22050 frames a second, so one 220 Hz period spans about 100 frames
        // whatever rate the header later states.
        const double phase = 2.0 * std::numbers::pi * 220.0 * frame / 22050.0;
        // Amplitude 0.5 peaks at lround(16383.5) = 16384, so the level stays well clear of
        // clipping.
        return static_cast<std::int16_t>(std::lround(32767.0 * amplitudes[channel] * std::sin(phase)));
    });
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The streambuf iterators copy every byte unformatted, whitespace included; a file that fails
    // to open gives no bytes, and PageSerials then returns an empty list.
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The serial number of every Ogg page of a file; empty when a page is cut short.
std::vector<std::uint32_t> PageSerials(const Bytes& ogg)
{
    // An Ogg page header is 27 bytes, and its byte 26 counts the lacing values that follow it; the
    // body length is the sum of those lacing values.
    constexpr std::size_t kHeaderSize = 27;
    std::vector<std::uint32_t> serials;
    std::size_t offset = 0;
    while (offset + kHeaderSize <= ogg.size()) {
        const std::uint8_t* page = ogg.data() + offset;
        const std::size_t segments = page[26];
        // A missing "OggS" capture pattern or a lacing table running past the end stops the walk
        // with an empty list, which fails the caller's size check.
        if (std::string(page, page + 4) != "OggS" || offset + kHeaderSize + segments > ogg.size()) {
            return {};
        }
        std::size_t body = 0;
        for (std::size_t segment = 0; segment < segments; ++segment) {
            body += page[kHeaderSize + segment];
        }
        // Bytes 14 to 17 hold the little-endian stream serial; widening the top byte to uint32
        // keeps a value of 0x80 or more out of int's sign bit.
        serials.push_back(page[14] | page[15] << 8 | page[16] << 16 | std::uint32_t{page[17]} << 24);
        offset += kHeaderSize + segments + body;
    }
    // A leftover fragment shorter than a header stops the loop with offset short of the size, and
    // a body running past the end carries offset beyond it; either case gives an empty list.
    return offset == ogg.size() ? serials : std::vector<std::uint32_t>{};
}

// An encoded file opened with vorbisfile itself, to read what the headers say.
class VorbisFile {
public:
    // ov_fopen returns 0 on success, and only then does the destructor call ov_clear.
    explicit VorbisFile(const std::string& path) { opened_ = ov_fopen(path.c_str(), &file_) == 0; }
    ~VorbisFile()
    {
        if (opened_) {
            ov_clear(&file_);
        }
    }
    // Copying is deleted so that no two objects ever clear the same vorbisfile state.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    bool IsOpen() const { return opened_; }
    // Link -1 asks vorbisfile for the current logical stream's info and comments.
    vorbis_info* Info() { return ov_info(&file_, -1); }
    vorbis_comment* Comment() { return ov_comment(&file_, -1); }

private:
    OggVorbis_File file_{};
    bool opened_ = false;
};

class OggEncoderTest : public testing::Test {
protected:
    // Binding is counted, so each constructor's bind is matched by exactly one clear in the
    // destructor.
    OggEncoderTest() { Sound::SetOggCallbacks(); }
    ~OggEncoderTest() override { Sound::ClearOggCallbacks(); }

    // Encodes the WAV bytes and returns the output's path, empty on failure.
    std::string Encode(const std::string& name, const Bytes& wave, float quality = 0.4f)
    {
        const std::string input = folder.Write(name + ".wav", wave);
        const std::string output = folder.PathOf(name + ".ogg");
        // The output sits beside the input as name.ogg; an empty path means the encoder reported
        // failure, and every caller asserts on that before reading the file.
        return Sound::EncodeWavToOgg(input.c_str(), output.c_str(), quality) ? output : std::string();
    }

    TempFolder folder;
};

// A hand-made WaveFileInfo over PCM bytes, for the conversion alone.
struct RawPcm {
    // The source reads the member bytes, which are initialised before info because they are
    // declared first; pcmSize caps a conversion at exactly those bytes.
    RawPcm(std::uint16_t channels, std::uint16_t bits, std::uint32_t mask, Bytes pcmBytes)
        : bytes(std::move(pcmBytes))
    {
        info.format.channels = channels;
        info.format.bitsPerSample = bits;
        info.format.channelMask = mask;
        info.pcmSize = static_cast<std::uint32_t>(bytes.size());
        info.file = std::make_unique<Sound::MemorySource>(bytes.data(), bytes.size());
    }

    // Converts up to frames frames into planes of frames floats each.
    std::uint32_t Convert(std::uint32_t frames, std::vector<std::vector<float>>& planes, std::uint32_t done = 0)
    {
        // At least one plane is made even for zero channels, so pointers.data() is never null.
        // Each slot starts at 99, a value no conversion produces, so a slot that is never written
        // stands out.
        planes.assign(std::max<std::uint16_t>(info.format.channels, 1), std::vector<float>(frames, 99.0f));
        std::vector<float*> pointers;
        for (std::vector<float>& plane : planes) {
            pointers.push_back(plane.data());
        }
        // done is the frame to start from, and the return is the number of frames converted, which
        // can be fewer than asked.
        return Sound::ConvertPcmToFloat(info, pointers.data(), frames, done);
    }

    Bytes bytes;
    Sound::WaveFileInfo info;
};

} // namespace

// Left first: the serial numbers count every encoding of the process.
TEST_F(OggEncoderTest, EncodingsCarryConsecutiveSerialsFrom3333OnEveryPage)
{
    const Bytes wave = Wave16(1, 22050, SinePcm(4000, {0.5f}));
    const std::string first = Encode("first", wave);
    const std::string second = Encode("second", wave);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    for (const auto& [path, serial] : {std::pair{first, 3333u}, std::pair{second, 3334u}}) {
        const std::vector<std::uint32_t> serials = PageSerials(ReadFile(path));
        // A Vorbis stream puts its identification header on a page of its own and the comment and
        // setup headers on the next page, so any audio adds at least a third page.
        ASSERT_GE(serials.size(), 3u) << path;
        for (std::uint32_t pageSerial : serials) {
            EXPECT_EQ(pageSerial, serial) << path;
        }
    }
}

TEST(OggEncoderLevels, MapToVorbisQualities)
{
    // Levels 0 to 4 map one to one; out-of-range levels such as 9, -1 and 5 fall back to 0.4, the
    // same quality as level 2.
    const std::pair<std::int32_t, float> levels[] = {{0, -0.1f}, {1, 0.1f}, {2, 0.4f}, {3, 0.7f},
                                                     {4, 1.0f},  {9, 0.4f}, {-1, 0.4f}, {5, 0.4f}};
    for (const auto& [level, quality] : levels) {
        EXPECT_FLOAT_EQ(Sound::VorbisQualityOfLevel(level), quality) << level;
    }
}

TEST_F(OggEncoderTest, HeadersTellTheFormatTheQualityAndTheOneComment)
{
    const Bytes wave = Wave16(2, 22050, SinePcm(4000, {0.5f, 0.25f}));
    std::vector<long> nominal;
    for (float quality : {-0.1f, 0.4f, 1.0f}) {
        // The names quality0, quality1 and quality2 come from how many files have been measured so
        // far.
        const std::string path = Encode("quality" + std::to_string(nominal.size()), wave, quality);
        ASSERT_FALSE(path.empty());
        VorbisFile file(path);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Info()->channels, 2);
        EXPECT_EQ(file.Info()->rate, 22050);
        nominal.push_back(file.Info()->bitrate_nominal);
        vorbis_comment* comment = file.Comment();
        ASSERT_EQ(comment->comments, 1);
        EXPECT_STREQ(comment->user_comments[0], "ENCODER=SuperQel");
        // vorbis_comment_query matches tags regardless of case, so "encoder" finds the "ENCODER="
        // entry.
        EXPECT_STREQ(vorbis_comment_query(comment, "encoder", 0), "SuperQel");
    }
    // Variable bit rate: the nominal rate follows the quality.
    EXPECT_LT(nominal[0], nominal[1]);
    EXPECT_LT(nominal[1], nominal[2]);
}

TEST(OggEncoderConversion, SamplesOfEveryWidthBecomeFloatsFromMinusOneToOne)
{
    struct Case {
        std::uint16_t bits;
        Bytes sample;
        float expected;
    };
    // Samples are little-endian. 8-bit is unsigned with 0x80 as zero; the wider widths are signed
    // and divided by 2^(bits-1). For example, 24-bit 0x400000 gives 4194304 / 8388608 = 0.5, and
    // 32-bit 0xC0000000 gives -2^30 / 2^31 = -0.5.
    const Case cases[] = {
        {8, {0x80}, 0.0f},
        {8, {0x00}, -1.0f},
        {8, {0xFF}, 127.0f / 128.0f},
        {16, {0x00, 0x80}, -1.0f},
        {16, {0xFF, 0x7F}, 32767.0f / 32768.0f},
        {16, {0xFF, 0xFF}, -1.0f / 32768.0f},
        {24, {0x00, 0x00, 0x80}, -1.0f},
        {24, {0xFF, 0xFF, 0x7F}, 8388607.0f / 8388608.0f},
        {24, {0x00, 0x00, 0x40}, 0.5f},
        {32, {0x00, 0x00, 0x00, 0x80}, -1.0f},
        {32, {0x00, 0x00, 0x00, 0xC0}, -0.5f},
    };
    for (const Case& test : cases) {
        RawPcm pcm(1, test.bits, 0, test.sample);
        std::vector<std::vector<float>> planes;
        // Four frames are asked for, but one sample holds only one frame, so the count is 1.
        ASSERT_EQ(pcm.Convert(4, planes), 1u) << test.bits;
        EXPECT_FLOAT_EQ(planes[0][0], test.expected) << test.bits << " bits, first byte " << int(test.sample[0]);
    }
}

TEST(OggEncoderConversion, NoChannelsOrAnOddWidthConvertsNothing)
{
    // The 64 bytes would hold whole frames at every listed width, so only the zero channel count
    // or the unsupported width can explain a zero result.
    const std::pair<std::uint16_t, std::uint16_t> formats[] = {{0, 16}, {2, 12}, {2, 0}, {1, 64}};
    for (const auto& [channels, bits] : formats) {
        RawPcm pcm(channels, bits, 0, Bytes(64, 0x11));
        std::vector<std::vector<float>> planes;
        EXPECT_EQ(pcm.Convert(4, planes), 0u) << channels << " channels of " << bits << " bits";
    }
}

TEST(OggEncoderConversion, SurroundLayoutsTakeTheVorbisChannelOrder)
{
    struct Case {
        std::uint32_t mask;
        std::uint16_t channels;
        std::vector<std::uint32_t> fileChannelOfPlane;
    };
    // Mask 0x3F names front left, front right, centre, LFE, back left and back right in file
    // order. Vorbis wants front left, centre, front right, back left, back right, LFE, so plane 1
    // takes file channel 2 and plane 5 takes file channel 3. A zero mask keeps the file's order.
    const Case cases[] = {
        {0x3F, 6, {0, 2, 1, 4, 5, 3}},
        {0x0, 6, {0, 1, 2, 3, 4, 5}},
        {0x37, 5, {0, 2, 1, 3, 4}},
        {0x7, 3, {0, 2, 1}},
        // A mask applies only with its own channel count.
        {0x3F, 5, {0, 1, 2, 3, 4}},
        {0x3, 2, {0, 1}},
    };
    for (const Case& test : cases) {
        // Two frames; channel c holds (c + 1) / 8, negated in the second frame.
        RawPcm pcm(test.channels, 16, test.mask, Pcm16(2, test.channels, [](std::uint32_t frame, std::uint32_t channel) {
                       // Channel 0 holds 4096, which is 1/8 of 32768; channel 5 holds 24576, which
                       // is 6/8.
                       const auto value = static_cast<std::int16_t>((channel + 1) * 4096);
                       return static_cast<std::int16_t>(frame == 0 ? value : -value);
                   }));
        std::vector<std::vector<float>> planes;
        ASSERT_EQ(pcm.Convert(2, planes), 2u);
        for (std::uint32_t plane = 0; plane < test.channels; ++plane) {
            // The plane's expected level comes from the file channel it should hold; for mask
            // 0x3F, plane 1 holds file channel 2 and so expects 3/8.
            const float level = static_cast<float>(test.fileChannelOfPlane[plane] + 1) / 8.0f;
            EXPECT_FLOAT_EQ(planes[plane][0], level) << "mask " << test.mask << ", plane " << plane;
            EXPECT_FLOAT_EQ(planes[plane][1], -level) << "mask " << test.mask << ", plane " << plane;
        }
    }
}

TEST(OggEncoderConversion, StopsAtTheEndOfTheDataChunk)
{
    // Ten stereo frames, then a chunk of bytes that are no sound.
    const Bytes pcm = Pcm16(10, 2, &RampSample);
    // The LIST chunk after the data chunk must never be read as sound.
    const Bytes wave = Riff({Chunk("fmt ", PlainFormat(Format{})), Chunk("data", pcm), Chunk("LIST", Bytes(400, 0x7F))});
    SoundResource resource;
    ASSERT_EQ(resource.Open(std::make_unique<Sound::MemorySource>(wave.data(), wave.size()), SoundResource::kWave, "a.wav"),
              0);
    std::vector<float> left(64);
    std::vector<float> right(64);
    float* planes[] = {left.data(), right.data()};
    EXPECT_EQ(Sound::ConvertPcmToFloat(resource.GetInfo(), planes, 6, 0), 6u);
    // Starting at frame 6 with 64 asked for, only 4 of the 10 frames remain; left[3] therefore
    // holds frame 6 + 3 = 9.
    EXPECT_EQ(Sound::ConvertPcmToFloat(resource.GetInfo(), planes, 64, 6), 4u);
    EXPECT_FLOAT_EQ(left[3], RampSample(9, 0) / 32768.0f);
    EXPECT_FLOAT_EQ(right[3], RampSample(9, 1) / 32768.0f);
    // Starting at the last frame converts nothing rather than reading into the LIST chunk.
    EXPECT_EQ(Sound::ConvertPcmToFloat(resource.GetInfo(), planes, 64, 10), 0u);
}

TEST_F(OggEncoderTest, DecodesBackToTheSameFramesChannelsAndRate)
{
    struct Case {
        const char* name;
        Bytes wave;
        std::uint32_t channels;
        std::uint32_t frames;
    };
    const std::vector<float> surround{0.10f, 0.20f, 0.30f, 0.40f, 0.50f, 0.60f};
    const Case cases[] = {
        {"surround", Riff({Chunk("fmt ", ExtensibleFormat(Format{1, 6, 22050, 16}, 0x3F)),
                           Chunk("data", SinePcm(11025, surround))}),
         6, 11025},
        // The chunk after "data" would be heard as a click if it were encoded.
        {"trailing-chunk", Riff({Chunk("fmt ", PlainFormat(Format{1, 1, 22050, 16})), Chunk("data", SinePcm(5000, {0.5f})),
                                 Chunk("LIST", Bytes(3000, 0x7F))}),
         1, 5000},
        {"silence", Riff({Chunk("fmt ", PlainFormat(Format{1, 2, 22050, 16})), Chunk("data", Bytes())}), 2, 0},
    };
    for (const Case& test : cases) {
        const std::string path = Encode(test.name, test.wave);
        ASSERT_FALSE(path.empty()) << test.name;
        SoundResource decoded;
        ASSERT_EQ(decoded.LoadAll(path.c_str()), 0) << test.name;
        EXPECT_EQ(decoded.GetKind(), SoundResource::kOgg);
        EXPECT_EQ(decoded.GetSampleRate(), 22050u) << test.name;
        EXPECT_EQ(decoded.GetInfo().format.channels, test.channels) << test.name;
        // Decoded PCM is 16-bit, so bytes = frames × channels × 2: 10000 bytes for the
        // trailing-chunk case and 0 for silence.
        EXPECT_EQ(decoded.GetPcmSize(), test.frames * test.channels * 2) << test.name;
    }
    // The reader hands 5.1 out in the file's order again: each channel in its own place.
    SoundResource surroundBack;
    // This reopens the surround file the loop wrote, to check the order of its channels.
    ASSERT_EQ(surroundBack.LoadAll(folder.PathOf("surround.ogg").c_str()), 0);
    for (std::uint32_t channel = 0; channel < 6; ++channel) {
        // A sine of amplitude a has the level a / sqrt(2), within 0.03.
        EXPECT_NEAR(ChannelLevel(surroundBack.GetPcm(), surroundBack.GetPcmSize(), channel, 6),
                    surround[channel] / std::sqrt(2.0), 0.03)
            << channel;
    }
}

TEST_F(OggEncoderTest, RefusesWhatItCannotReadOrWrite)
{
    const std::string wave = folder.Write("good.wav", Wave16(1, 22050, SinePcm(100, {0.5f})));
    const std::string ogg = folder.Write("music.ogg", EncodeOgg(1, 22050, 2205, {0.5f}));
    const std::string notWave = folder.Write("text.wav", Bytes{'h', 'e', 'l', 'l', 'o'});
    const std::string output = folder.PathOf("out.ogg");
    // The cases are a missing input, an Ogg input, text that is not RIFF, an output in a folder
    // that does not exist, and an output path that names the folder itself.
    const std::pair<std::string, std::string> cases[] = {
        {folder.PathOf("missing.wav"), output},
        {ogg, output},
        {notWave, output},
        {wave, folder.PathOf("no-such-folder/out.ogg")},
        {wave, folder.PathOf("")},
    };
    for (const auto& [input, target] : cases) {
        EXPECT_FALSE(Sound::EncodeWavToOgg(input.c_str(), target.c_str(), 0.4f)) << input << " -> " << target;
    }
    // The first three cases share out.ogg as their output, so a refused input must leave no file
    // there.
    EXPECT_FALSE(std::filesystem::exists(output));
}
