#pragma once

#include "core/Core_String.h"
#include "sound/Sound_ByteSource.h"
#include "sound/Sound_WaveFileInfo.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Sound {

// One sound file made ready for OpenAL: its PCM format, its PCM or an open stream,
// and the names of the OpenAL buffers that carry it. RIFF WAVE files are read by
// our own chunk reader; Ogg Vorbis files are decoded by vorbisfile to 16-bit PCM.
//
// The resource itself never calls OpenAL: it names the buffer format (as the
// string that alGetEnumValue resolves) and holds the buffer names, which the sound
// manager generates, fills and deletes. The sound manager creates and deletes every
// resource that sources play.
//
// Operations return 0 or a negative code:
//   kCannotOpen  -1  a path shorter than 3 characters; the file cannot be opened
//   kBadFile     -2  an unknown extension; not a RIFF WAVE or Ogg Vorbis file; a
//                    short read; no format or data chunk; no OpenAL format fits
//   kNothingOpen -13 SelectFormat, ReadChunk, Rewind or Seek with nothing open
//   kOggUnbound  -16 an Ogg file while the vorbisfile entry points are not bound
// A failed Open or LoadAll leaves the resource closed and empty. Nothing is
// allocated beyond what the file holds (Ogg: beyond what it decodes to).
//
// Not thread-safe. A streamed resource is read (ReadChunk, Rewind) under the sound
// manager's lock, by the streaming thread or by a source operation.
class SoundResource {
public:
    static constexpr std::int32_t kWave = 0;
    static constexpr std::int32_t kOgg = 1;

    static constexpr std::int32_t kCannotOpen = -1;
    static constexpr std::int32_t kBadFile = -2;
    static constexpr std::int32_t kNothingOpen = -13;
    static constexpr std::int32_t kOggUnbound = -16;

    // The largest stream buffer: a refill never allocates more, whatever rate a file claims.
    static constexpr std::uint32_t kMaxStreamBufferSize = 8u << 20;

    SoundResource() = default;
    ~SoundResource();
    SoundResource(const SoundResource&) = delete;
    SoundResource& operator=(const SoundResource&) = delete;

    // Sets the kind from the last three characters of the path: "wav" gives kWave,
    // "ogg" kOgg, in any letter case.
    std::int32_t DetectKind(const char* path);

    // Opens the file of an engine path and reads its format: a WAV file is then at
    // its first PCM byte, an Ogg stream at its start. Whatever was open is closed first.
    std::int32_t Open(const char* path);
    // The same over any byte source, of the given kind; name becomes the file name.
    std::int32_t Open(std::unique_ptr<ByteSource> source, std::int32_t kind, const char* name);
    // Open, then the whole PCM into memory, then CloseFile.
    std::int32_t LoadAll(const char* path);
    std::int32_t LoadAll(std::unique_ptr<ByteSource> source, std::int32_t kind, const char* name);

    // Reads the next chunk of PCM into the stream buffer; bytes gets its size (0 at the end).
    std::int32_t ReadChunk(std::uint32_t& bytes);
    // The same for a looping stream: when the PCM ends before the stream buffer is
    // full, reading goes on from the first PCM byte, so the chunk is short only for
    // a sound that gives nothing from its start; wrapped tells whether it went
    // back to the start.
    std::int32_t ReadLoopedChunk(std::uint32_t& bytes, bool& wrapped);
    // Back to the first PCM byte.
    std::int32_t Rewind();
    // WAV: to that byte of the PCM; Ogg: to that raw byte of the compressed stream.
    std::int32_t Seek(std::int64_t offset);
    // Closes the WAV file or the Ogg stream; the format and PCM stay.
    std::int32_t CloseFile();
    // Chooses the OpenAL buffer format for the open file.
    std::int32_t SelectFormat();

    // Makes the stream buffer: seconds of PCM in whole frames, at least one frame,
    // at most the sound's PCM size and kMaxStreamBufferSize. Needs an open file.
    void PrepareStreamBuffer(double seconds);
    // Bytes of the intro of an intro/loop pair: PCM size x split (0 to 1), whole frames.
    std::uint32_t GetIntroSize(float split) const;
    // Frees the PCM once buffers hold it.
    void ReleasePcm();

    std::int32_t GetKind() const { return kind_; }
    bool IsOpen() const { return info_.file != nullptr || oggInfo_ != nullptr; }
    double GetDuration() const { return info_.durationSeconds; }
    const Core::String& GetFileName() const { return fileName_; }
    // Null before SelectFormat succeeded.
    const char* GetFormatName() const { return formatName_; }
    const WaveFileInfo& GetInfo() const { return info_; }
    std::uint32_t GetPcmSize() const { return info_.pcmSize; }
    // The loaded PCM, or the stream buffer of a streamed resource.
    const std::uint8_t* GetPcm() const { return info_.pcm.data(); }
    std::uint32_t GetStreamBufferSize() const { return streamBufferSize_; }
    std::uint32_t GetSampleRate() const { return info_.format.samplesPerSecond; }
    // Bytes per sample as stored (the buffers get 16-bit samples for 3 and 4).
    std::uint32_t GetBytesPerSample() const { return info_.GetBytesPerSample(); }

    // The OpenAL buffer names; the sound manager makes and deletes them.
    const std::vector<std::uint32_t>& GetBufferNames() const { return bufferNames_; }
    void SetBufferNames(std::vector<std::uint32_t> names) { bufferNames_ = std::move(names); }
    std::uint32_t GetBufferCount() const { return static_cast<std::uint32_t>(bufferNames_.size()); }
    float GetSplit() const { return split_; }
    void SetSplit(float split) { split_ = split; }

private:
    void Release();
    std::int32_t OpenWave(std::unique_ptr<ByteSource> source);
    std::int32_t OpenOgg(std::unique_ptr<ByteSource> source);
    void FillOggInfo();
    std::int32_t ReadAllPcm();
    std::int32_t ReadAllWavePcm();
    std::int32_t DecodeAllOggPcm();
    // Up to the rest of the stream buffer, from offset bytes into it.
    std::int32_t ReadInto(std::uint32_t offset, std::uint32_t& bytes);
    std::int32_t ReadWaveChunk(std::uint8_t* destination, std::uint32_t capacity, std::uint32_t& bytes);

    std::int32_t kind_ = kWave;
    WaveFileInfo info_;
    OggVorbis_File oggStream_{};
    // Non-null exactly while an Ogg stream is open.
    vorbis_info* oggInfo_ = nullptr;
    // Bytes of the compressed file, which bound how much PCM is expected of it.
    std::int64_t oggFileSize_ = 0;
    Core::String fileName_;
    const char* formatName_ = nullptr;
    std::vector<std::uint32_t> bufferNames_;
    std::uint32_t streamBufferSize_ = 0;
    float split_ = 0.0f;
};

} // namespace Sound
