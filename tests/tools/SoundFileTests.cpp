/*
 * Checks every generated sound. A small RIFF walker decodes each WAVE file into per-channel
 * samples, and the game's own wave reader runs over the same bytes to confirm it finds the same
 * layout. EverySound lists the files, marking whether each loops and whether it is long enough to
 * stream. The first test checks format and size class; the second checks levels, silent edges for
 * one-shots and smooth joins for loops.
 */
#include "sound/Sound_WaveReader.h"
#include "tests/tools/GeneratedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ResgenTest;

constexpr std::size_t kStreamingThreshold = 262144;  // bytes of PCM from which the game streams

// A RIFF WAVE file read chunk by chunk, as the game's reader walks it.
struct Wave {
    bool ok = false;
    int formatTag = 0, channels = 0, sampleRate = 0, bitsPerSample = 0;
    std::vector<std::vector<double>> samples;  // per channel, in [-1, 1]
    std::size_t pcmBytes = 0;
};

Wave ReadWave(const std::filesystem::path& path)
{
    const Bytes bytes = ReadBytes(path);
    Wave wave;
    // A file shorter than the 12-byte RIFF header, or without the RIFF and WAVE tags, returns with
    // ok false.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return wave;
    }
    bool format = false, data = false;
    // Chunks follow the 12-byte header, each one an 8-byte tag and size followed by its body; the
    // walk stops when fewer than 8 bytes remain.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        // The size is taken as unsigned 32 bits, so a value of 2^31 or more is not negative. A
        // chunk claiming more bytes than the file has left ends the walk with ok false.
        const std::size_t size = static_cast<std::uint32_t>(Int32At(bytes, at + 4));
        if (at + 8 + size > bytes.size()) {
            return wave;
        }
        // Only the first 16 bytes of the fmt body are used: the tag at body offset 0, channels at
        // 2, the rate at 4 and the bits per sample at 14.
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            wave.formatTag = UInt16At(bytes, at + 8);
            wave.channels = UInt16At(bytes, at + 10);
            wave.sampleRate = Int32At(bytes, at + 12);
            wave.bitsPerSample = UInt16At(bytes, at + 22);
            format = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && format && wave.channels > 0) {
            wave.pcmBytes = size;
            wave.samples.assign(wave.channels, {});
            // Every pair of bytes is read as a 16-bit little-endian sample and dealt to the
            // channels in turn: with 2 channels, bytes 0-1 go to channel 0, 2-3 to channel 1 and
            // 4-5 to channel 0 again. A trailing odd byte is dropped.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                const auto value = static_cast<std::int16_t>(UInt16At(bytes, at + 8 + i));
                wave.samples[(i / 2) % wave.channels].push_back(value / 32768.0);
            }
            data = true;
        }
        // An odd-sized chunk carries one pad byte, so a 17-byte body moves the walk on by 8 + 17 +
        // 1 = 26.
        at += 8 + size + (size & 1);
    }
    // ok needs both chunks; a later fmt or data chunk overwrites what an earlier one set.
    wave.ok = format && data;
    return wave;
}

double Decibels(double level)
{
    // Clamping at 1e-9 turns silence into a finite -180 dB instead of the log of zero.
    return 20 * std::log10(std::max(level, 1e-9));
}

struct SoundFile {
    std::string path;
    bool loops;
    bool streams;  // long enough that the game streams it
};

std::vector<SoundFile> EverySound()
{
    std::vector<SoundFile> sounds;
    for (const char* effect :
        {"Whoosh_BigJump1", "Whoosh_BigJump10", "Whoosh_BigJump11", "Whoosh_BigJump13", "Whoosh_BigJump14",
            "Whoosh_BigJump100", "Whoosh_Deep01", "Whoosh_Deep010", "Whoosh_Deep011", "Whoosh_Deep013", "Whoosh_Deep014",
            "Whoosh_Deep0100", "Beep_SynthTone01", "Menu_SynthTone01", "Menu_SynthTone02", "Menu_SynthTone07",
            "Beep_SynthTone010", "Menu_SynthTone021", "Menu_SynthTone020", "Menu_SynthTone070", "Explo_Medium_15_Deep",
            "Explo_Medium_15_Deep0", "countdown", "countdown0", "loopstart", "loopstart0", "Whoosh_Deep05",
            "Whoosh_Deep050", "Whoosh_BigJump3", "Whoosh_BigJump30", "College_Yeah", "College_Yeah0",
            "Scifi_PowerDown_MechArm2", "Scifi_PowerDown_MechArm20", "Scifi_PowerUp_MechArm3",
            "Scifi_PowerUp_MechArm30"}) {
        // The listed effects are one-shots, neither looping nor streamed.
        sounds.push_back({std::string("Sounds/") + effect + ".wav", false, false});
    }
    sounds.push_back({"Sounds/College_Chant_Go_Loop.wav", true, false});
    sounds.push_back({"Sounds/College_Chant_Go_Loop0.wav", true, false});
    sounds.push_back({"JukeBoxes/SplashMusic/Whoosh_LogoFade.wav", false, false});
    sounds.push_back({"JukeBoxes/GameMusic/gameloop.wav", true, true});
    sounds.push_back({"JukeBoxes/GameOver/41 - Sumo Romp2.wav", true, true});
    return sounds;
}

} // namespace

TEST(SoundFiles, EverySoundIs16BitPcmAt44100WithinItsSizeClass)
{
    const std::vector<SoundFile> sounds = EverySound();
    // This also guards the list itself: 36 listed effects plus the five added by hand make 41.
    ASSERT_EQ(sounds.size(), 38u + 3u);
    for (const SoundFile& sound : sounds) {
        SCOPED_TRACE(sound.path);
        const Bytes bytes = ReadBytes(GeneratedFolder() / sound.path);
        const Wave wave = ReadWave(GeneratedFolder() / sound.path);
        ASSERT_TRUE(wave.ok);
        // The game's own reader finds the same plain PCM layout.
        Sound::MemorySource source(bytes.data(), bytes.size());
        Sound::WaveFileInfo layout;
        // The test requires the game's reader to return 0 here; the data size and channel count it
        // reports must then match the walker's.
        ASSERT_EQ(Sound::ReadWaveLayout(source, layout), 0);
        EXPECT_TRUE(Sound::IsIntegerPcm(layout.waveType, layout.format));
        EXPECT_EQ(layout.pcmSize, wave.pcmBytes);
        EXPECT_EQ(layout.format.channels, wave.channels);
        EXPECT_EQ(wave.formatTag, 1);
        EXPECT_EQ(wave.sampleRate, 44100);
        EXPECT_EQ(wave.bitsPerSample, 16);
        // Streamed music must be stereo, hold at least 262144 bytes of PCM and run 15 to 30
        // seconds; for example, 20 s of 16-bit stereo is 20 * 44100 * 4 = 3528000 bytes.
        if (sound.streams) {
            EXPECT_EQ(wave.channels, 2);
            EXPECT_GE(wave.pcmBytes, kStreamingThreshold);
            const double seconds = wave.samples[0].size() / 44100.0;
            EXPECT_GE(seconds, 15);
            EXPECT_LE(seconds, 30);
        } else {
            // Every other sound must stay under the threshold, which is about 1.49 s of 16-bit
            // stereo at 44100 Hz.
            EXPECT_LT(wave.pcmBytes, kStreamingThreshold);
        }
    }
}

// Peaks stay under -1 dBFS, nothing is near silent, one-shots start and end in
// silence, and loops join: the step from the last sample to the first is no
// larger than the largest step inside the loop.
TEST(SoundFiles, LevelsEdgesAndLoopJoins)
{
    for (const SoundFile& sound : EverySound()) {
        SCOPED_TRACE(sound.path);
        const Wave wave = ReadWave(GeneratedFolder() / sound.path);
        ASSERT_TRUE(wave.ok);
        for (const std::vector<double>& channel : wave.samples) {
            // More than 200 samples per channel, so the 88-sample edge windows fit at both ends.
            ASSERT_GT(channel.size(), 200u);
            double peak = 0, energy = 0, largestStep = 0;
            for (std::size_t i = 0; i < channel.size(); ++i) {
                peak = std::max(peak, std::fabs(channel[i]));
                energy += channel[i] * channel[i];
                if (i > 0) {
                    largestStep = std::max(largestStep, std::fabs(channel[i] - channel[i - 1]));
                }
            }
            // A peak of -1 dBFS is a linear level of about 0.891, and an RMS of -30 dB is about
            // 0.0316.
            EXPECT_LT(Decibels(peak), -1.0);
            EXPECT_GT(Decibels(std::sqrt(energy / channel.size())), -30.0);
            if (sound.loops) {
                // Loops skip the edge test: their ends need not be silent, only close to each
                // other.
                EXPECT_LE(std::fabs(channel.front() - channel.back()), largestStep);
                continue;
            }
            // 2 ms at 44100 Hz is 44100 * 2 / 1000 = 88 samples in integer arithmetic, and both
            // ends are scanned in the same loop.
            const std::size_t edge = 44100 * 2 / 1000;
            double edges = 0;
            for (std::size_t i = 0; i < edge; ++i) {
                edges = std::max({edges, std::fabs(channel[i]), std::fabs(channel[channel.size() - 1 - i])});
            }
            // -40 dB is a linear level of 0.01, so every edge sample must stay below that.
            EXPECT_LT(Decibels(edges), -40.0);
        }
    }
}
